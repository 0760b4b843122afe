/*
 * Turns two GLSL sources into a linked program held by a move-only owner. Each stage is compiled
 * on its own, then both are attached and linked, and the program's id reaches the result only
 * after the link succeeded. Zero stands for failure or emptiness throughout, so every early return
 * hands back an object whose destructor deletes nothing.
 */
#include "platform/gl/shader_program.h"

#include <utility>

#include "engine/log.h"

namespace eng {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  if (length <= 0) return "(no message)";
  // GL counts the terminating null in this length, so the loop below strips it along with trailing
  // newlines.
  std::string text(static_cast<size_t>(length), '\0');
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
  return text;
}

GLuint Compile(GLenum stage, const char* source, const std::string& name) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    LogError("shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
             ") does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  // Without this check a self-move would delete the program and then keep its dead id.
  if (this != &other) {
    if (id_ != 0) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

ShaderProgram ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                                   const std::string& name) {
  ShaderProgram result;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name);
  // A failed vertex stage skips the fragment stage, so one error is logged and only the vertex
  // shader can need deleting below.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, name) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    return result;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks an attached shader for deletion; it goes when the program does, on the failure
  // path too.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    LogError("shader '" + name + "' does not link: " + InfoLog(program, true));
    glDeleteProgram(program);
    return result;
  }
  result.id_ = program;
  return result;
}

}  // namespace eng
