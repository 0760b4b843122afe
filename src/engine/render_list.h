// The render list: what one frame draws, built from the world after the frame ran. The renderer
// (desktop and web) draws it; the headless platform keeps it so tests can check what would be
// drawn; two equal lists draw the same picture, so a platform skips drawing when the list's
// hash has not changed.
//
// World items are sorted back to front by (sorting layer, order, creation sequence). Masks are
// listed apart: the renderer writes into the stencil the masks that affect an item (see
// SpriteMask::Affects) before drawing an item whose maskInteraction is not None.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/ui.h"

namespace eng {

class World;

struct WorldDraw {
  enum class Kind : uint8_t { Sprite, Line };
  Kind kind = Kind::Sprite;
  glm::mat4 model{1.0f};             // sprite: local to world
  SpritePtr sprite;                  // sprite only
  std::vector<glm::vec3> positions;  // line only, world space
  float width = 0.0f;                // line only
  glm::vec4 color{1.0f};
  SortKey sort{};
  MaskInteraction mask = MaskInteraction::None;
  uint64_t sequence = 0;
};

struct MaskDraw {
  glm::mat4 model{1.0f};
  SpritePtr sprite;
  bool isCustomRangeActive = false;
  SortKey front{};
  SortKey back{};
  int layer = 1;
  // The drawing order of the sprite the mask belongs to (on its object's parent), if any: masks
  // are written into the stencil in this order, so the paper drawn on top decides.
  SortKey owner{};
  bool leavesOutEdges = false;  // SpriteMask::leavesOutEdges
  bool Affects(SortKey key) const { return MaskAffects(isCustomRangeActive, back, front, layer, key); }
};

// A user-interface item in screen pixels (origin top left), in drawing order.
struct UiDraw {
  enum class Kind : uint8_t { Image, Text };
  Kind kind = Kind::Image;
  Rect rect;               // screen pixels: min is the top-left corner
  glm::vec4 color{1.0f};   // canvas-group alpha already applied
  std::string texture;     // image: "" for a plain colour
  std::string text;        // text: UTF-8
  float fontSize = 32.0f;  // text: screen pixels
  int align = 0;           // text: -1 left, 0 centre, 1 right
};

struct RenderList {
  glm::mat4 viewProjection{1.0f};
  glm::vec4 clearColor{0.93f, 0.91f, 0.87f, 1.0f};
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<WorldDraw> world;
  std::vector<MaskDraw> masks;
  std::vector<UiDraw> ui;
  size_t uiBehindWorld = 0;  // the first items of `ui` (behindWorld canvases) go under the world

  uint64_t Hash() const;
  void Clear();
};

// The world part of the list: sprites, lines and masks of active objects in loaded scenes.
void BuildWorldDraws(const World& world, RenderList& list);

}  // namespace eng
