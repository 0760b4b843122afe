/*
 * Builds render lists for the engine from a level, a camera and, for the paper, a fold order the
 * caller supplies. PaperRenderList replays the folds in PuzzleState for the stacking and in one
 * Motion per part for the pose, then emits a sprite per part and sorts them. ImageRenderList emits
 * the picture alone. Both start from Empty, which sets the view and background.
 */
#include "level_render_list.h"

#include <algorithm>

#include "fold/fold_rules.h"
#include "level/level_builder.h"
#include "level_model.h"
#include "polygon_math.h"

namespace level_tools {
namespace {

eng::RenderList Empty(const eng::Camera& camera, glm::vec4 background) {
  eng::RenderList list;
  list.viewProjection = camera.ViewProjection();
  list.clearColor = background;
  list.screenWidth = camera.screenWidth;
  list.screenHeight = camera.screenHeight;
  return list;
}

// The plane motion as the 3D pose a turn ends in: a reflection is a half turn about the line,
// which also turns z over.
glm::mat4 Pose(const Motion& m) {
  glm::mat4 out(1.0f);
  out[0][0] = static_cast<float>(m.linear[0][0]);
  out[0][1] = static_cast<float>(m.linear[0][1]);
  out[1][0] = static_cast<float>(m.linear[1][0]);
  out[1][1] = static_cast<float>(m.linear[1][1]);
  // Reflecting over the y axis gives diag(-1, 1) in the plane; with z turned over as well the
  // matrix is diag(-1, 1, -1), a half turn about y with determinant +1 rather than a mirror image.
  out[2][2] = m.IsMirror() ? -1.0f : 1.0f;
  out[3][0] = static_cast<float>(m.offset.x);
  out[3][1] = static_cast<float>(m.offset.y);
  return out;
}

}  // namespace

eng::RenderList PaperRenderList(const levels::LevelFile& level, const std::vector<int>& groupOrder, int folds,
                                const eng::Camera& camera, glm::vec4 background) {
  eng::RenderList list = Empty(camera, background);
  const fold_rules::LevelDef def = MakeLevelDef(level);
  fold_rules::PuzzleState state(def);
  std::vector<Motion> motions(level.parts.size());
  const size_t count =
      folds < 0 ? groupOrder.size() : std::min(groupOrder.size(), static_cast<size_t>(folds));
  for (size_t k = 0; k < count; ++k) {
    const int g = groupOrder[k];
    state.Fold(g);
    const levels::LineDef& line = level.lines[static_cast<size_t>(level.groups[static_cast<size_t>(g)].line)];
    const Motion flip = ReflectionOver({glm::dvec2(line.from), glm::dvec2(line.to)});
    for (int p : level.groups[static_cast<size_t>(g)].parts)
      motions[static_cast<size_t>(p)] = motions[static_cast<size_t>(p)].Then(flip);
  }
  for (size_t p = 0; p < level.parts.size(); ++p) {
    const levels::PartDef& part = level.parts[p];
    const glm::vec2 centre = levels::PolygonCenter(part.polygon);
    std::vector<glm::vec2> outline;
    for (const glm::vec2& v : part.polygon) outline.push_back(v - centre);
    const bool faceUp = motions[p].IsMirror();
    eng::WorldDraw d;
    d.sprite = levels::MakeFaceSprite(faceUp ? part.front : part.back, outline, centre, part.id);
    // The sprite outline is relative to the part's centre, so vertices are moved back onto the
    // sheet before the folds apply. With the centre at (2,0) and a fold over the y axis, local
    // (0.5,0) goes to (2.5,0) and then to (-2.5,0).
    Motion atCentre;
    atCentre.offset = glm::dvec2(centre);
    d.model = Pose(atCentre.Then(motions[p]));
    d.sort = {2, state.orders()[p]};  // layer "Paper"
    d.sequence = list.world.size();
    list.world.push_back(d);
  }
  // The renderer draws in list order: back to front, as the world's own list is sorted.
  std::stable_sort(list.world.begin(), list.world.end(),
                   [](const eng::WorldDraw& a, const eng::WorldDraw& b) {
                     // Equal sort keys fall back on sequence, which is the part's index in the
                     // level.
                     return a.sort == b.sort ? a.sequence < b.sequence : a.sort < b.sort;
                   });
  return list;
}

eng::RenderList ImageRenderList(const levels::LevelFile& level, const eng::Camera& camera,
                                glm::vec4 background) {
  eng::RenderList list = Empty(camera, background);
  const levels::PictureDef& picture = level.picture;
  const glm::vec2 h = picture.size * 0.5f;
  eng::WorldDraw d;
  // The corners run counter-clockwise around the origin; the pose below moves them to the
  // picture's position.
  d.sprite = levels::MakeFaceSprite(picture.face, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}},
                                    picture.position, "picture");
  Motion at;
  at.offset = glm::dvec2(picture.position);
  d.model = Pose(at);
  list.world.push_back(d);
  return list;
}

}  // namespace level_tools
