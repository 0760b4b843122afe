// A GLSL ES 3.00 program built from a vertex and a fragment source.
//
//   eng::ShaderProgram program = eng::ShaderProgram::Build(vertexSource, fragmentSource, "sprite");
//   if (!program.valid()) ...            // the compiler's message has been logged
//   glUseProgram(program.id());
//   glUniform1f(program.Uniform("u_alphaCutoff"), 0.5f);
//
// Attribute locations are fixed in the sources (layout(location = N)), so nothing is bound here.
// The program is deleted with the object; it must die while its context is current.
#pragma once

#include <string>

#include "platform/gl/gl_api.h"

namespace eng {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // Compiles and links; on failure logs the compiler's message with `name` and returns an
  // invalid program.
  static ShaderProgram Build(const char* vertexSource, const char* fragmentSource, const std::string& name);

  bool valid() const { return id_ != 0; }
  GLuint id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace eng
