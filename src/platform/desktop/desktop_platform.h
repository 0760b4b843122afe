// The desktop platform: an SDL2 window with an OpenGL ES 3.0 context (GL 3.3 core when ES is
// not offered), mouse and touch as the one pointer, keys, vsync, SDL audio and the shared
// renderer. It implements the platform contract (engine/platform.h); the frame body is the
// frame driver's.
//
//   auto desktop = eng::DesktopPlatform::Open(eng::PlatformConfig{});
//   if (!desktop) return 1;                 // the reason has been logged
//   eng::FrameDriver driver(world, *desktop);
//   desktop->OpenAudio(eng::DefaultMixer());
//   return driver.Run();                    // until the window closes
//
// PollEvents turns window points into drawable pixels, so a high-DPI window gets
// full-resolution drawing and correct presses; with a wait it sleeps in SDL_WaitEventTimeout,
// so a level at rest costs no CPU. Present draws and swaps.
//
// Scripted runs (config.scriptedPointer, for screenshots): the real pointer is ignored (presses
// are written into the world's input by the caller), and a presented frame stays in the back
// buffer until the next Present, so SaveScreenshot can read it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "platform/desktop/sdl_audio.h"

struct SDL_Window;

namespace desktop {
class X11EglContext;
}

namespace eng {

class FrameTarget;
class Renderer;

class DesktopPlatform final : public Platform {
 public:
  // Opens the window and the context; null, with the reason logged, when either fails.
  static std::unique_ptr<DesktopPlatform> Open(const PlatformConfig& config);
  ~DesktopPlatform() override;
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  PlatformEvents PollEvents(Input& input, double waitSeconds) override;
  double Time() const override;
  glm::ivec2 DrawableSize() const override;
  void Present(const RenderList& list) override;
  bool OpenAudio(AudioMixer& mixer) override;
  void WakeFromOutside() override;
  void Close() override;

  // Writes what was presented last to a PNG file (scripted runs).
  bool SaveScreenshot(const std::string& path);
  Renderer& renderer() { return *renderer_; }

 private:
  explicit DesktopPlatform(const PlatformConfig& config);
  bool CreateWindowWithOwnEgl();
  bool CreateWindowAndContext();
  void Swap();

  PlatformConfig config_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;                      // SDL's GL context, when SDL made it
  std::unique_ptr<desktop::X11EglContext> egl_;  // else the EGL context made on the X11 window
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<FrameTarget> frameTarget_;  // the frame, kept between presents
  desktop::SdlAudio audio_;
  bool videoStarted_ = false;
  bool controllersStarted_ = false;
  std::vector<void*> controllers_;  // the open SDL_GameController handles
  uint32_t outsideEvent_ = 0;       // the SDL event type WakeFromOutside posts; 0 when none was had
  bool swapPending_ = false;
  bool windowKeepsPixels_ = false;  // EGL_BUFFER_PRESERVED: no offscreen target needed
};

}  // namespace eng
