// Level files: the JSON description of one level, parsed and checked into plain data.
//
//   levels::LevelLoadResult loaded = levels::LoadLevelFile("content/levels/lv3.json");
//   if (!loaded.ok()) eng::LogError(loaded.error);  // "lv3.json: groups[1].line: unknown line id 'l9'"
//   else Use(*loaded.level);                         // every id resolved to an index
//
// The format ("format": "creasely-level", "version": 1 or 2) is documented in docs/level-format.md.
// A file that is malformed or inconsistent is refused as a whole, with one message naming the
// file and the field: bad JSON, nesting deeper than any level needs, a key given twice, a wrong
// format or version, unknown keys or ids, duplicate ids, a group without a line, prev/next
// lists that disagree, groups that wait on each other in a cycle (none of them could ever
// fold), a part whose centre lies on its own group's fold line, degenerate polygons or lines,
// non-finite or absurdly large numbers, too many of anything. Messages quote file contents
// bounded and escaped. Nothing here throws and nothing builds engine objects: level_builder.h
// turns a LevelFile into a template, and the content tools read the same struct.
//
// Inside: level_reader.h reads the document's sections in order, level_field_reader.h each
// value (ids, paths, colours, polygons, faces), level_id_table.h resolves ids to indices and
// level_group_order.h judges the fold order; the JSON itself is read by json_reader.h, the
// shapes measured by geometry.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/geometry.h"

namespace levels {

inline constexpr const char* kFormatName = "creasely-level";
inline constexpr int kFormatVersion = 2;        // the newest version this build reads
inline constexpr int kOldestFormatVersion = 1;  // version 1 files (no face maps or pieces) still load

// What a file may hold at most; anything beyond is refused as absurd.
inline constexpr size_t kMaxFileBytes = 4u << 20;
inline constexpr size_t kMaxParts = 256;
inline constexpr size_t kMaxLines = 256;
inline constexpr size_t kMaxGroups = 64;
inline constexpr size_t kMaxPolygonPoints = 64;
inline constexpr size_t kMaxWinEntries = 512;
inline constexpr size_t kMaxIdLength = 64;
inline constexpr size_t kMaxPathLength = 256;
inline constexpr size_t kMaxFacePieces = 256;
inline constexpr float kMaxCoordinate = 1000.0f;   // world units, either sign
inline constexpr int32_t kMaxStartOrder = 100000;  // either sign; folds lift orders well beyond
// A part's centre closer than this (world units) to its group's fold line counts as on it.
inline constexpr float kOnLineTolerance = 1e-3f;

// A piece of a texture face (version 2): a polygon in world units where the part lies at rest,
// drawn with the face's map or, when `fixed`, with the one texture point `at`.
struct FacePiece {
  std::vector<glm::vec2> polygon;
  bool fixed = false;
  glm::vec2 at{0.0f};  // texture coordinates 0..1, v = 0 at the image top
};

// One face of a part, or the picture: a texture with the world rectangle it covers, or a plain
// colour when `texture` is empty. A texture face shows, at each point p of the part at rest, the
// texture at map(p) = mapLinear * p + mapOffset within `uvRect` (identity unless the file gives
// a "map"); with `pieces`, only the pieces are drawn, later ones over earlier ones.
struct Face {
  std::string texture;     // a relative content path; "" for a plain colour
  glm::vec4 uvRect{0.0f};  // world (min x, min y, max x, max y) the whole texture covers
  glm::vec4 color{1.0f};   // RGBA 0..1; used when texture is ""
  glm::mat2 mapLinear{1.0f};
  glm::vec2 mapOffset{0.0f};
  std::vector<FacePiece> pieces;  // empty: the whole outline through the map

  glm::vec2 Map(glm::vec2 p) const { return mapLinear * p + mapOffset; }
};

struct PartDef {
  std::string id;
  std::vector<glm::vec2> polygon;  // world units, at least 3 points
  int32_t order = 0;               // starting sorting order on layer "Paper"
  Face back;                       // shown at the start
  Face front;                      // the printed face, shown after an odd number of turns
};

struct LineDef {
  std::string id;
  glm::vec2 from{0.0f};  // point 0: the line's position
  glm::vec2 to{0.0f};    // point 1; to - from is the direction
};

struct GroupDef {
  std::string id;
  std::vector<int> parts;  // indices into LevelFile::parts
  int line = -1;           // index into LevelFile::lines
  std::vector<int> prev;   // indices into LevelFile::groups
  std::vector<int> next;
  std::vector<int> overlap;  // indices into LevelFile::parts
};

struct PictureDef {
  Face face;                 // the finished picture (texture, or a colour)
  glm::vec2 size{1.0f};      // world units
  glm::vec2 position{0.0f};  // world centre
  int32_t order = 0;         // sorting order of the "Image" sprite
};

struct LevelFile {
  std::string name;           // optional title; "" when absent
  glm::vec4 paperBack{1.0f};  // plain paper colours, the default of faces left out
  glm::vec4 paperFront{1.0f};
  std::vector<PartDef> parts;
  std::vector<LineDef> lines;
  std::vector<GroupDef> groups;  // in the controller's press-search order
  std::vector<int> win;          // part indices, read as pairs (first above second)
  int center = -1;               // part index
  PictureDef picture;
  // Accepted but worth a word: an empty or odd-length win condition (every complete fold wins).
  std::vector<std::string> warnings;

  int FindPart(std::string_view id) const;  // -1 when absent
};

struct LevelLoadResult {
  std::optional<LevelFile> level;
  std::string error;  // "<file>: <field>: <what is wrong>" when refused
  bool ok() const { return level.has_value(); }
};

// `fileName` names the source in messages (use the file name, e.g. "lv3.json").
LevelLoadResult ParseLevelFile(std::string_view text, std::string_view fileName);
// Reads and parses a file; an unreadable, missing or oversized file is refused like bad JSON.
LevelLoadResult LoadLevelFile(const std::filesystem::path& path);

// geometry.h over a fold line of the file: signed distance (positive on the left of from -> to)
// and distance from the infinite line.
inline float SideOfLine(const LineDef& line, glm::vec2 point) {
  return SideOfLine(line.from, line.to, point);
}
inline float DistanceToLine(const LineDef& line, glm::vec2 point) {
  return DistanceToLine(line.from, line.to, point);
}

}  // namespace levels
