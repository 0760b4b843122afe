/*
 * Creates the shop's basic interface objects. Node makes the object and turns a Place into its
 * rect transform; the other builders go through it and add an image, a text or a spectrum
 * indicator. They return references to what they made, so callers can set what the parameters
 * leave out, such as wrapping or raycastTarget.
 */
#include "shop/shop_widgets.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "shop/shop_art.h"
#include "shop/spectrum_indicator.h"

// White as the disabled tint changes nothing, while 0.9 takes a tenth off each colour channel and
// leaves alpha whole.
void ShopWidgets::KeepLookWhenDisabled(eng::Button& button) {
  button.disabledColor = glm::vec4(1.0f);
  button.pressedColor = {0.9f, 0.9f, 0.9f, 1.0f};
}

eng::GameObject& ShopWidgets::Node(eng::GameObject& parent, const std::string& name, const Place& place) {
  eng::GameObject& o = world_.CreateObject(name, &parent);
  auto& rect = o.AddComponent<eng::RectTransform>();
  // With the anchors in opposite corners, sizeDelta is relative to the parent's size. Fill({20,
  // 10}) stores -20 and -10, so the margins are totals for both sides, not per side. The place's
  // pivot is not applied here.
  if (place.stretch) {
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = place.size;
  } else {
    // With both anchors on one point, sizeDelta is the size itself. At({0.5, 1}, {0, -92}, {600,
    // 110}) puts the centre 92 below the parent's top edge, so the rect spans 37 to 147 below it.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.offset;
    rect.sizeDelta = place.size;
  }
  return o;
}

eng::Image& ShopWidgets::PanelImage(eng::GameObject& parent, const std::string& name, const Place& place,
                                    eng::SpritePtr sprite, glm::vec4 color) {
  auto& image = Node(parent, name, place).AddComponent<eng::Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  return image;
}

eng::GameObject& ShopWidgets::Panel(eng::GameObject& parent, const std::string& name, const Place& place,
                                    eng::SpritePtr sprite, glm::vec4 color) {
  return PanelImage(parent, name, place, std::move(sprite), color).gameObject();
}

eng::Text& ShopWidgets::Label(eng::GameObject& parent, const std::string& name, const Place& place,
                              const std::string& text, float fontSize, glm::vec4 color,
                              eng::TextAlign align) {
  auto& label = Node(parent, name, place).AddComponent<eng::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = align;
  return label;
}

eng::Image& ShopWidgets::Icon(eng::GameObject& parent, const std::string& name, const Place& place,
                              const std::string& icon, glm::vec4 tint) {
  auto& image = Node(parent, name, place).AddComponent<eng::Image>();
  image.sprite = art_.Sprite(ShopArt::IconPath(icon));
  image.preserveAspect = true;
  image.raycastTarget = false;
  image.color = tint;
  // A missing glyph is left out rather than drawn as a block of its tint.
  if (!image.sprite) image.SetEnabled(false);
  return image;
}

eng::GameObject& ShopWidgets::Spectrum(eng::GameObject& parent, const std::string& name, const Place& place,
                                       glm::vec4 color) {
  eng::GameObject& o = Node(parent, name, place);
  // The indicator may be enabled before it has bars: its Update notices the changed count and
  // starts them at rest.
  auto& indicator = o.AddComponent<SpectrumIndicator>();
  // Four bars and three gaps fill the width exactly. For a width of 100 the gap is 8 and a bar 19,
  // with centres at 9.5, 36.5, 63.5 and 90.5.
  const float gap = place.size.x * 0.08f;
  const float width = (place.size.x - 3.0f * gap) / 4.0f;
  for (int i = 0; i < 4; ++i) {
    // The pivot is at the bottom middle, so scaling in y makes a bar grow upwards from a fixed
    // base.
    eng::Image& bar = PanelImage(o, "Bar" + std::to_string(i),
                                 {{0.0f, 0.0f},
                                  {0.5f, 0.0f},
                                  {width * 0.5f + static_cast<float>(i) * (width + gap), 0.0f},
                                  {width, place.size.y}},
                                 nullptr, color);
    bar.raycastTarget = false;
    indicator.bars.emplace_back(bar.gameObject());
  }
  return o;
}
