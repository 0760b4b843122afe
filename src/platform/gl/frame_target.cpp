/*
 * Owns one framebuffer object with a colour and a depth-stencil renderbuffer, and blits its colour
 * to framebuffer 0. Bind comes before the drawing and reuses or rebuilds the storage; CopyToWindow
 * comes after it. A size that could not be made is remembered in failed_, and both methods then
 * fall back to framebuffer 0 until Bind gets another size.
 */
#include "platform/gl/frame_target.h"

#include <string>

#include "engine/log.h"

namespace eng {

FrameTarget::~FrameTarget() {
  Release();
}

void FrameTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (stencil_) glDeleteRenderbuffers(1, &stencil_);
  // Zeroed names let Bind and later the destructor call this again without deleting anything
  // twice.
  framebuffer_ = colour_ = stencil_ = 0;
}

bool FrameTarget::Bind(int width, int height) {
  if (width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, failed_ ? 0 : framebuffer_);
    return !failed_;
  }
  Release();
  // Stored before the outcome is known, so a failing size is tried and logged once, not on every
  // frame.
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glGenRenderbuffers(1, &stencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, stencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil_);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  failed_ = status != GL_FRAMEBUFFER_COMPLETE;
  if (failed_) {
    LogWarning("no offscreen frame at " + std::to_string(width) + " x " + std::to_string(height) +
               " (framebuffer status " + std::to_string(status) + "): every frame is drawn whole");
    Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  return false;  // new storage holds nothing yet
}

void FrameTarget::CopyToWindow(int width, int height) {
  if (failed_ || !framebuffer_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor test would cut the blit too; Renderer::Submit turns it off before returning.
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
