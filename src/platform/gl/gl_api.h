// The one include of the OpenGL ES 3.0 API for the shared renderer. Desktop links the system's
// GLES 3 library (functions declared through GL_GLEXT_PROTOTYPES, no loader needed); the web
// build gets the same header from emscripten, where it maps onto WebGL 2. Code behind this
// header uses only what GLES 3.0 offers, so both builds draw the same way.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GLES3/gl3.h>
