#include "level_writer.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace level_tools {
namespace {

using Json = nlohmann::ordered_json;

double Round(double v) {
  const double r = std::round(v * 10000.0) / 10000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

Json Point(glm::dvec2 p) { return Json::array({Round(p.x), Round(p.y)}); }

Json Rect(glm::dvec4 r) { return Json::array({Round(r.x), Round(r.y), Round(r.z), Round(r.w)}); }

Json Ids(const std::vector<int>& indices, const std::vector<std::string>& ids) {
  Json out = Json::array();
  for (int i : indices) out.push_back(ids[static_cast<size_t>(i)]);
  return out;
}

}  // namespace

std::string WriteLevelJson(const FoldDesign& design, const PaperStyle& style, const FaceAtlas& atlas, const LevelText& text) {
  Json doc;
  doc["format"] = "creasely-level";
  doc["version"] = 1;
  doc["name"] = "Level " + std::to_string(text.number) + ": " + text.pictureName;
  Json generator;
  generator["tool"] = "creasely-levels generate";
  generator["seed"] = text.seed;
  generator["level"] = text.number;
  generator["shape"] = design.shape;
  generator["pattern"] = PatternName(style.pattern);
  generator["solution"] = Json::array();
  for (int g : design.solution) generator["solution"].push_back(design.groups[static_cast<size_t>(g)].id);
  generator["ordersTried"] = design.difficulty.ordersTried;
  generator["winningOrders"] = design.difficulty.winningOrders;
  generator["dependencyDepth"] = design.difficulty.dependencyDepth;
  generator["overlapPairs"] = design.difficulty.overlapPairs;
  doc["generator"] = generator;
  doc["paper"] = {{"back", HexColor(style.back)}, {"front", HexColor(style.front)}};
  Json picture;
  picture["texture"] = text.picturePath;
  picture["size"] = Point({text.placement.side, text.placement.side});
  picture["position"] = Point(text.placement.center);
  doc["picture"] = picture;

  std::vector<std::string> partIds, groupIds;
  for (const DesignPart& p : design.parts) partIds.push_back(p.id);
  for (const DesignGroup& g : design.groups) groupIds.push_back(g.id);
  const std::vector<PartFaces> faces = AssignFaces(design);
  auto face = [&](FaceKind kind) -> Json {
    switch (kind) {
      case FaceKind::kSolved: return {{"texture", text.facesPath}, {"uv", Rect(atlas.SolvedUv())}};
      case FaceKind::kPrintedFront: return {{"texture", text.facesPath}, {"uv", Rect(atlas.PrintedUv())}};
      case FaceKind::kPlainBack:
      case FaceKind::kPlainFront: break;
    }
    return nullptr;
  };
  Json parts = Json::array();
  for (size_t i = 0; i < design.parts.size(); ++i) {
    Json part;
    part["id"] = partIds[i];
    part["polygon"] = Json::array();
    for (const glm::dvec2& p : design.parts[i].rest) part["polygon"].push_back(Point(p));
    part["order"] = 0;
    // Plain faces are left out: they take the paper colours above.
    if (Json back = face(faces[i].back); !back.is_null()) part["back"] = back;
    if (Json front = face(faces[i].front); !front.is_null()) part["front"] = front;
    parts.push_back(part);
  }
  doc["parts"] = parts;
  Json lines = Json::array(), groups = Json::array();
  for (size_t g = 0; g < design.groups.size(); ++g) {
    const DesignGroup& group = design.groups[g];
    const std::string lineId = "l" + std::to_string(g + 1);
    lines.push_back({{"id", lineId}, {"from", Point(group.line.from)}, {"to", Point(group.line.to)}});
    Json out;
    out["id"] = group.id;
    out["parts"] = Ids(group.parts, partIds);
    out["line"] = lineId;
    out["prev"] = Ids(group.prev, groupIds);
    out["next"] = Ids(group.next, groupIds);
    out["overlap"] = Ids(group.overlap, partIds);
    groups.push_back(out);
  }
  doc["lines"] = lines;
  doc["groups"] = groups;
  doc["win"] = Ids(design.win, partIds);
  doc["center"] = partIds[0];
  return doc.dump(1) + "\n";
}

}  // namespace level_tools
