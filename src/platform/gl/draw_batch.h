// The CPU half of drawing a frame: a render list turned into one vertex array, one index array
// and a short list of commands, ready to be uploaded once and drawn with few calls.
//
//   eng::DrawBatch batch;
//   eng::BuildDrawBatch(list, textures, batch);   // vertices in world or screen space
//   // ... upload batch.vertices / batch.indices, run batch.commands in order (renderer.cpp)
//
// Sprites and masks are transformed by their full 3D model matrix here, on the CPU, so sprites
// with different transforms share a draw call: consecutive items with the same texture and the
// same stencil use are merged into one command. Lines become one quad per segment, `width`
// world units across in the paper's plane. UI images are quads in screen pixels.
//
// Masks: for each run of masked items that share the same set of affecting masks (see
// MaskDraw::Affects), the stencil is cleared and that set's masks written into it once; the run
// is then drawn inside (stencil 1) or outside (stencil 0). Items without a mask interaction
// leave the stencil alone, so a run of masked items split by them does not rewrite it.
// A VisibleInside item with no affecting mask is therefore drawn nowhere, a VisibleOutside one
// everywhere.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render_list.h"
#include "platform/gl/gl_api.h"

namespace eng {

class FontAtlas;
class TextureCache;

// The font for UI texts and its atlas uploaded as a texture; texts are skipped without one.
struct TextFont {
  const FontAtlas* atlas = nullptr;
  GLuint texture = 0;
};

struct DrawVertex {
  glm::vec3 position;  // world units (world commands) or screen pixels (screen commands)
  glm::vec2 uv;
  uint32_t color;  // RGBA8, red in the lowest byte
};

enum class DrawOp : uint8_t {
  World,             // no stencil test
  WorldInsideMask,   // where the stencil is 1
  WorldOutsideMask,  // where the stencil is 0
  ClearStencil,      // no geometry
  WriteMask,         // stencil 1 where the mask's texture is opaque enough; no colour
  EraseMask,         // stencil 0 (a mask's edge bands); no colour
  Screen,            // UI: screen pixels, no stencil test
};

struct DrawCommand {
  DrawOp op = DrawOp::World;
  GLuint texture = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

struct DrawBatch {
  std::vector<DrawVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<DrawCommand> commands;
  int stencilClears = 0;

  void Clear();
};

// Fills `batch` from `list`; textures are looked up (and loaded on first use) in `textures`.
void BuildDrawBatch(const RenderList& list, TextureCache& textures, const TextFont& font, DrawBatch& batch);

uint32_t PackColor(glm::vec4 color);

}  // namespace eng
