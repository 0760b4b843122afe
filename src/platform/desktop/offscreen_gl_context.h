// A GLES 3 context with no window, drawing into its own framebuffer (RGBA8 colour, 8 stencil
// bits): for renderer tests and drawing benchmarks, which then need no X server. It uses EGL's
// surfaceless platform (Mesa), falling back to the default EGL display.
//
//   auto gl = eng::OffscreenGlContext::Create(540, 960);
//   if (!gl) GTEST_SKIP() << "no offscreen GL";      // the reason has been logged
//   renderer->Draw(list, gl->width(), gl->height());  // into gl's framebuffer, bound by Create
//   std::vector<uint8_t> rgba = eng::ReadPixels(gl->width(), gl->height());
//
// The context is current on the creating thread from Create until destruction.
#pragma once

#include <memory>

namespace eng {

class OffscreenGlContext {
 public:
  static std::unique_ptr<OffscreenGlContext> Create(int width, int height);
  ~OffscreenGlContext();
  OffscreenGlContext(const OffscreenGlContext&) = delete;
  OffscreenGlContext& operator=(const OffscreenGlContext&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Binds the context's framebuffer again (after code that bound another).
  void Bind() const;

 private:
  OffscreenGlContext() = default;

  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depthStencil_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace eng
