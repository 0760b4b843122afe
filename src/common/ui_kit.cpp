#include "common/ui_kit.h"

#include <algorithm>
#include <iterator>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace ui {

eng::RectTransform& Place(eng::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  return Place(object, anchor, {0.5f, 0.5f}, position, size);
}

eng::RectTransform& Place(eng::GameObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                          glm::vec2 size) {
  auto* rect = object.GetComponent<eng::RectTransform>();
  if (!rect) rect = &object.AddComponent<eng::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = pivot;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return *rect;
}

eng::RectTransform& Stretch(eng::GameObject& object, float inset) {
  auto* rect = object.GetComponent<eng::RectTransform>();
  if (!rect) rect = &object.AddComponent<eng::RectTransform>();
  rect->anchorMin = {0.0f, 0.0f};
  rect->anchorMax = {1.0f, 1.0f};
  rect->anchoredPosition = {0.0f, 0.0f};
  rect->sizeDelta = {-2.0f * inset, -2.0f * inset};
  return *rect;
}

eng::GameObject& Child(eng::GameObject& parent, const std::string& name) {
  return parent.world().CreateObject(name, &parent);
}

eng::Image& AddImage(eng::GameObject& object, const std::string& texture, glm::vec4 color,
                     bool preserveAspect) {
  auto& image = object.AddComponent<eng::Image>();
  if (!texture.empty()) image.SetTexture(texture);
  image.color = color;
  image.preserveAspect = preserveAspect;
  return image;
}

eng::Text& AddText(eng::GameObject& object, const std::string& text, float fontSize, glm::vec4 color,
                   eng::TextAlign align) {
  auto& label = object.AddComponent<eng::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = align;
  return label;
}

void RoundedRect(eng::GameObject& object, const Textures& textures, glm::vec2 size, float radius,
                 glm::vec4 color) {
  radius = std::min(radius, 0.5f * std::min(size.x, size.y));
  const char* const cornerFiles[] = {"ui/corner_bottom_left.png", "ui/corner_bottom_right.png",
                                     "ui/corner_top_left.png", "ui/corner_top_right.png"};
  std::string corners[4];
  for (int i = 0; i < 4; ++i) corners[i] = textures.Have(cornerFiles[i]);
  const bool round = radius > 0.0f && std::none_of(std::begin(corners), std::end(corners),
                                                   [](const std::string& c) { return c.empty(); });
  if (!round) radius = 0.0f;  // nothing to round with: a plain rectangle
  // Pieces that never overlap, so a see-through colour is as see-through everywhere. Each is
  // placed by the corner or edge it holds to (its pivot at that anchor).
  auto piece = [&](const char* name, glm::vec2 anchor, glm::vec2 pieceSize, const std::string& texture) {
    if (!(pieceSize.x > 0.0f) || !(pieceSize.y > 0.0f)) return;
    eng::GameObject& part = Child(object, name);
    Place(part, anchor, anchor, {0.0f, 0.0f}, pieceSize);
    AddImage(part, texture, color).raycastTarget = false;
  };
  if (round) {
    const glm::vec2 anchors[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) piece("Corner", anchors[i], {radius, radius}, corners[i]);
    piece("Band Bottom", {0.5f, 0.0f}, {size.x - 2.0f * radius, radius}, "");
    piece("Band Top", {0.5f, 1.0f}, {size.x - 2.0f * radius, radius}, "");
  }
  piece("Band Middle", {0.5f, 0.5f}, {size.x, size.y - 2.0f * radius}, "");
}

namespace {
// The icon on a button's child "Icon"; invisible when the content has no such icon.
void AddIcon(eng::GameObject& button, const std::string& texture, glm::vec2 anchor, glm::vec2 position,
             float size, glm::vec4 ink) {
  eng::GameObject& icon = Child(button, "Icon");
  Place(icon, anchor, position, {size, size});
  eng::Image& image = AddImage(icon, texture, texture.empty() ? glm::vec4(0.0f) : ink, true);
  image.raycastTarget = false;
}
}  // namespace

std::string PillTexture(const Textures& textures, glm::vec2 size) {
  // Three pictures of 2:1, 3.2:1 and 5:1; a pill takes the one nearest its own proportions (the
  // borders are the geometric means), so its ends are drawn at most a quarter off round.
  const float aspect = size.y > 0.0f ? size.x / size.y : 0.0f;
  const char* file = aspect < 2.53f  ? "ui/button_short.png"
                     : aspect < 4.0f ? "ui/button.png"
                                     : "ui/button_long.png";
  return textures.Have(file);
}

eng::Button& RoundButton(eng::GameObject& parent, const std::string& name, const Textures& textures,
                         const std::string& icon, glm::vec2 anchor, glm::vec2 position, float diameter,
                         glm::vec4 color, glm::vec4 ink) {
  eng::GameObject& object = Child(parent, name);
  Place(object, anchor, position, {diameter, diameter});
  AddImage(object, textures.Have("ui/circle.png"), color);
  AddIcon(object, icon.empty() ? std::string() : textures.Icon(icon), {0.5f, 0.5f}, {0.0f, 0.0f},
          diameter * 0.58f, ink);
  return object.AddComponent<eng::Button>();
}

eng::Button& PillButton(eng::GameObject& parent, const std::string& name, const Textures& textures,
                        const std::string& icon, const std::string& label, glm::vec2 anchor,
                        glm::vec2 position, glm::vec2 size, glm::vec4 color, glm::vec4 ink, float fontSize,
                        float endInset) {
  eng::GameObject& object = Child(parent, name);
  Place(object, anchor, position, size);
  AddImage(object, PillTexture(textures, size), color);
  const float iconSize = size.y * 0.56f;
  const bool hasIcon = !icon.empty();
  if (hasIcon) AddIcon(object, textures.Icon(icon), {0.0f, 0.5f}, {size.y * 0.62f, 0.0f}, iconSize, ink);
  // The label's room: from the icon (or the left end) to the right end, less `endInset` at each
  // end it reaches.
  const float left = hasIcon ? size.y * 0.6f : endInset;
  const float right = endInset;
  eng::GameObject& text = Child(object, "Label");
  auto& rect = Stretch(text);
  rect.anchoredPosition = {0.5f * (left - right), 0.0f};
  rect.sizeDelta = {-(left + right), 0.0f};
  AddText(text, label, fontSize > 0.0f ? fontSize : size.y * 0.4f, ink);
  return object.AddComponent<eng::Button>();
}

eng::GameObject& Popup(eng::GameObject& canvas, const std::string& name, const Textures& textures,
                       glm::vec2 size, const std::string& title) {
  eng::GameObject& root = Child(canvas, name);
  Stretch(root);
  AddImage(root, "", kBackdrop);  // a press target: nothing under the popup takes presses
  eng::GameObject& panel = Child(root, "Panel");
  Place(panel, {0.5f, 0.5f}, {0.0f, 40.0f}, size);
  panel.AddComponent<eng::Graphic>();  // presses on the panel stay on the panel
  RoundedRect(panel, textures, size, 56.0f, glm::vec4(1.0f));
  eng::GameObject& heading = Child(panel, "Title");
  // The title's room ends short of the close control in the top right corner (CloseButton); a
  // long title is centred a little left of the middle rather than run under the control.
  constexpr float kLeftInset = 130.0f;
  constexpr float kRightInset = 90.0f + 0.5f * kTouchTarget + 10.0f;
  Place(heading, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f * (kLeftInset - kRightInset), -56.0f},
        {size.x - kLeftInset - kRightInset, 110.0f});
  AddText(heading, title, 72.0f, kInk);
  root.SetActive(false);
  return root;
}

eng::GameObject& PanelOf(eng::GameObject& popup) {
  return *popup.FindChild("Panel");
}

eng::Button& CloseButton(eng::GameObject& popup, const Textures& textures) {
  eng::Button& close =
      RoundButton(PanelOf(popup), "Close", textures, "close", {1.0f, 1.0f}, {-90.0f, -90.0f}, kTouchTarget);
  if (auto* disc = close.gameObject().GetComponent<eng::Image>()) disc->color = {0.93f, 0.93f, 0.95f, 1.0f};
  return close;
}

eng::Text& PopupBody(eng::GameObject& panel, const std::string& text, float y, float width) {
  eng::GameObject& body = Child(panel, "Body");
  Place(body, {0.5f, 1.0f}, {0.0f, y}, {width, 130.0f});
  eng::Text& line = AddText(body, text, 50.0f, kSoftInk);
  line.wrap = true;  // a longer sentence in another language takes a second line
  return line;
}

eng::Button& PopupAction(eng::GameObject& panel, const Textures& textures, const std::string& icon,
                         const std::string& label) {
  constexpr glm::vec2 kActionSize{560.0f, 150.0f};
  return PillButton(panel, "Confirm", textures, icon, label, {0.5f, 0.0f},
                    {0.0f, 70.0f + kActionSize.y * 0.5f}, kActionSize);
}

}  // namespace ui
