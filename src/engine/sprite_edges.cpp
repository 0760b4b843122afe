#include "engine/sprite_edges.h"

#include <algorithm>

#include "engine/sprite.h"

namespace eng {

void BuildEdgeQuads(const Sprite& sprite, const glm::mat4& model, float unitsPerPixel,
                    std::vector<EdgeQuad>& out) {
  if (!(unitsPerPixel > 0.0f)) return;
  for (const SpriteEdge& edge : sprite.edges) {
    const glm::vec3 a(model * glm::vec4(edge.from, 0.0f, 1.0f));
    const glm::vec3 b(model * glm::vec4(edge.to, 0.0f, 1.0f));
    // The camera looks along z: screen directions are world x and y.
    const glm::vec2 along2 = glm::vec2(b) - glm::vec2(a);
    const float length = glm::length(along2);
    if (length < unitsPerPixel) continue;
    const glm::vec2 d = along2 / length;
    const glm::vec2 n{-d.y, d.x};
    // The line's own width as seen: its width vector in world space, across the screen line.
    const glm::vec2 local = edge.to - edge.from;
    const float localLength = glm::length(local);
    if (localLength <= 0.0f) continue;
    const glm::vec2 localAcross = glm::vec2(-local.y, local.x) / localLength;
    auto seen = [&](glm::vec2 v) { return glm::dot(glm::vec2(model * glm::vec4(v, 0.0f, 0.0f)), n); };
    const float minWidth = kMinEdgePixels * unitsPerPixel;
    const float feather = kEdgeFeatherPixels * unitsPerPixel;
    if (edge.inward == glm::vec2(0.0f)) {
      const float ownHalf = std::abs(seen(localAcross * (0.5f * edge.width)));
      const float half = std::max(ownHalf, 0.5f * minWidth);
      // A widened line reaches as far past its ends as it grew, so two edges meeting at a
      // corner still close it.
      const glm::vec3 grow(d * (half - ownHalf), 0.0f);
      const glm::vec3 from = a - grow, to = b + grow;
      const glm::vec3 core(n * half, 0.0f);
      const glm::vec3 outer(n * (half + feather), 0.0f);
      out.push_back({{from + core, to + core, to - core, from - core},
                     {from + outer, to + outer, to - outer, from - outer},
                     edge.uv});
      continue;
    }
    // One-sided: the outer side stays, the line grows towards `inward` as seen on the screen.
    const float inwardSeen = seen(edge.inward);
    const glm::vec2 in = n * (inwardSeen < 0.0f ? -1.0f : 1.0f);
    const float own = std::abs(seen(localAcross * edge.width));
    const float width = std::max(own, minWidth);
    const glm::vec2 toOuter = -edge.inward * (0.5f * edge.width);
    const glm::vec3 outerA(model * glm::vec4(edge.from + toOuter, 0.0f, 1.0f));
    const glm::vec3 outerB(model * glm::vec4(edge.to + toOuter, 0.0f, 1.0f));
    // The rim of paper outside the line stays at least kMinRimPixels wide, so the paper's own
    // light edge shows on a dark background; a quarter of it carries the line's outer feather.
    const float rimSeen = std::abs(seen(edge.inward * edge.outerRoom));
    const float rim = std::max(rimSeen, kMinRimPixels * unitsPerPixel);
    const glm::vec3 shift(in * (rim - rimSeen), 0.0f);
    const glm::vec3 lineA = outerA + shift, lineB = outerB + shift;
    const float room = std::min(feather, 0.25f * rim);
    const glm::vec3 across(in * width, 0.0f), innerFeather(in * (width + feather), 0.0f),
        outerFeather(in * room, 0.0f);
    out.push_back({{lineA, lineB, lineB + across, lineA + across},
                   {lineA - outerFeather, lineB - outerFeather, lineB + innerFeather, lineA + innerFeather},
                   edge.uv});
  }
}

}  // namespace eng
