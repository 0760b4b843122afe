// The no-internet popup: a notice with no controls of its own. GameManager shows it exactly
// while the host reports no reachability.
//
//   gameManager.popupNoInternet = BuildPopupNoInternet(canvas, textures);   // inactive
#pragma once

namespace eng {
class GameObject;
}
namespace ui {
class Textures;
}

eng::GameObject& BuildPopupNoInternet(eng::GameObject& canvas, const ui::Textures& textures);
