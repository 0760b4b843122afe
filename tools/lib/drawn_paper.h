// What a frame's render list draws of the paper, measured in screen pixels: the bounds of a
// sprite as drawn, and how much of each paper edge line the rasteriser really covers (a pixel is
// drawn where its centre lies inside a triangle; a line thinner than a pixel covers some pixel
// columns and misses others).
#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "engine/rect.h"
#include "engine/render_list.h"
#include "engine/sprite_edges.h"

namespace level_tools {

inline glm::vec2 ScreenOf(const eng::RenderList& list, glm::vec3 world) {
  const glm::vec4 clip = list.viewProjection * glm::vec4(world, 1.0f);
  return {(clip.x + 1.0f) * 0.5f * static_cast<float>(list.screenWidth),
          (1.0f - clip.y) * 0.5f * static_cast<float>(list.screenHeight)};
}

// The screen box of a sprite as drawn.
inline eng::Rect DrawnBounds(const eng::RenderList& list, const eng::WorldDraw& draw) {
  eng::Rect box{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (const glm::vec2& v : draw.sprite->vertices) {
    const glm::vec2 p = ScreenOf(list, glm::vec3(draw.model * glm::vec4(v, 0.0f, 1.0f)));
    box.min = glm::min(box.min, p);
    box.max = glm::max(box.max, p);
  }
  return box;
}

// The draw of `sprite` placed at `at` (copies of one object share its sprite).
inline const eng::WorldDraw* FindDraw(const eng::RenderList& list, const eng::Sprite* sprite, glm::vec3 at) {
  for (const eng::WorldDraw& d : list.world) {
    if (d.sprite.get() == sprite && glm::length(glm::vec3(d.model[3]) - at) < 1e-4f) return &d;
  }
  return nullptr;
}

struct ScreenTriangle {
  glm::vec2 a, b, c;
  bool Contains(glm::vec2 p) const {
    auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) {
      return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
  }
};

// The share of a line's length on which some pixel is drawn: pixel columns (a line more across
// than up) or rows along the line's core, `triangles` in screen pixels. The pixel at either end
// is left out: a slanted line's square end covers only a corner of it.
inline float DrawnShare(const std::vector<ScreenTriangle>& triangles, glm::vec2 from, glm::vec2 to) {
  if (triangles.empty()) return 0.0f;
  const bool across = std::abs(to.x - from.x) >= std::abs(to.y - from.y);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (const ScreenTriangle& t : triangles) {
    for (glm::vec2 p : {t.a, t.b, t.c}) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  const float a = (across ? std::min(from.x, to.x) : std::min(from.y, to.y)) + 1.0f;
  const float b = (across ? std::max(from.x, to.x) : std::max(from.y, to.y)) - 1.0f;
  int steps = 0, drawn = 0;
  for (float k = std::floor(a) + 0.5f; k < b; k += 1.0f) {
    if (k < a) continue;
    ++steps;
    // Only pixels near the line at this step can be on it.
    const glm::vec2 d = to - from;
    const float f = across ? (k - from.x) / d.x : (k - from.y) / d.y;
    const float centre = across ? from.y + d.y * f : from.x + d.x * f;
    constexpr float reach = 4.0f;  // pixels: more than a thin line's extent across a pixel column
    const float cross0 = std::floor(std::max(centre - reach, across ? lo.y : lo.x)) + 0.5f;
    const float cross1 = std::min(centre + reach, across ? hi.y : hi.x);
    bool hit = false;
    for (float m = cross0; m <= cross1 && !hit; m += 1.0f) {
      const glm::vec2 p = across ? glm::vec2(k, m) : glm::vec2(m, k);
      for (const ScreenTriangle& t : triangles) {
        if (t.Contains(p)) {
          hit = true;
          break;
        }
      }
    }
    drawn += hit ? 1 : 0;
  }
  return steps == 0 ? 1.0f : static_cast<float>(drawn) / static_cast<float>(steps);
}

// The drawn share of every edge line of a sprite as the renderer draws it (sprite_edges.h).
inline std::vector<float> EdgeDrawnShares(const eng::RenderList& list, const eng::WorldDraw& draw) {
  std::vector<float> shares;
  const float unitsPerPixel =
      2.0f / (list.viewProjection[0][0] * static_cast<float>(std::max(list.screenWidth, 1)));
  std::vector<eng::EdgeQuad> quads;
  eng::BuildEdgeQuads(*draw.sprite, draw.model, unitsPerPixel, quads);
  for (const eng::EdgeQuad& q : quads) {
    glm::vec2 s[4];
    for (int i = 0; i < 4; ++i) s[i] = ScreenOf(list, q.core[i]);
    // A line ending in a corner is cut on the slant there, and the next side's line fills the
    // rest of the corner: its share is measured where its whole width is drawn.
    const glm::vec2 middleFrom = (s[0] + s[3]) * 0.5f, middleTo = (s[1] + s[2]) * 0.5f;
    const float length = glm::length(middleTo - middleFrom);
    if (!(length > 0.0f)) {
      shares.push_back(1.0f);
      continue;
    }
    const glm::vec2 along = (middleTo - middleFrom) / length;
    auto at = [&](glm::vec2 p) { return glm::dot(p - middleFrom, along); };
    const float from = std::max(at(s[0]), at(s[3])), to = std::min(at(s[1]), at(s[2]));
    if (to - from < 2.0f) {  // the corners take the whole line
      shares.push_back(1.0f);
      continue;
    }
    shares.push_back(DrawnShare({{s[0], s[1], s[2]}, {s[0], s[2], s[3]}}, middleFrom + along * from,
                                middleFrom + along * to));
  }
  return shares;
}

}  // namespace level_tools
