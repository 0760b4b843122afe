// The no-internet popup: a notice with a close control. GameManager shows it when the host
// reports no reachability and hides it when reachability returns; the close control lets the
// player play on offline (GameManager::CloseNoInternetPopup).
//
//   eng::Button* close = nullptr;
//   gameManager.popupNoInternet = BuildPopupNoInternet(canvas, textures, close);   // inactive
//   close->AddListener([&gameManager] { gameManager.CloseNoInternetPopup(); });
#pragma once

namespace eng {
class Button;
class GameObject;
}  // namespace eng
namespace ui {
class Textures;
}

eng::GameObject& BuildPopupNoInternet(eng::GameObject& canvas, const ui::Textures& textures,
                                      eng::Button*& close);
