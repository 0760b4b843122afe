/*
 * Rebuilds the sheet from the model on each draw instead of updating objects in place: old
 * children are destroyed, then each part, the guide picture and a hidden stroke line are created
 * anew. Faces and lines live in world space under the sheet, while order numbers live on the
 * canvas, placed through the camera as it stands at that moment. So the camera is framed first,
 * and a moved centre means the sheet has to be drawn again.
 */
#include "editor/editor_sheet_view.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/ui_kit.h"
#include "editor/level_editor.h"
#include "engine/game_object.h"
#include "engine/sprite.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace editor {
namespace {

constexpr glm::vec2 kSheetReach{5.6f, 7.2f};  // world units the sheet needs, with a margin
constexpr glm::vec4 kBaseColour{0.97f, 0.95f, 0.90f, 1.0f};
constexpr glm::vec4 kFlapColour{1.0f, 0.86f, 0.74f, 1.0f};
constexpr glm::vec4 kEdgeColour{0.36f, 0.37f, 0.45f, 1.0f};

// Loops over a copy of the child list, so the loop stays valid even if destroying a child alters
// the parent's own list.
void DestroyChildren(eng::World& world, eng::GameObject& parent) {
  for (eng::GameObject* child : std::vector<eng::GameObject*>(parent.children())) world.Destroy(*child);
}

// Part `i`'s face and outline; a flap's also its fold line and its place in the order.
void DrawPart(eng::World& w, eng::GameObject& sheet, eng::GameObject& labels, const eng::Canvas& canvas,
              const EditorPart& part, size_t i) {
  std::vector<glm::vec2> outline;
  for (const glm::dvec2& p : part.rest) outline.emplace_back(p);
  eng::GameObject& face = w.CreateObject("Editor Part " + std::to_string(i), &sheet);
  auto& renderer = face.AddComponent<eng::SpriteRenderer>();
  renderer.sprite = eng::MakePolygonSprite("", outline, {-3.0f, -4.0f, 3.0f, 4.0f});
  renderer.color = i == 0 ? kBaseColour : kFlapColour;
  renderer.SetSortingLayer("Paper");
  eng::GameObject& edge = w.CreateObject("Editor Edge " + std::to_string(i), &sheet);
  auto& line = edge.AddComponent<eng::LineRenderer>();
  for (const glm::vec2& p : outline) line.positions.emplace_back(p, 0.0f);
  // Repeats the first corner to close the outline, so a part needs at least one point.
  line.positions.emplace_back(outline.front(), 0.0f);
  line.width = 0.03f;
  line.color = kEdgeColour;
  // Part 0 is the base: it has no fold line and no number.
  if (i == 0) return;
  // The fold line, and the flap's place in the order at its middle.
  eng::GameObject& fold = w.CreateObject("Editor Fold " + std::to_string(i), &sheet);
  auto& foldLine = fold.AddComponent<eng::LineRenderer>();
  foldLine.positions = {glm::vec3(glm::vec2(part.hinge.from), 0.0f),
                        glm::vec3(glm::vec2(part.hinge.to), 0.0f)};
  foldLine.width = 0.06f;
  foldLine.color = ui::kAccent;
  foldLine.sortingOrder = 1;
  // The mean of the corners, not the centre of area: (0,0), (2,0), (2,1), (0,1) give (1, 0.5).
  glm::dvec2 middle{0.0};
  for (const glm::dvec2& p : part.rest) middle += p;
  middle /= static_cast<double>(part.rest.size());
  const glm::vec2 at = w.ui().ScreenToCanvas(canvas, w.camera().WorldToScreen(glm::vec2(middle)));
  eng::GameObject& label = ui::Child(labels, "Editor Order " + std::to_string(i));
  ui::Place(label, {0.0f, 0.0f}, at, {120.0f, 90.0f});
  ui::AddText(label, std::to_string(part.order), 64.0f, ui::kInk);
}

// The picture at the middle of the base, as a guide to where it will lie.
void DrawGuidePicture(eng::World& w, eng::GameObject& sheet, const level_tools::Polygon& base,
                      const std::string& texture) {
  const glm::vec2 lo = glm::vec2(level_tools::BoxMin(base)), hi = glm::vec2(level_tools::BoxMax(base));
  eng::GameObject& picture = w.CreateObject("Editor Guide Picture", &sheet);
  // Four fifths of the shorter side of the base's bounding box: a 4 by 5 base gets a 3.2 square.
  const float side = std::min(hi.x - lo.x, hi.y - lo.y) * 0.8f;
  picture.transform().SetLocalPosition({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, 0.0f});
  auto& renderer = picture.AddComponent<eng::SpriteRenderer>();
  renderer.sprite = eng::MakeRectSprite(texture, {side, side});
  renderer.color = {1.0f, 1.0f, 1.0f, 0.55f};
  renderer.SetSortingLayer("Image");
}

}  // namespace

eng::GameObject& DrawSheet(eng::World& world, eng::GameObject& sheet, eng::GameObject& labels,
                           const eng::Canvas& canvas, const LevelEditor& model,
                           const ui::Textures* textures) {
  // This also destroys the stroke line returned by the previous call, so the caller must keep the
  // new one.
  DestroyChildren(world, sheet);
  DestroyChildren(world, labels);
  const std::vector<EditorPart>& parts = model.Parts();
  for (size_t i = 0; i < parts.size(); ++i) DrawPart(world, sheet, labels, canvas, parts[i], i);
  if (!parts.empty() && !model.Picture().empty() && textures) {
    const std::string texture = textures->Have("pictures/" + model.Picture() + ".png");
    if (!texture.empty()) DrawGuidePicture(world, sheet, parts[0].rest, texture);
  }
  eng::GameObject& preview = world.CreateObject("Editor Stroke", &sheet);
  auto& stroke = preview.AddComponent<eng::LineRenderer>();
  stroke.width = 0.05f;
  stroke.color = ui::kAccent;
  stroke.sortingLayer = 5;
  preview.SetActive(false);
  return preview;
}

bool FrameSheetCamera(eng::World& world, const eng::Canvas& canvas, float topBar, float bottomBar) {
  eng::Camera& camera = world.camera();
  const float scale = world.ui().ScaleFactor(canvas);
  const glm::vec2 size = world.ui().CanvasSize(canvas);
  // In pixels. The floor of 1 keeps the division below from meeting zero or a negative height when
  // the bars cover the canvas.
  const glm::vec2 free{size.x * scale, std::max(1.0f, (size.y - topBar - bottomBar) * scale)};
  // The larger ratio wins, so both directions fit. With 1080 by 780 pixels free, height decides:
  // 7.2 / 780 is about 0.0092, against 0.0052 for width.
  const float unitsPerPixel = std::max(kSheetReach.x / free.x, kSheetReach.y / free.y);
  if (std::fabs(camera.UnitsPerPixel() - unitsPerPixel) > 1e-7f) camera.SetUnitsPerPixel(unitsPerPixel);
  // World 0 at the middle of the free area.
  const float lift = (bottomBar - topBar) * 0.5f * scale * unitsPerPixel;
  // The camera moves opposite to the way the sheet should shift. Bars of 560 and 580 at scale 1
  // put the free middle 10 pixels above the screen's, so the centre drops by 10 pixels' worth of
  // world units.
  const glm::vec2 centre{0.0f, -lift};
  // Exact comparison is enough: unchanged inputs give the same floats, so a still screen causes no
  // redraw.
  if (camera.center == centre) return false;
  camera.center = centre;
  return true;
}

}  // namespace editor
