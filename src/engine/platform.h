// The platform contract: the few verbs every backend (desktop, web, headless) implements, so the
// frame body above them (engine/frame_driver.h) is written once.
//
//   auto platform = eng::DesktopPlatform::Open(config);   // each backend: static Open(config)
//   if (!platform) return 1;                              // the reason has been logged
//   eng::FrameDriver driver(world, *platform);
//   platform->OpenAudio(eng::DefaultMixer());             // optional: sound is pulled from then on
//   return driver.Run();                                  // or the browser calls driver.Step()
//   // platform->Close(), also on destruction
//
// The verbs, in the order a frame uses them:
//   Open         a backend's static factory: the window (or canvas, or nothing) and its drawing
//                context; null, with the reason logged, when it cannot be had;
//   PollEvents   pointer, key and window events since the last call go into the world's input;
//                with a wait and nothing queued it blocks until an event comes or the wait ends
//                (an idle screen sleeps here); a backend that cannot block (the browser) returns;
//   Time         monotonic seconds, read once per frame by the driver;
//   DrawableSize the size in pixels the frame is drawn at (the camera follows it);
//   Present      draws a render list and shows it;
//   OpenAudio    from now on the backend pulls mixed frames from the mixer on its own schedule
//                (an audio callback, a Web Audio node; headless pulls only when a test asks);
//   WakeFromOutside  an outside service's state that the game reads changed (reachability): a
//                sleeping PollEvents returns as it does for input, and reports outsideChange, so
//                the frame runs busy and every component sees the change; safe from any thread;
//   Close        releases what Open took; safe to call twice.
// A new backend starts from src/platform/template/template_platform.h.
#pragma once

#include <glm/glm.hpp>
#include <string>

namespace eng {

class AudioMixer;
class Input;
struct RenderList;

// What Open is asked for. Each field says its default; a backend ignores what it has no use for.
struct PlatformConfig {
  int width = 540;  // window size in screen coordinates (portrait)
  int height = 960;
  std::string title = "Creasely";
  std::string contentRoot;         // where texture paths are looked up; "" = the working folder
  bool vsync = true;               // desktop: swap with the display's refresh
  bool scriptedPointer = false;    // desktop: the real pointer is ignored (scripted screenshot runs)
  std::string canvas = "#canvas";  // web: the canvas element's selector
};

// What a PollEvents call saw.
struct PlatformEvents {
  bool closeRequested = false;  // the player closed the window
  bool mustRedraw = false;      // the shown picture was lost or resized: draw even if unchanged
  bool outsideChange = false;   // WakeFromOutside was called since the last poll
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual PlatformEvents PollEvents(Input& input, double waitSeconds) = 0;
  virtual double Time() const = 0;
  virtual glm::ivec2 DrawableSize() const = 0;
  virtual void Present(const RenderList& list) = 0;
  // False, with a warning logged, when there is no sound output: the game runs silent.
  virtual bool OpenAudio(AudioMixer& mixer) = 0;
  virtual void WakeFromOutside() = 0;
  virtual void Close() = 0;
};

}  // namespace eng
