#include "platform/desktop/desktop_platform.h"

#include <EGL/egl.h>
#include <SDL.h>

#include <algorithm>

#include "engine/log.h"
#include "engine/render_list.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/x11_egl_context.h"
#include "platform/gl/frame_target.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"
#include "platform/gl/screenshot.h"

namespace eng {
namespace {

void SetContextAttributes(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // sprite masks
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Asks the window's EGL surface, when the context is an EGL one, to keep its pixels across a
// swap; whether it now does. A GLX context (or a configuration without the preserved bit)
// answers false, and frames go through the offscreen frame target instead.
bool KeepWindowPixelsAcrossSwaps() {
  EGLDisplay display = eglGetCurrentDisplay();
  EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return false;
  EGLint configId = 0;
  if (!eglQuerySurface(display, surface, EGL_CONFIG_ID, &configId)) return false;
  const EGLint wanted[] = {EGL_CONFIG_ID, configId, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint found = 0;
  if (!eglChooseConfig(display, wanted, &config, 1, &found) || found != 1) return false;
  EGLint surfaceType = 0;
  if (!eglGetConfigAttrib(display, config, EGL_SURFACE_TYPE, &surfaceType)) return false;
  if ((surfaceType & EGL_SWAP_BEHAVIOR_PRESERVED_BIT) == 0) return false;
  if (!eglSurfaceAttrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
  EGLint behaviour = 0;
  return eglQuerySurface(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) &&
         behaviour == EGL_BUFFER_PRESERVED;
}

}  // namespace

DesktopPlatform::DesktopPlatform(const PlatformConfig& config) : config_(config) {}

std::unique_ptr<DesktopPlatform> DesktopPlatform::Open(const PlatformConfig& config) {
  if (config.width <= 0 || config.height <= 0) {
    LogError("window size " + std::to_string(config.width) + " x " + std::to_string(config.height) +
             " is not usable");
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<DesktopPlatform> p(new DesktopPlatform(config));
  p->videoStarted_ = true;
  const Uint32 outside = SDL_RegisterEvents(1);
  p->outsideEvent_ = outside == static_cast<Uint32>(-1) ? 0 : outside;
  // Game controllers play as keys; without the subsystem the game is played without them.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    p->controllersStarted_ = true;
  } else {
    LogWarning(std::string("no game controllers: ") + SDL_GetError());
  }
  // An EGL context on X11 too, where the window's surface can be asked to keep its pixels:
  // made here on the window when it can be, else by SDL.
  if (!p->CreateWindowWithOwnEgl()) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (!p->CreateWindowAndContext()) {
      SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "0");
      if (!p->CreateWindowAndContext()) return nullptr;
    }
  }
  p->windowKeepsPixels_ = KeepWindowPixelsAcrossSwaps();
  LogInfo(p->windowKeepsPixels_ ? "frames draw into the window, which keeps its pixels across swaps"
                                : "frames draw into an offscreen target copied to the window");
  p->renderer_ = Renderer::Create(config.contentRoot);
  if (!p->renderer_) return nullptr;
  p->frameTarget_ = std::make_unique<FrameTarget>();
  return p;
}

bool DesktopPlatform::CreateWindowWithOwnEgl() {
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config_.width, config_.height, flags);
  if (window_) egl_ = desktop::X11EglContext::Create(window_, config_.vsync);
  if (!egl_) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  LogInfo(std::string("GL context: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
          reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", through EGL on the X11 window");
  return true;
}

void DesktopPlatform::Swap() {
  if (egl_) {
    egl_->Swap();
  } else {
    SDL_GL_SwapWindow(window_);
  }
}

bool DesktopPlatform::CreateWindowAndContext() {
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  for (bool gles : {true, false}) {
    SetContextAttributes(gles);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config_.width, config_.height, flags);
    if (!window_) {
      LogError(std::string("cannot open the window: ") + SDL_GetError());
      return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) {
      LogInfo(std::string("GL context: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
      break;
    }
    LogWarning(std::string(gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context") + ": " +
               SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    LogError("no usable GL context: the window cannot be drawn");
    return false;
  }
  if (config_.vsync && SDL_GL_SetSwapInterval(1) != 0) {
    LogInfo("vsync is not available; frames are paced by the clock");
  } else if (!config_.vsync) {
    SDL_GL_SetSwapInterval(0);
  }
  return true;
}

DesktopPlatform::~DesktopPlatform() {
  Close();
}

void DesktopPlatform::Close() {
  audio_.Close();
  renderer_.reset();  // its GL objects go while the context is current
  frameTarget_.reset();
  egl_.reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  for (void* controller : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
  controllers_.clear();
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  controllersStarted_ = false;
  if (!videoStarted_) return;
  videoStarted_ = false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last SDL user out also releases what SDL keeps beside its subsystems (its D-Bus link).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void DesktopPlatform::WakeFromOutside() {
  if (outsideEvent_ == 0) return;
  SDL_Event wake{};
  wake.type = outsideEvent_;
  SDL_PushEvent(&wake);  // thread-safe; ends SDL_WaitEvent in PollEvents
}

double DesktopPlatform::Time() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

glm::ivec2 DesktopPlatform::DrawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

PlatformEvents DesktopPlatform::PollEvents(Input& input, double waitSeconds) {
  PlatformEvents events;
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const PointerSpace space{{windowW, windowH}, DrawableSize()};
  // Right after the previous frame, which may have started or ended the last sound; a sleep
  // ends in time for an idle device to close.
  const double audioWait = audio_.PauseWhileSilent(Time());
  if (audioWait >= 0.0 && (waitSeconds < 0.0 || audioWait < waitSeconds)) waitSeconds = audioWait;
  SDL_Event event;
  bool have = false;
  if (waitSeconds < 0.0) {
    have = SDL_WaitEvent(&event) != 0;
  } else if (waitSeconds > 0.0) {
    const int ms = static_cast<int>(std::min(waitSeconds * 1000.0 + 0.5, 3600.0 * 1000.0));
    have = SDL_WaitEventTimeout(&event, std::max(ms, 1)) != 0;
  } else {
    have = SDL_PollEvent(&event) != 0;
  }
  while (have) {
    switch (event.type) {
      case SDL_QUIT:
        events.closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          events.mustRedraw = true;  // the window system may have lost what was shown
        }
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
          controllers_.push_back(controller);
          LogInfo(std::string("game controller: ") +
                  (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?"));
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        for (size_t i = 0; i < controllers_.size(); ++i) {
          auto* controller = static_cast<SDL_GameController*>(controllers_[i]);
          if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) == event.cdevice.which) {
            SDL_GameControllerClose(controller);
            controllers_.erase(controllers_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
          }
        }
        break;
      default:
        if (event.type == audio_.wakeEventType()) break;  // only wakes the loop; handled above next time
        if (outsideEvent_ != 0 && event.type == outsideEvent_) {
          events.outsideChange = true;
          break;
        }
        if (!config_.scriptedPointer || event.type == SDL_KEYDOWN || event.type == SDL_CONTROLLERBUTTONDOWN) {
          ApplySdlEvent(event, space, input);
        }
        break;
    }
    have = SDL_PollEvent(&event) != 0;
  }
  return events;
}

void DesktopPlatform::Present(const RenderList& list) {
  // A scripted run shows the previous frame only now, so the last one presented stays readable.
  if (swapPending_) Swap();
  swapPending_ = false;
  const glm::ivec2 size = DrawableSize();
  // The last frame stays where it was drawn (the window's own surface when it keeps its pixels
  // across swaps, else an offscreen target copied to the window), so a frame in which only a
  // few UI images moved (the spectrum indicator while music plays) redraws their region alone.
  if (windowKeepsPixels_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer_->DrawChanges(list, size.x, size.y, /*framebufferKept=*/true);
  } else {
    const bool kept = frameTarget_->Bind(size.x, size.y);
    renderer_->DrawChanges(list, size.x, size.y, kept);
    frameTarget_->CopyToWindow(size.x, size.y);
  }
  if (config_.scriptedPointer) {
    swapPending_ = true;
  } else {
    Swap();
  }
}

bool DesktopPlatform::OpenAudio(AudioMixer& mixer) {
  return audio_.Open(mixer);
}

bool DesktopPlatform::SaveScreenshot(const std::string& path) {
  const glm::ivec2 size = DrawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFinish();
  return eng::SaveScreenshot(path, size.x, size.y);
}

}  // namespace eng
