// An offscreen framebuffer the frame is drawn into and then copied to the window: unlike a
// window's back buffer, whose pixels are undefined after a swap, it keeps the last frame, so the
// renderer can redraw only what changed (Renderer::DrawChanges) and the copy shows the whole.
//
//   eng::FrameTarget target;                        // with a current context
//   const bool kept = target.Bind(width, height);   // false: new storage, the last frame is gone
//   renderer.DrawChanges(list, width, height, kept);
//   target.CopyToWindow(width, height);             // then swap
//
// RGBA8 colour and 8 stencil bits, like the windows it stands in for. Destroy it while its
// context is current.
#pragma once

#include "platform/gl/gl_api.h"

namespace eng {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Binds the target for drawing at this size, (re)creating its storage when the size changed;
  // whether it still holds the last frame drawn into it. False also when it cannot be made
  // (the window's framebuffer is bound instead, and the frame must be drawn whole).
  bool Bind(int width, int height);
  // Copies the target to the window's framebuffer (0) and leaves that bound.
  void CopyToWindow(int width, int height);
  bool valid() const { return framebuffer_ != 0; }

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint stencil_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool failed_ = false;  // storage could not be made at this size: draw into the window
};

}  // namespace eng
