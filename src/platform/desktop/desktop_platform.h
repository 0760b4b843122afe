// The desktop platform: an SDL2 window with an OpenGL ES 3.0 context (GL 3.3 core when ES is
// not offered), mouse and touch as the one pointer, keys, vsync, and the shared renderer.
//
//   eng::World world;                                   // build the scene into it
//   auto desktop = eng::DesktopPlatform::Open(world, eng::DesktopOptions{});
//   if (!desktop) return 1;                             // the reason has been logged
//   return desktop->Run();                              // until the window closes
//
// Each loop pass: SDL events → the world's input (window points become drawable pixels, so a
// high-DPI window gets full-resolution drawing and correct presses); the camera's screen size
// follows the drawable; World::Frame with the real time step (at most 0.1 s, so a stall never
// jumps the game); the render list (world, then UI); drawing and a buffer swap only when the
// list's hash differs from the one last drawn. While World::IsIdle() and no input arrives the
// loop sleeps in SDL_WaitEventTimeout, so a level at rest costs almost no CPU.
//
// Scripted runs (screenshots) use StepScripted: a fixed 1/60 s step, presses given in world
// coordinates at chosen frames, the real pointer ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render_list.h"

struct SDL_Window;

namespace eng {

class Renderer;
class World;

struct DesktopOptions {
  int width = 540;                 // window size in screen coordinates (portrait by default)
  int height = 960;
  std::string title = "Creasely";
  std::string contentRoot;         // where texture paths are looked up; "" = the working folder
  bool vsync = true;
};

class DesktopPlatform {
 public:
  // Opens the window and the context; null, with the reason logged, when either fails.
  static std::unique_ptr<DesktopPlatform> Open(World& world, const DesktopOptions& options);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  // The interactive loop; returns the process exit code when the window is closed.
  int Run();

  // One scripted frame: events are pumped (for the window's sake) but pointer input is ignored,
  // `press` (world coordinates) is delivered when given, the world advances 1/60 s, and the
  // frame is drawn. The back buffer is left unswapped until the next call, so it can be read.
  void StepScripted(const glm::vec2* press);
  // Writes what was drawn last to a PNG file (call after StepScripted or DrawNow).
  bool SaveScreenshot(const std::string& path);
  // Builds and draws the current state without advancing the world.
  void DrawNow();

  glm::ivec2 drawableSize() const;
  Renderer& renderer() { return *renderer_; }
  const RenderList& lastList() const { return list_; }
  uint64_t framesDrawn() const { return framesDrawn_; }
  bool quitRequested() const { return quit_; }

 private:
  DesktopPlatform(World& world, const DesktopOptions& options);
  bool CreateWindowAndContext();
  void PumpEvents(int waitMilliseconds, bool applyPointer);
  void FollowDrawableSize();
  void BuildList();
  void Draw();

  World& world_;
  DesktopOptions options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  RenderList list_;
  uint64_t lastDrawnHash_ = 0;
  bool mustDraw_ = true;
  bool quit_ = false;
  uint64_t framesDrawn_ = 0;
};

}  // namespace eng
