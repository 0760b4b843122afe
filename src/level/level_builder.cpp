#include "level/level_builder.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/game_object.h"
#include "engine/hit_area.h"
#include "engine/world.h"
#include "fold/fold_group.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "fold/rotation_axis.h"

namespace levels {
namespace {

// The dashed line: long enough to cross any paper the camera shows; the parts' masks cut it to
// the paper.
constexpr float kDashedLineLength = 12.0f;
constexpr float kDashLength = 0.16f;
constexpr float kDashGap = 0.1f;
constexpr float kDashThickness = 0.035f;
constexpr glm::vec4 kDashColor{0.25f, 0.25f, 0.28f, 0.9f};

eng::SpritePtr MakeDashesSprite() {
  auto sprite = std::make_shared<eng::Sprite>();
  sprite->name = "DashedLine";
  // Each dash is an edge: never thinner than the screen can show, whatever the level's scale.
  for (float x = -kDashedLineLength * 0.5f; x + kDashLength <= kDashedLineLength * 0.5f;
       x += kDashLength + kDashGap) {
    sprite->edges.push_back({{x, 0.0f}, {x + kDashLength, 0.0f}, kDashThickness, {0.5f, 0.5f}});
  }
  return sprite;
}

// A fixed piece drawn in the colour of the texture's top-left swatch, thin and long, is a line of
// the paper's edge: it is drawn as an edge too (sprite_edges.h), so it never thins out of sight.
constexpr float kSwatchCorner = 0.03f;  // texture coordinates of the swatch corner, both axes
constexpr float kMaxEdgeWidth = 0.05f;  // world units: wider fixed pieces are areas, not lines

std::optional<eng::SpriteEdge> EdgeOfPiece(const std::vector<glm::vec2>& polygon, glm::vec2 at) {
  if (at.x > kSwatchCorner || at.y > kSwatchCorner || polygon.size() < 3) return std::nullopt;
  glm::vec2 d{0.0f};
  float longest = 0.0f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2 side = polygon[(i + 1) % polygon.size()] - polygon[i];
    if (glm::length(side) > longest) {
      longest = glm::length(side);
      d = side / longest;
    }
  }
  if (longest <= 0.0f) return std::nullopt;
  const glm::vec2 n{-d.y, d.x};
  float t0 = 1e30f, t1 = -1e30f, s0 = 1e30f, s1 = -1e30f;
  for (const glm::vec2& p : polygon) {
    t0 = std::min(t0, glm::dot(p, d));
    t1 = std::max(t1, glm::dot(p, d));
    s0 = std::min(s0, glm::dot(p, n));
    s1 = std::max(s1, glm::dot(p, n));
  }
  const float width = s1 - s0;
  if (width > kMaxEdgeWidth || t1 - t0 < 2.0f * width) return std::nullopt;
  // The line as far as it runs inside the piece on both its sides and in its middle: a piece's
  // end may be cut on a slant, and the line must not reach past it.
  const float mid = 0.5f * (s0 + s1);
  float from = t0, to = t1;
  const float inset = 0.01f * width;
  for (const float across : {s0 + inset, mid, s1 - inset}) {
    for (size_t i = 0; i < polygon.size(); ++i) {
      const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
      const float sa = glm::dot(a, n) - across, sb = glm::dot(b, n) - across;
      if ((sa < 0.0f) == (sb < 0.0f) || sa == sb) continue;
      const float t = glm::dot(a + (b - a) * (sa / (sa - sb)), d);
      // The piece is convex: each line across it meets its outline twice, once at each end.
      if (t < 0.5f * (t0 + t1)) {
        from = std::max(from, t);
      } else {
        to = std::min(to, t);
      }
    }
  }
  if (to - from < width) return std::nullopt;
  const glm::vec2 middle = n * mid;
  return eng::SpriteEdge{d * from + middle, d * to + middle, width, at};
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t =
      glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

// An edge line widens into its paper, never out of `outline`: towards the outline's middle, its
// feather reaching no further out than the outline (at most its own width).
void KeepInside(eng::SpriteEdge& edge, const std::vector<glm::vec2>& outline) {
  if (outline.empty()) return;
  glm::vec2 centre{0.0f};
  for (const glm::vec2& p : outline) centre += p;
  centre /= static_cast<float>(outline.size());
  const glm::vec2 along = glm::normalize(edge.to - edge.from);
  glm::vec2 inward{-along.y, along.x};
  const glm::vec2 middle = 0.5f * (edge.from + edge.to);
  if (glm::dot(centre - middle, inward) < 0.0f) inward = -inward;
  const glm::vec2 outerMiddle = middle - inward * (0.5f * edge.width);
  float room = edge.width;
  for (size_t i = 0; i < outline.size(); ++i) {
    room = std::min(room, DistanceToSegment(outerMiddle, outline[i], outline[(i + 1) % outline.size()]));
  }
  edge.inward = inward;
  edge.outerRoom = room;
}

// The side of the convex `outline` a one-sided line runs along (its outer side on the side, the
// two parallel), or -1.
int SideOfLine(const eng::SpriteEdge& edge, const std::vector<glm::vec2>& outline) {
  const glm::vec2 along = glm::normalize(edge.to - edge.from);
  const glm::vec2 outerMiddle = 0.5f * (edge.from + edge.to) - edge.inward * (0.5f * edge.width);
  int best = -1;
  float nearest = edge.width + edge.outerRoom + 1e-4f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    if (glm::length(b - a) <= 0.0f) continue;
    const glm::vec2 side = glm::normalize(b - a);
    if (std::abs(side.x * along.y - side.y * along.x) > 0.05f) continue;
    const float distance = DistanceToSegment(outerMiddle, a, b);
    if (distance <= nearest) {
      nearest = distance;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Caps the ends of a face's one-sided lines in the corners of its convex outline. Where the next
// side carries a line too, the two meet on the corner's bisector (each keeps the points nearer
// its own side), as a frame's mitred corner; else a line runs on up to the next side. A widened
// line then never reaches past its paper, which at a sharp corner it otherwise would.
void CapLineEnds(std::vector<eng::SpriteEdge>& edges, const std::vector<glm::vec2>& outline) {
  const size_t n = outline.size();
  if (n < 3) return;
  float area = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
    area += a.x * b.y - a.y * b.x;
  }
  if (area == 0.0f) return;
  auto inwardOf = [&](size_t i) {
    const glm::vec2 d = glm::normalize(outline[(i + 1) % n] - outline[i]);
    return (area > 0.0f ? 1.0f : -1.0f) * glm::vec2(-d.y, d.x);
  };
  std::vector<int> sides(edges.size(), -1);
  std::vector<bool> lined(n, false);
  for (size_t e = 0; e < edges.size(); ++e) {
    if (edges[e].inward == glm::vec2(0.0f)) continue;
    sides[e] = SideOfLine(edges[e], outline);
    if (sides[e] >= 0) lined[static_cast<size_t>(sides[e])] = true;
  }
  for (size_t e = 0; e < edges.size(); ++e) {
    if (sides[e] < 0) continue;
    eng::SpriteEdge& edge = edges[e];
    const size_t side = static_cast<size_t>(sides[e]);
    const glm::vec2 along = glm::normalize(edge.to - edge.from);
    const glm::vec2 own = inwardOf(side);
    // The side's two corners, and the side beyond each.
    const size_t before = (side + n - 1) % n, after = (side + 1) % n;
    const glm::vec2 first = outline[side], second = outline[after];
    const bool firstAtFrom = glm::dot(second - first, along) > 0.0f;
    auto capAt = [&](glm::vec2 corner, size_t next, glm::vec2 end) {
      const glm::vec2 other = inwardOf(next);
      // Only an end that reaches its corner: a line that stops short of it keeps its own end.
      const float reach = std::abs(glm::dot(end - corner, other));
      if (reach > 2.0f * edge.width + edge.outerRoom + 1e-4f) return eng::EdgeCap{};
      const glm::vec2 keep = lined[next] ? other - own : other;
      if (glm::length(keep) < 1e-4f) return eng::EdgeCap{};
      return eng::EdgeCap{corner, keep};
    };
    edge.capFrom = firstAtFrom ? capAt(first, before, edge.from) : capAt(second, after, edge.from);
    edge.capTo = firstAtFrom ? capAt(second, after, edge.to) : capAt(first, before, edge.to);
  }
}

std::vector<glm::vec2> Offset(const std::vector<glm::vec2>& points, glm::vec2 by) {
  std::vector<glm::vec2> out;
  out.reserve(points.size());
  for (const glm::vec2& p : points) out.push_back(p - by);
  return out;
}

}  // namespace

std::string PartObjectName(const std::string& id) {
  return "Part " + id;
}
std::string LineObjectName(const std::string& id) {
  return "Line " + id;
}
std::string GroupObjectName(const std::string& id) {
  return "Group " + id;
}

std::string ColorTextureName(glm::vec4 color) {
  auto channel = [](float v) {
    const float clamped = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<unsigned>(clamped * 255.0f + 0.5f);
  };
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", channel(color.r), channel(color.g), channel(color.b),
                channel(color.a));
  return text;
}

eng::SpritePtr MakeFaceSprite(const Face& face, const std::vector<glm::vec2>& localOutline, glm::vec2 origin,
                              std::string name) {
  if (!face.texture.empty() &&
      (!face.pieces.empty() || face.mapLinear != glm::mat2(1.0f) || face.mapOffset != glm::vec2(0.0f))) {
    // Texture coordinates follow the face's map, vertex by vertex: the map is affine, so the
    // mesh's linear interpolation shows exactly the mapped texture, and two faces that map the
    // same points of one texture meet without a seam.
    auto sprite = std::make_shared<eng::Sprite>();
    sprite->texture = face.texture;
    sprite->name = std::move(name);
    const glm::vec2 lo{face.uvRect.x, face.uvRect.y};
    const glm::vec2 span{face.uvRect.z - face.uvRect.x, face.uvRect.w - face.uvRect.y};
    auto append = [&](const std::vector<glm::vec2>& local, const FacePiece* piece) {
      const eng::SpritePtr mesh = eng::MakePolygonSprite(face.texture, local, {-1.0f, -1.0f, 1.0f, 1.0f});
      if (sprite->vertices.size() + mesh->vertices.size() > 65535) return;
      const auto base = static_cast<uint16_t>(sprite->vertices.size());
      for (const glm::vec2& v : mesh->vertices) {
        sprite->vertices.push_back(v);
        if (piece && piece->fixed) {
          sprite->uvs.push_back(piece->at);
        } else {
          const glm::vec2 uv = (face.Map(v + origin) - lo) / span;
          sprite->uvs.push_back({uv.x, 1.0f - uv.y});
        }
      }
      for (uint16_t t : mesh->triangles) sprite->triangles.push_back(static_cast<uint16_t>(base + t));
    };
    if (face.pieces.empty()) append(localOutline, nullptr);
    for (const FacePiece& piece : face.pieces) {
      const std::vector<glm::vec2> local = Offset(piece.polygon, origin);
      // An edge line is drawn as an edge only: as a mesh it would break up when thin.
      if (std::optional<eng::SpriteEdge> edge = piece.fixed ? EdgeOfPiece(local, piece.at) : std::nullopt) {
        KeepInside(*edge, localOutline);
        sprite->edges.push_back(*edge);
      } else {
        append(local, &piece);
      }
    }
    CapLineEnds(sprite->edges, localOutline);
    return sprite;
  }
  if (face.texture.empty()) {
    // A plain colour: the texture coordinates do not matter; map the outline's own box.
    return eng::MakePolygonSprite(ColorTextureName(face.color), localOutline, {-1.0f, -1.0f, 1.0f, 1.0f},
                                  std::move(name));
  }
  const glm::vec4 localRect{face.uvRect.x - origin.x, face.uvRect.y - origin.y, face.uvRect.z - origin.x,
                            face.uvRect.w - origin.y};
  return eng::MakePolygonSprite(face.texture, localOutline, localRect, std::move(name));
}

eng::GameObject& BuildDashedLineTemplate(eng::World& world) {
  eng::GameObject& dash = world.CreateTemplate("DashedLineAnimated");
  auto& rend = dash.AddComponent<eng::SpriteRenderer>();
  rend.sprite = MakeDashesSprite();
  rend.color = kDashColor;
  rend.maskInteraction = eng::MaskInteraction::VisibleInside;
  rend.SetSortingLayer(kLineLayer);
  rend.SetSortingOrder(0);
  return dash;
}

eng::GameObject& BuildLevelTemplate(eng::World& world, const LevelFile& level,
                                    const std::string& templateName, eng::GameObject& dashedLineTemplate) {
  eng::GameObject& root = world.CreateTemplate(templateName);
  eng::GameObject& paper = world.CreateObject(kPaperObjectName, &root);
  eng::GameObject& controllerObject = world.CreateObject(kControllerObjectName, &paper);
  GameController& controller = controllerObject.AddComponent<GameController>();

  std::vector<Part*> parts;
  for (const PartDef& def : level.parts) {
    eng::GameObject& object = world.CreateObject(PartObjectName(def.id), &paper);
    const glm::vec2 centre = PolygonCenter(def.polygon);
    object.transform().SetLocalPosition({centre.x, centre.y, 0.0f});
    const std::vector<glm::vec2> outline = Offset(def.polygon, centre);

    auto& rend = object.AddComponent<eng::SpriteRenderer>();
    eng::SpritePtr back = MakeFaceSprite(def.back, outline, centre, def.id + " back");
    rend.sprite = back;
    rend.SetSortingLayer(kPartsLayer);
    rend.SetSortingOrder(def.order);
    object.AddComponent<eng::PolygonHitArea>().points = outline;

    Part& part = object.AddComponent<Part>();
    part.back = back;
    part.front = MakeFaceSprite(def.front, outline, centre, def.id + " front");
    part.gameController = controller;
    parts.push_back(&part);
  }

  std::vector<RotationAxis*> axes;
  for (const LineDef& def : level.lines) {
    eng::GameObject& object = world.CreateObject(LineObjectName(def.id), &paper);
    auto& line = object.AddComponent<eng::LineRenderer>();
    line.positions = {{def.from.x, def.from.y, 0.0f}, {def.to.x, def.to.y, 0.0f}};
    line.sortingLayer = world.sortingLayers().IdOf(kLineLayer);
    // The points carry the line; the dashed copy is what the player sees.
    line.SetEnabled(false);
    RotationAxis& axis = object.AddComponent<RotationAxis>();
    axis.dashedLine = dashedLineTemplate;
    axes.push_back(&axis);
  }

  std::vector<FoldGroup*> groups;
  for (const GroupDef& def : level.groups) {
    eng::GameObject& object = world.CreateObject(GroupObjectName(def.id), &paper);
    groups.push_back(&object.AddComponent<FoldGroup>());
  }
  for (size_t g = 0; g < level.groups.size(); ++g) {
    const GroupDef& def = level.groups[g];
    FoldGroup& group = *groups[g];
    for (int p : def.parts) group.foldParts.emplace_back(parts[static_cast<size_t>(p)]);
    group.rAxis = axes[static_cast<size_t>(def.line)];
    for (int h : def.prev) group.prevFoldGroups.emplace_back(groups[static_cast<size_t>(h)]);
    for (int h : def.next) group.nextFoldGroups.emplace_back(groups[static_cast<size_t>(h)]);
    for (int p : def.overlap) group.overlapParts.emplace_back(parts[static_cast<size_t>(p)]);
  }

  for (Part* part : parts) controller.partList.emplace_back(part);
  for (FoldGroup* group : groups) controller.foldGroups.emplace_back(group);
  for (int p : level.win) controller.winCondition.emplace_back(parts[static_cast<size_t>(p)]);
  controller.centerPart = parts[static_cast<size_t>(level.center)]->gameObject();

  eng::GameObject& image = world.CreateObject(kImageObjectName, &root);
  const PictureDef& picture = level.picture;
  image.transform().SetLocalPosition({picture.position.x, picture.position.y, 0.0f});
  const glm::vec2 h = picture.size * 0.5f;
  auto& imageRend = image.AddComponent<eng::SpriteRenderer>();
  // With pieces (version 2) the picture is drawn as its pieces, e.g. the solved paper's outline.
  imageRend.sprite = MakeFaceSprite(picture.face, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}},
                                    picture.position, "picture");
  imageRend.SetSortingLayer(kImageLayer);
  imageRend.SetSortingOrder(picture.order);
  return root;
}

}  // namespace levels
