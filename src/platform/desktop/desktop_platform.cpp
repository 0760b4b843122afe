#include "platform/desktop/desktop_platform.h"

#include <algorithm>

#include <SDL.h>

#include "engine/log.h"
#include "engine/ui_draws.h"
#include "engine/world.h"
#include "platform/desktop/sdl_input.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/renderer.h"
#include "platform/gl/screenshot.h"

namespace eng {
namespace {

constexpr double kScriptedStep = 1.0 / 60.0;
constexpr double kLongestStep = 0.1;      // a stall (window drag, breakpoint) never jumps the game
constexpr double kFramePeriod = 1.0 / 60.0;
// How long an idle loop sleeps between looks at the world when no event wakes it.
constexpr int kIdleWaitMilliseconds = 500;

double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void SetContextAttributes(bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // sprite masks
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

}  // namespace

DesktopPlatform::DesktopPlatform(World& world, const DesktopOptions& options) : world_(world), options_(options) {}

std::unique_ptr<DesktopPlatform> DesktopPlatform::Open(World& world, const DesktopOptions& options) {
  if (options.width <= 0 || options.height <= 0) {
    LogError("window size " + std::to_string(options.width) + " x " + std::to_string(options.height) +
             " is not usable");
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError(std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<DesktopPlatform> p(new DesktopPlatform(world, options));
  if (!p->CreateWindowAndContext()) return nullptr;
  p->renderer_ = Renderer::Create(options.contentRoot);
  if (!p->renderer_) return nullptr;
  p->FollowDrawableSize();
  return p;
}

bool DesktopPlatform::CreateWindowAndContext() {
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  for (bool gles : {true, false}) {
    SetContextAttributes(gles);
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, flags);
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
    LogWarning(std::string(gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context") + ": " + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!context_) {
    LogError("no usable GL context: the window cannot be drawn");
    return false;
  }
  if (options_.vsync && SDL_GL_SetSwapInterval(1) != 0) {
    LogInfo("vsync is not available; frames are paced by the clock");
  } else if (!options_.vsync) {
    SDL_GL_SetSwapInterval(0);
  }
  return true;
}

DesktopPlatform::~DesktopPlatform() {
  renderer_.reset();  // its GL objects go while the context is current
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last SDL user out also releases what SDL keeps beside its subsystems (its D-Bus link).
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

glm::ivec2 DesktopPlatform::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

void DesktopPlatform::FollowDrawableSize() {
  const glm::ivec2 size = drawableSize();
  Camera& camera = world_.camera();
  if (camera.screenWidth != size.x || camera.screenHeight != size.y) {
    camera.screenWidth = size.x;
    camera.screenHeight = size.y;
    mustDraw_ = true;
  }
}

void DesktopPlatform::PumpEvents(int waitMilliseconds, bool applyPointer) {
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  const PointerSpace space{{windowW, windowH}, drawableSize()};
  SDL_Event event;
  bool have = waitMilliseconds > 0 ? SDL_WaitEventTimeout(&event, waitMilliseconds) != 0 : SDL_PollEvent(&event) != 0;
  while (have) {
    switch (event.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_RESTORED) {
          mustDraw_ = true;  // the window system may have lost what was shown
        }
        break;
      default:
        if (applyPointer || event.type == SDL_KEYDOWN) ApplySdlEvent(event, space, world_.input());
        break;
    }
    have = SDL_PollEvent(&event) != 0;
  }
}

void DesktopPlatform::BuildList() {
  BuildWorldDraws(world_, list_);
  BuildUiDraws(world_, list_);
}

void DesktopPlatform::Draw() {
  const glm::ivec2 size = drawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  renderer_->Draw(list_, size.x, size.y);
  lastDrawnHash_ = list_.Hash();
  mustDraw_ = false;
  ++framesDrawn_;
}

void DesktopPlatform::DrawNow() {
  FollowDrawableSize();
  BuildList();
  Draw();
}

int DesktopPlatform::Run() {
  double last = Seconds();
  while (!quit_ && !world_.quitRequested()) {
    const double frameStart = Seconds();
    const bool idle = world_.IsIdle() && !mustDraw_;
    PumpEvents(idle ? kIdleWaitMilliseconds : 0, true);
    if (quit_) break;
    FollowDrawableSize();
    const double now = Seconds();
    world_.Frame(std::min(now - last, kLongestStep));
    last = now;
    BuildList();
    if (mustDraw_ || list_.Hash() != lastDrawnHash_) {
      Draw();
      SDL_GL_SwapWindow(window_);
    }
    // Without vsync (or when nothing was drawn) nothing else holds the loop to the frame rate.
    const double spent = Seconds() - frameStart;
    if (spent < kFramePeriod) SDL_Delay(static_cast<Uint32>((kFramePeriod - spent) * 1000.0));
  }
  world_.Quit();
  return 0;
}

void DesktopPlatform::StepScripted(const glm::vec2* press) {
  if (framesDrawn_ > 0) SDL_GL_SwapWindow(window_);
  PumpEvents(0, false);
  FollowDrawableSize();
  if (press) {
    const glm::vec2 screen = world_.camera().WorldToScreen(*press);
    world_.input().PointerDown(screen);
    world_.input().PointerUp(screen);
  }
  world_.Frame(kScriptedStep);
  BuildList();
  Draw();
}

bool DesktopPlatform::SaveScreenshot(const std::string& path) {
  const glm::ivec2 size = drawableSize();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFinish();
  return eng::SaveScreenshot(path, size.x, size.y);
}

}  // namespace eng
