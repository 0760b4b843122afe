/*
 * Puts an EGL surface and a GLES 3 context on the X11 window behind an SDL window. Create obtains
 * the display, surface and context in turn and stores each in the object once it exists, so an
 * early return lets the destructor undo just what was made. WindowConfigs lists the candidates in
 * order of preference, and the first that yields a surface is also used for the context. Swap then
 * presents that surface.
 */
#include "platform/desktop/x11_egl_context.h"

#include <EGL/egl.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace desktop {
namespace {

// eglGetError reports the latest EGL call on this thread and resets the error, so this has to be
// called once, before any other EGL call. EGL_BAD_ALLOC, for example, reads "EGL error 0x3003".
std::string EglError() {
  return "EGL error 0x" + [] {
    char hex[16];
    SDL_snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(eglGetError()));
    return std::string(hex);
  }();
}

// The window configurations for GLES 3 with 8-bit colour and 8 stencil bits (sprite masks), the
// ones that keep their pixels across swaps first, and among each those without alpha first: the
// window's own visual has none, and a surface whose configuration differs from it may be refused.
std::vector<EGLConfig> WindowConfigs(EGLDisplay display) {
  std::vector<EGLConfig> ordered;
  // A configuration found by the first pass also matches the second and is listed twice; Create
  // reaches the second entry only after the first was refused.
  for (const EGLint surfaceType : {EGL_WINDOW_BIT | EGL_SWAP_BEHAVIOR_PRESERVED_BIT, EGL_WINDOW_BIT}) {
    const EGLint wanted[] = {EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT,
                             EGL_SURFACE_TYPE,
                             surfaceType,
                             EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_NONE};
    EGLint count = 0;
    // Without a buffer the call only counts the matches. A pass with none is skipped, so the other
    // can still supply candidates.
    if (!eglChooseConfig(display, wanted, nullptr, 0, &count) || count <= 0) continue;
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    if (!eglChooseConfig(display, wanted, configs.data(), count, &count)) continue;
    configs.resize(static_cast<size_t>(count));
    // Two walks keep EGL's own order within each group: alpha sizes 8, 0, 8, 0 come out as the
    // second, fourth, first and third.
    for (const bool withAlpha : {false, true}) {
      for (EGLConfig config : configs) {
        EGLint alpha = 0;
        eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &alpha);
        if ((alpha > 0) == withAlpha) ordered.push_back(config);
      }
    }
  }
  return ordered;
}

}  // namespace

std::unique_ptr<X11EglContext> X11EglContext::Create(SDL_Window* window, bool vsync) {
  SDL_SysWMinfo info;
  // SDL reads this version to know which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  // The display comes from SDL's own X connection, the one the window was created on.
  EGLDisplay display = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(info.info.x11.display));
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
    eng::LogInfo("no EGL display on the X11 window (" + EglError() + ")");
    return nullptr;
  }
  std::unique_ptr<X11EglContext> gl(new X11EglContext());
  gl->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    eng::LogInfo("EGL cannot bind OpenGL ES (" + EglError() + ")");
    return nullptr;
  }
  EGLConfig chosen = nullptr;
  for (EGLConfig config : WindowConfigs(display)) {
    EGLSurface surface = eglCreateWindowSurface(
        display, config, static_cast<EGLNativeWindowType>(info.info.x11.window), nullptr);
    // A refusal is expected for some configurations, so the loop goes on to the next one without
    // logging.
    if (surface == EGL_NO_SURFACE) continue;
    gl->surface_ = surface;
    chosen = config;
    break;
  }
  if (!chosen) {
    eng::LogInfo("no EGL window surface for the X11 window (" + EglError() + ")");
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // Made with the surface's own configuration, because eglMakeCurrent needs the two to be
  // compatible.
  EGLContext context = eglCreateContext(display, chosen, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    eng::LogInfo("no OpenGL ES 3.0 context through EGL (" + EglError() + ")");
    return nullptr;
  }
  gl->context_ = context;
  if (!eglMakeCurrent(display, gl->surface_, gl->surface_, context)) {
    eng::LogInfo("the EGL context cannot be made current (" + EglError() + ")");
    return nullptr;
  }
  // The interval applies to the surface current on this thread, so this follows eglMakeCurrent. A
  // refusal is logged only when vsync was wanted, and the context is returned either way.
  if (!eglSwapInterval(display, vsync ? 1 : 0) && vsync) {
    eng::LogInfo("vsync is not available; frames are paced by the clock");
  }
  return gl;
}

X11EglContext::~X11EglContext() {
  auto display = static_cast<EGLDisplay>(display_);
  if (!display) return;
  // EGL defers destroying a context or surface that is still current, so both are released first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_) eglDestroyContext(display, static_cast<EGLContext>(context_));
  if (surface_) eglDestroySurface(display, static_cast<EGLSurface>(surface_));
  // Before SDL closes the X connection the display was made on.
  eglTerminate(display);
}

void X11EglContext::Swap() {
  eglSwapBuffers(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(surface_));
}

}  // namespace desktop
