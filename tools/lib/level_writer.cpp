/*
 * Turns a finished fold design, its paper style and its face layouts into the text of one level
 * file. WriteLevelJson fills an ordered JSON document key by key, sending coordinates through the
 * rounding helpers and replacing the design's indices with string ids. Face serves the picture as
 * well as both sides of a part, so they share one set of keys. The finished document is then
 * printed entry by entry, which puts the line breaks between entries and parts while deeper values
 * stay compact.
 */
#include "level_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "picture_texture.h"

namespace level_tools {
namespace {

using Json = nlohmann::ordered_json;

// Keeps six decimals: 1.23456789 becomes 1.234568. A tiny negative such as -0.0000001 rounds to
// negative zero, which compares equal to 0.0 and is swapped for the plain one.
double Round(double v) {
  const double r = std::round(v * 1000000.0) / 1000000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

Json Point(glm::dvec2 p) {
  return Json::array({Round(p.x), Round(p.y)});
}

// Five decimals, for matrix entries and fixed texture points: 7/1024 = 0.0068359375 is written as
// 0.00684.
double Fine(double v) {
  const double r = std::round(v * 100000.0) / 100000.0;
  return r == 0.0 ? 0.0 : r;
}

Json Rect(glm::dvec4 r) {
  return Json::array({Round(r.x), Round(r.y), Round(r.z), Round(r.w)});
}

// Keeps the order and any repeats of `indices`; each index must lie within `ids`, since the lookup
// has no bounds check.
Json Ids(const std::vector<int>& indices, const std::vector<std::string>& ids) {
  Json out = Json::array();
  for (int i : indices) out.push_back(ids[static_cast<size_t>(i)]);
  return out;
}

// A colour face gives JSON null, which the part loop tests for to leave the key out.
Json Face(const FaceLayout& f, const LevelText& text) {
  if (f.texture == FaceTexture::kColor) return nullptr;
  Json face;
  face["texture"] = f.texture == FaceTexture::kPicture ? text.picturePath : text.paperPath;
  face["uv"] = Rect(f.uv);
  const Motion identity;
  // The comparison is exact and made before rounding, so a map is omitted only when it is the
  // identity to the last bit.
  if (f.map.linear != identity.linear || f.map.offset != identity.offset) {
    // glm indexes by column first, so this order writes the matrix row by row: x' = a x + b y and
    // y' = c x + d y give a, b, c, d, then the offset.
    face["map"] = Json::array({Fine(f.map.linear[0][0]), Fine(f.map.linear[1][0]), Fine(f.map.linear[0][1]),
                               Fine(f.map.linear[1][1]), Round(f.map.offset.x), Round(f.map.offset.y)});
  }
  Json pieces = Json::array();
  for (const PieceLayout& piece : f.pieces) {
    Json p;
    p["polygon"] = Json::array();
    for (const glm::dvec2& v : piece.polygon) p["polygon"].push_back(Point(v));
    if (piece.fixed) p["at"] = Json::array({Fine(piece.at.x), Fine(piece.at.y)});
    pieces.push_back(p);
  }
  face["pieces"] = pieces;
  return face;
}

}  // namespace

std::string WriteLevelJson(const FoldDesign& design, const PaperStyle& style, const LevelFaces& faces,
                           const LevelText& text) {
  Json doc;
  doc["format"] = "creasely-level";
  doc["version"] = 2;
  doc["name"] = "Level " + std::to_string(text.number) + ": " + text.pictureName;
  Json generator;
  generator["tool"] = "creasely-levels generate";
  generator["seed"] = text.seed;
  generator["level"] = text.number;
  generator["shape"] = design.shape;
  generator["paper"] = style.name;
  // Made an array up front so that an empty solution is still written, as [].
  generator["solution"] = Json::array();
  for (int g : design.solution) generator["solution"].push_back(design.groups[static_cast<size_t>(g)].id);
  generator["ordersTried"] = design.difficulty.ordersTried;
  generator["winningOrders"] = design.difficulty.winningOrders;
  generator["dependencyDepth"] = design.difficulty.dependencyDepth;
  generator["overlapPairs"] = design.difficulty.overlapPairs;
  doc["generator"] = generator;
  doc["paper"] = {{"back", HexColor(style.tint)}, {"front", HexColor(kPrintedPaper)}};
  // Needs a textured image face: null from a colour face would turn into an object with only the
  // size and position set below.
  Json picture = Face(faces.image, text);
  // The rectangle holds min x, min y, max x, max y: {-1, -2, 1, 2} gives size 2 by 4 and position
  // (0, 0).
  const glm::dvec4 r = faces.image.uv;
  picture["size"] = Point({r.z - r.x, r.w - r.y});
  picture["position"] = Point({(r.x + r.z) / 2, (r.y + r.w) / 2});
  doc["picture"] = picture;

  // Both id tables are filled before any group is written, because a group's `next` may name a
  // group later in the list.
  std::vector<std::string> partIds, groupIds;
  for (const DesignPart& p : design.parts) partIds.push_back(p.id);
  for (const DesignGroup& g : design.groups) groupIds.push_back(g.id);
  Json parts = Json::array();
  // `faces.parts` is read with the same index, so it must run parallel to `design.parts`.
  for (size_t i = 0; i < design.parts.size(); ++i) {
    Json part;
    part["id"] = partIds[i];
    part["polygon"] = Json::array();
    for (const glm::dvec2& p : design.parts[i].rest) part["polygon"].push_back(Point(p));
    part["order"] = 0;
    // Plain faces are left out: they take the paper colours above.
    if (Json back = Face(faces.parts[i].back, text); !back.is_null()) part["back"] = back;
    if (Json front = Face(faces.parts[i].front, text); !front.is_null()) part["front"] = front;
    parts.push_back(part);
  }
  doc["parts"] = parts;
  Json lines = Json::array(), groups = Json::array();
  for (size_t g = 0; g < design.groups.size(); ++g) {
    const DesignGroup& group = design.groups[g];
    // Line ids come from the group's position, counted from 1: group 0 folds along l1.
    const std::string lineId = 'l' + std::to_string(g + 1);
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
  // Part 0 is the centre, so the design must have at least one part.
  doc["center"] = partIds[0];
  // One line per top-level entry and per part keeps the files small and their diffs readable.
  std::string out = "{\n";
  bool first = true;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    out += first ? "" : ",\n";
    first = false;
    // Dumping the key as a JSON string adds the quotes and any escapes.
    out += Json(it.key()).dump() + ": ";
    if (it.key() == "parts") {
      out += "[\n";
      for (size_t i = 0; i < it->size(); ++i)
        out += "  " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
      out += "]";
    } else {
      out += it->dump();
    }
  }
  return out + "\n}\n";
}

}  // namespace level_tools
