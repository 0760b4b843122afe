// The GLSL ES 3.00 sources of the one program every sprite, text and UI rect is drawn with:
// positions through `u_matrix`, the texture times the vertex colour, and pixels at or below
// `u_alphaCutoff` discarded (a mask's soft edges). The renderer builds it; the floor window of
// the memory benchmark (bench/idle_floor) draws one quad with it, as the driver's own cost of
// drawing anything.
#pragma once

namespace eng {

inline constexpr const char* kSpriteVertexShader = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

inline constexpr const char* kSpriteFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaCutoff;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_color;
  if (c.a <= u_alphaCutoff) discard;
  o_color = c;
}
)";

}  // namespace eng
