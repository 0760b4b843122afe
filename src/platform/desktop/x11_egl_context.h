// An OpenGL ES 3 context made with EGL directly on an SDL window's X11 window. SDL, asked for a
// GL window on X11, first loads GLX and starts the GL driver through it, and only then switches
// to EGL, which starts the driver a second time; a window made without SDL's GL support and
// given an EGL surface here starts it once, which is most of the time before the first frame.
//
//   SDL_Window* window = SDL_CreateWindow(..., SDL_WINDOW_RESIZABLE);   // no SDL_WINDOW_OPENGL
//   auto gl = desktop::X11EglContext::Create(window, /*vsync=*/true);
//   if (!gl) { /* not X11, or EGL refused: the reason is logged; use SDL's GL window instead */ }
//   gl->Swap();
//
// The context is current on the creating thread from Create until destruction. It asks for a
// surface that keeps its pixels across swaps where a configuration offers one.
#pragma once

#include <memory>

struct SDL_Window;

namespace desktop {

class X11EglContext {
 public:
  static std::unique_ptr<X11EglContext> Create(SDL_Window* window, bool vsync);
  ~X11EglContext();
  X11EglContext(const X11EglContext&) = delete;
  X11EglContext& operator=(const X11EglContext&) = delete;

  void Swap();

 private:
  X11EglContext() = default;

  void* display_ = nullptr;
  void* surface_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace desktop
