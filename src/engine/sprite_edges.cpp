#include "engine/sprite_edges.h"

#include <algorithm>

#include "engine/sprite.h"

namespace eng {

void BuildEdgeQuads(const Sprite& sprite, const glm::mat4& model, float unitsPerPixel, std::vector<EdgeQuad>& out) {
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
    // The line's own width as seen: its half-width vector in world space, across the screen line.
    const glm::vec2 local = edge.to - edge.from;
    const float localLength = glm::length(local);
    if (localLength <= 0.0f) continue;
    const glm::vec2 across = glm::vec2(-local.y, local.x) / localLength * (0.5f * edge.width);
    const float ownHalf = std::abs(glm::dot(glm::vec2(model * glm::vec4(across, 0.0f, 0.0f)), n));
    const float half = std::max(ownHalf, 0.5f * kMinEdgePixels * unitsPerPixel);
    // A widened line reaches as far past its ends as it grew, so two edges meeting at a corner
    // still close it.
    const glm::vec3 grow(d * (half - ownHalf), 0.0f);
    const glm::vec3 from = a - grow, to = b + grow;
    const glm::vec3 core(n * half, 0.0f);
    const glm::vec3 outer(n * (half + kEdgeFeatherPixels * unitsPerPixel), 0.0f);
    out.push_back({{from + core, to + core, to - core, from - core}, {from + outer, to + outer, to - outer, from - outer}, edge.uv});
  }
}

}  // namespace eng
