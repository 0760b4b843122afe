// The renderer shared by the desktop and web builds: draws a RenderList with OpenGL ES 3.0
// (WebGL 2) and GLSL ES 3.00 shaders.
//
//   // with a current GLES 3 context that has a stencil buffer:
//   std::unique_ptr<eng::Renderer> renderer = eng::Renderer::Create("/path/to/content");
//   if (!renderer) ...                         // the reason has been logged
//   eng::BuildWorldDraws(world, list);         // plus the UI draws
//   renderer->Draw(list, drawableWidth, drawableHeight);
//   // swap buffers (the platform's job)
//
//   // or, into a framebuffer that keeps its pixels from one frame to the next:
//   renderer->DrawChanges(list, drawableWidth, drawableHeight, /*framebufferKept=*/true);
//
// DrawChanges remembers the list it drew last and draws only what differs (render_damage.h):
// nothing when the picture is the same, the changed region alone (scissored) when only a few
// UI images moved, everything otherwise or when the framebuffer did not keep the last frame.
// A frame drawn while a texture was still on its way (a content file the host fetches as it is
// wanted) showed a transparent stand-in for it, so the frame after is drawn whole: its list may
// be the same, but the picture is not (Renderer::Changes).
//
// What a frame draws, in order, into the framebuffer bound at the call:
// - the clear colour;
// - world items back to front as the list orders them: sprites with their full 3D model matrix
//   under the list's orthographic view-projection (a part turning about a line in the paper's
//   plane foreshortens), tinted by their colour; lines as quads of their width; masked sprites
//   through the stencil (see draw_batch.h);
// - the UI in screen pixels (origin top left) over the world: images (plain colour or texture)
//   and texts (the default font's atlas, loaded at the first text), in list order. Colours already carry
//   canvas-group alpha; blending is straight alpha.
// No depth test and no face culling: the list's order is the drawing order, and a part turned
// over shows its mirrored face.
//
// Textures come from the renderer's TextureCache by content path. The renderer and its cache
// must be destroyed while their context is current.
#pragma once

#include <memory>
#include <string>

#include "engine/render_damage.h"
#include "engine/render_list.h"
#include "platform/gl/draw_batch.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/shader_program.h"
#include "platform/gl/texture_cache.h"

namespace eng {

struct RenderStats {
  int drawCalls = 0;
  int stencilClears = 0;
  size_t vertices = 0;
};

class Renderer {
 public:
  // Needs a current context. Returns null, with the reason logged, when the shaders fail.
  static std::unique_ptr<Renderer> Create(std::string contentRoot);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the list into the bound framebuffer over the viewport (0, 0, width, height).
  // With `clip`, only the pixels inside it (origin top left) are cleared and drawn.
  void Draw(const RenderList& list, int width, int height, const PixelRect* clip = nullptr);
  // Draws what changed since the last DrawChanges (see the top of this file); what it did.
  Damage::Kind DrawChanges(const RenderList& list, int width, int height, bool framebufferKept);
  // What must be drawn over a framebuffer that shows `shown`, as this renderer last drew it, to
  // show `next`: ChangedRegion of the two lists, or a whole frame when the last draw used a
  // stand-in for a texture still on its way.
  Damage Changes(const RenderList& shown, const RenderList& next) const;

  TextureCache& textures() { return textures_; }
  const RenderStats& lastStats() const { return stats_; }

 private:
  explicit Renderer(std::string contentRoot);
  void Submit(const RenderList& list, int width, int height, const PixelRect* clip);
  void PrepareFont(const RenderList& list);

  TextureCache textures_;
  ShaderProgram program_;
  GLint matrixUniform_ = -1;
  GLint cutoffUniform_ = -1;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  TextFont font_;
  bool fontTried_ = false;
  uint64_t fontGeneration_ = 0;  // of the atlas uploaded (DefaultFontGeneration)
  DrawBatch batch_;
  RenderStats stats_;
  RenderList drawn_;  // what DrawChanges drew last
  bool haveDrawn_ = false;
  bool drewStandIns_ = false;  // the last Draw showed a texture still on its way as transparent
};

}  // namespace eng
