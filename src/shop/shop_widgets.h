// Small builders for the shop's interface: rect-transformed objects with an image, a text or an
// icon, in canvas units of the 1080 x 1920 reference screen. The shop's buttons are the kit's
// (common/ui_kit.h), with the shop's art as their textures.
//
//   ShopWidgets ui(world, art);
//   eng::GameObject& card = ui.Panel(parent, "Card", ShopWidgets::Centre({0, 0}, {470, 220}),
//                                    art.Sprite("shop/track_card.png"));
//   eng::Text& name = ui.Label(card, "Name", ShopWidgets::Centre(...), "Paper Boats", 44);
//   eng::Button& play = ui::RoundButton(card, "Preview", ui.art(), "play", {0, 0}, {95, 92}, 144,
//                                       ui::kAccent, ui::kWhite);
//
// Anchors are given as a Place: the anchor point (a fraction of the parent), the pivot, the
// offset from the anchor and the size. Colours are straight RGBA.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "common/ui_kit.h"
#include "engine/sprite.h"
#include "engine/text.h"

namespace eng {
class Button;
class GameObject;
class Image;
class World;
}  // namespace eng

class ShopArt;

struct Place {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f};
  bool stretch = false;  // fill the parent (less `size` as margins), ignoring anchor and offset
};

class ShopWidgets {
 public:
  ShopWidgets(eng::World& world, const ShopArt& art) : world_(world), art_(art) {}

  static Place Centre(glm::vec2 offset, glm::vec2 size) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, offset, size}; }
  // Centred `offset` away from the anchor point.
  static Place At(glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    return {anchor, {0.5f, 0.5f}, offset, size};
  }
  static Place Fill(glm::vec2 margins = {0.0f, 0.0f}) {
    return {{0, 0}, {0.5f, 0.5f}, {0, 0}, -margins, true};
  }

  eng::GameObject& Node(eng::GameObject& parent, const std::string& name, const Place& place);
  // An image of `sprite` (none: a plain rectangle of `color`): its object, or the image itself.
  eng::Image& PanelImage(eng::GameObject& parent, const std::string& name, const Place& place,
                         eng::SpritePtr sprite, glm::vec4 color = ui::kWhite);
  eng::GameObject& Panel(eng::GameObject& parent, const std::string& name, const Place& place,
                         eng::SpritePtr sprite, glm::vec4 color = ui::kWhite);
  eng::Text& Label(eng::GameObject& parent, const std::string& name, const Place& place,
                   const std::string& text, float fontSize, glm::vec4 color = ui::kInk,
                   eng::TextAlign align = eng::TextAlign::Center);
  // A white icon glyph from ui/icons/<icon>.png, tinted; not a press target.
  eng::Image& Icon(eng::GameObject& parent, const std::string& name, const Place& place,
                   const std::string& icon, glm::vec4 tint = ui::kWhite);
  // Four bars moved by a SpectrumIndicator on the returned object, each scaled about its bottom.
  eng::GameObject& Spectrum(eng::GameObject& parent, const std::string& name, const Place& place,
                            glm::vec4 color);

  // A card's select control keeps its look while it cannot be pressed (a selected or locked card
  // says so by its frame); the press still darkens it a little.
  static void KeepLookWhenDisabled(eng::Button& button);

  eng::World& world() { return world_; }
  const ShopArt& art() const { return art_; }

 private:
  eng::World& world_;
  const ShopArt& art_;
};
