/*
 * Makes a GLES 3 context current without any EGL surface and gives it a framebuffer built from
 * renderbuffers. Create checks the size, opens a display, makes the context and then the
 * framebuffer; when one of these fails it logs the reason and returns null. Once the context is
 * current an object owns it, so a later failure is cleaned up by the destructor.
 */
#include "platform/desktop/offscreen_gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

#include "engine/log.h"
#include "platform/gl/gl_api.h"

namespace eng {
namespace {

EGLDisplay OpenDisplay() {
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // A non-null pointer does not prove that the display supports the platform, so the returned
  // display and eglInitialize are checked too. A failure of either falls through to the default
  // display.
  if (getPlatformDisplay) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<OffscreenGlContext> OffscreenGlContext::Create(int width, int height) {
  if (width <= 0 || height <= 0) {
    LogError("offscreen GL: size " + std::to_string(width) + " x " + std::to_string(height) + " is empty");
    return nullptr;
  }
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY) {
    LogWarning("offscreen GL: no EGL display");
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The count stays 0 when nothing matches, and the context is then requested without a
  // configuration. That can work because no EGL surface is ever attached to it.
  eglChooseConfig(display, configAttributes, &config, 1, &count);
  // eglCreateContext makes a context for the API bound on this thread, so ES has to be bound
  // before it.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context =
      eglCreateContext(display, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    // The error is read before eglDestroyContext, which would replace it with its own result.
    LogWarning("offscreen GL: no GLES 3 context without a surface (EGL error " +
               std::to_string(eglGetError()) + ")");
    // No object owns the context yet, so it is destroyed by hand here.
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    return nullptr;
  }
  std::unique_ptr<OffscreenGlContext> gl(new OffscreenGlContext);
  gl->display_ = display;
  gl->context_ = context;
  gl->width_ = width;
  gl->height_ = height;
  glGenRenderbuffers(1, &gl->colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &gl->depthStencil_);
  glBindRenderbuffer(GL_RENDERBUFFER, gl->depthStencil_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &gl->framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, gl->framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->colour_);
  // One renderbuffer in a packed format serves as both depth and stencil.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl->depthStencil_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogWarning("offscreen GL: the framebuffer is incomplete");
    return nullptr;  // the destructor releases what was made
  }
  return gl;
}

OffscreenGlContext::~OffscreenGlContext() {
  if (!display_) return;
  EGLDisplay display = static_cast<EGLDisplay>(display_);
  // The deletes act on the current context, so they must come before it is released below. A name
  // still 0 was never generated.
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depthStencil_) glDeleteRenderbuffers(1, &depthStencil_);
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display, static_cast<EGLContext>(context_));
  // The display stays initialised: EGL shares it between contexts, and another may be alive.
}

void OffscreenGlContext::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace eng
