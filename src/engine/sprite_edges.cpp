#include "engine/sprite_edges.h"

#include <algorithm>
#include <optional>

#include "engine/sprite.h"

namespace eng {
namespace {

// An end cap as seen on the screen: the points p with dot(p - at, keep) >= 0 are kept.
struct Cap {
  glm::vec2 at, keep;
  // Where the line through `point` along `dir` crosses the cap's boundary, as a distance from
  // `point`.
  float Along(glm::vec2 point, glm::vec2 dir) const {
    return glm::dot(at - point, keep) / glm::dot(dir, keep);
  }
};

// The cap under `model`, or none when it is unset or does not face along the line's run (a
// start cap keeps what lies ahead along `dir`, an end cap what lies behind).
std::optional<Cap> SeenCap(const EdgeCap& cap, const glm::mat4& model, glm::vec2 dir, bool start) {
  if (cap.keep == glm::vec2(0.0f)) return std::nullopt;
  const glm::vec2 at(model * glm::vec4(cap.at, 0.0f, 1.0f));
  const glm::vec2 boundary(model * glm::vec4(-cap.keep.y, cap.keep.x, 0.0f, 0.0f));
  const glm::vec2 kept(model * glm::vec4(cap.keep, 0.0f, 0.0f));
  glm::vec2 keep{-boundary.y, boundary.x};
  const float size = glm::length(keep);
  if (!(size > 0.0f)) return std::nullopt;
  keep /= size;
  if (glm::dot(keep, kept) < 0.0f) keep = -keep;
  // A cap nearly along the line would move its end without bound: such an end stays square.
  const float facing = glm::dot(dir, keep);
  if (start ? facing < 0.01f : facing > -0.01f) return std::nullopt;
  return Cap{at, keep};
}

}  // namespace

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
    // Each long side of the strip (an offset from the outer side towards `in`) runs between the
    // ends' caps: along it, t is the distance from lineA towards lineB.
    const glm::vec2 run = glm::vec2(lineB - lineA);
    const float runLength = glm::length(run);
    if (!(runLength > 0.0f)) continue;
    const glm::vec2 dir = run / runLength;
    const std::optional<Cap> from = SeenCap(edge.capFrom, model, dir, true),
                             to = SeenCap(edge.capTo, model, dir, false);
    auto at = [&](float offset, bool end) {
      const glm::vec2 side = glm::vec2(lineA) + in * offset;
      float t0 = from ? from->Along(side, dir) : 0.0f;
      float t1 = to ? to->Along(side, dir) : runLength;
      if (t0 > t1) t0 = t1 = 0.5f * (t0 + t1);  // the caps cross before this side: it ends in a point
      const float t = end ? t1 : t0;
      return lineA + (lineB - lineA) * (t / runLength) + glm::vec3(in * offset, 0.0f);
    };
    const float inner = width + feather;
    out.push_back({{at(0.0f, false), at(0.0f, true), at(width, true), at(width, false)},
                   {at(-room, false), at(-room, true), at(inner, true), at(inner, false)},
                   {at(-rim, false), at(-rim, true), at(inner, true), at(inner, false)},
                   edge.uv,
                   kPaperLineShade});
  }
}

}  // namespace eng
