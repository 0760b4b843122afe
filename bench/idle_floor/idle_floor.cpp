// The floor of an idle window: an SDL window with a GL ES 3 context, like the game's, cleared
// and presented once, then a loop that blocks on events until the window closes. Its CPU over
// a quiet period is what "doing nothing" costs here; scripts/idle-cpu.sh measures the game's
// window at rest against it, and scripts/bench-ratios.sh its peak resident memory.
//
//   creasely_idle_floor          # clear and present only
//   creasely_idle_floor --draw   # also one textured, blended quad drawn with the game's sprite
//                                # program, as the game draws a sprite: what the GL driver itself
//                                # costs (compiler, program, draw-time state) before any game
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/gl/sprite_shader_source.h"

namespace {

GLuint CompileStage(GLenum stage, const char* source) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// One quad over the middle of the window with a 2 x 2 RGBA picture, blended as the game's
// world sprites are. False when the program does not build.
bool DrawOneSprite() {
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, eng::kSpriteVertexShader);
  const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, eng::kSpriteFragmentShader);
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) return false;
  glUseProgram(program);
  const float halfSize[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(program, "u_matrix"), 1, GL_FALSE, halfSize);
  glUniform1f(glGetUniformLocation(program, "u_alphaCutoff"), -1.0f);
  glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

  struct Vertex {
    float position[3];
    float uv[2];
    uint8_t color[4];
  };
  const Vertex quad[4] = {{{-1, -1, 0}, {0, 1}, {255, 255, 255, 255}},
                          {{1, -1, 0}, {1, 1}, {255, 255, 255, 255}},
                          {{1, 1, 0}, {1, 0}, {255, 255, 255, 255}},
                          {{-1, 1, 0}, {0, 0}, {255, 255, 255, 255}}};
  const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
  GLuint vertexArray = 0, buffers[2] = {0, 0};
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  glGenBuffers(2, buffers);
  glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));

  const uint8_t pixels[16] = {200, 60, 60, 255, 60, 200, 60, 255, 60, 60, 200, 255, 200, 200, 60, 255};
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
  const bool draw = argc > 1 && std::strcmp(argv[1], "--draw") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("idle floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540,
                                        960, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return 1;
  glClearColor(0.93f, 0.91f, 0.87f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (draw && !DrawOneSprite()) {
    std::fprintf(stderr, "idle floor: the sprite program does not build or draw\n");
    return 1;
  }
  SDL_GL_SwapWindow(window);
  SDL_Event event;
  while (SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) break;
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
