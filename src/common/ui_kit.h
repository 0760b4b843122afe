// The game screen's building blocks, in canvas units (1080 wide; the height follows the
// screen's aspect, 1920 on a 9:16 screen; origin at the bottom left): rect placement, images,
// texts, round and pill buttons with an icon, and popups with their dim backdrop. The game's
// one kit: the game screen, the popups, the shop and the editor all build their buttons here.
//
//   eng::GameObject& root = ui::Popup(canvas, "Popup Skip Level", {900, 620});
//   eng::Button& ok = ui::PillButton(ui::PanelOf(root), "Confirm", content.Icon("skip"), "Skip");
//
// Sizes keep the screen usable by thumb: every control is at least kTouchTarget across, which
// is 48 device-independent pixels or more on a phone 360 dp wide (1080 / 360 * 48 = 144), and
// the top and bottom rows keep clear of notches and rounded corners by kSafeTop / kSafeBottom.
// Textures come from the content folder (ui/...); a texture that is not there is left out
// (logged once by GameContent): a backdrop then draws in its plain colour, an icon not at all.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/font_atlas.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace ui {

inline constexpr float kSafeTop = 140.0f;    // notch and status bar
inline constexpr float kSafeBottom = 96.0f;  // home indicator and rounded corners
inline constexpr float kSideMargin = 48.0f;
inline constexpr float kTouchTarget = 150.0f;
inline constexpr float kGap = 24.0f;

// The game's palette, for the screen's controls and popups and for the shop alike.
inline constexpr glm::vec4 kInk{0.17f, 0.18f, 0.24f, 1.0f};  // text and icons
inline constexpr glm::vec4 kSoftInk{0.36f, 0.37f, 0.45f, 1.0f};
inline constexpr glm::vec4 kCard{1.0f, 1.0f, 1.0f, 0.94f};         // buttons and panels
inline constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.32f, 1.0f};     // the main action
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};         // a picture as it was painted
inline constexpr glm::vec4 kOnAccent = kWhite;                     // text and icons on the accent
inline constexpr glm::vec4 kBackdrop{0.08f, 0.09f, 0.14f, 0.55f};  // under every popup
inline constexpr glm::vec4 kStarColor{0.99f, 0.76f, 0.18f, 1.0f};
inline constexpr glm::vec4 kPaper{0.96f, 0.94f, 0.90f, 1.0f};  // the shop's boxes and strips
inline constexpr glm::vec4 kSoft{0.87f, 0.85f, 0.81f, 1.0f};   // the shop's quiet controls

// Texture paths of the content folder that exist; the rest are refused once with a warning.
class Textures {
 public:
  virtual ~Textures() = default;
  // `path` when the content folder has it, else "".
  virtual std::string Have(const std::string& path) const = 0;
  std::string Icon(const std::string& name) const { return Have("ui/icons/" + name + ".png"); }
};

// A rect transform anchored at one point of the parent (fractions), its centre (or the pivot
// given) placed at `position` from the anchor, with `size`.
eng::RectTransform& Place(eng::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
eng::RectTransform& Place(eng::GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                          glm::vec2 size);
// Stretched over the whole parent, inset by `inset` on every side.
eng::RectTransform& Stretch(eng::GameObject& object, float inset = 0.0f);

eng::GameObject& Child(eng::GameObject& parent, const std::string& name);
eng::Image& AddImage(eng::GameObject& object, const std::string& texture, glm::vec4 color,
                     bool preserveAspect = false);
eng::Text& AddText(eng::GameObject& object, const std::string& text, float fontSize, glm::vec4 color,
                   eng::TextAlign align = eng::TextAlign::Center);

// A rounded rectangle over the whole of `object`'s rect: a quarter disc in each corner
// (ui/corner_*.png) and plain bands between them, so the corners stay round whatever the
// panel's proportions (one stretched picture would turn them into ellipses). The pieces do not
// overlap, so a see-through colour reads the same all over. The pieces take no presses.
void RoundedRect(eng::GameObject& object, const Textures& textures, glm::vec2 size, float radius,
                 glm::vec4 color);

// A round button: a disc (ui/circle.png, card-coloured unless told) with an icon on a child
// "Icon", tinted `ink`.
eng::Button& RoundButton(eng::GameObject& parent, const std::string& name, const Textures& textures,
                         const std::string& icon, glm::vec2 anchor, glm::vec2 position,
                         float diameter = kTouchTarget, glm::vec4 color = kCard, glm::vec4 ink = kInk);

// A pill button (PillTexture) with an optional icon on a child "Icon" and a label on a child
// "Label", centred in the room right of the icon. `fontSize` 0 is 0.4 of the pill's height. A
// longer translation shrinks to fit its room; `endInset` keeps that room clear of the pill's
// rounded ends, for a narrow pill whose label must not run into them (PillEndInset).
eng::Button& PillButton(eng::GameObject& parent, const std::string& name, const Textures& textures,
                        const std::string& icon, const std::string& label, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, glm::vec4 color = kAccent,
                        glm::vec4 ink = kOnAccent, float fontSize = 0.0f, float endInset = 0.0f);
// The pill picture for a pill of `size` (ui/button_short.png, ui/button.png or
// ui/button_long.png), "" when the content lacks it.
std::string PillTexture(const Textures& textures, glm::vec2 size);
// The room a narrow pill's label keeps at either end, for a pill `height` tall.
inline constexpr float PillEndInset(float height) {
  return 0.25f * height;
}

// A popup: a full-screen dim backdrop (which takes every press under it) holding a centred
// panel "Panel" (ui/panel.png) of `size` with a title; inactive until opened.
eng::GameObject& Popup(eng::GameObject& canvas, const std::string& name, const Textures& textures,
                       glm::vec2 size, const std::string& title);
eng::GameObject& PanelOf(eng::GameObject& popup);
// The close control at the panel's top right corner (the caller binds what it does).
eng::Button& CloseButton(eng::GameObject& popup, const Textures& textures);
// A popup's line or two of text, centred `y` below the top of its panel.
eng::Text& PopupBody(eng::GameObject& panel, const std::string& text, float y, float width);
// A popup's main action: a pill across the bottom of its panel.
eng::Button& PopupAction(eng::GameObject& panel, const Textures& textures, const std::string& icon,
                         const std::string& label);

}  // namespace ui
