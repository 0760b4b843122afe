// The kinds of value a level file is built from, read on top of the JSON reader: coordinates
// and points within the level's bounds, ids, content paths, colours, rectangles, polygons and
// faces. Each Read checks one value and, when it is wrong, records where and why and returns
// false (json_reader.h), so the level's reader chains them.
//
//   levels::LevelFieldReader r;
//   glm::vec4 colour;
//   if (!r.ReadColor(value, levels::JsonPath("paper")["back"], colour)) return Refuse(r.error());
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/json_reader.h"
#include "level/level_file.h"

namespace levels {

class LevelFieldReader : public JsonReader {
 public:
  // A coordinate or point of at most kMaxCoordinate either way.
  bool ReadFloat(const nlohmann::json& value, const JsonPath& at, float& out);
  bool ReadPoint(const nlohmann::json& value, const JsonPath& at, glm::vec2& out);
  using JsonReader::ReadInt;

  // A non-empty id of at most kMaxIdLength bytes, without control characters.
  bool ReadId(const nlohmann::json& value, const JsonPath& at, std::string& out);
  // Content paths are relative and plain, so a hostile file cannot point the renderer outside
  // the content folder: letters, digits, '_', '-', '.', and '/' between non-empty parts, no "..".
  bool ReadContentPath(const nlohmann::json& value, const JsonPath& at, std::string& out);
  // "#rrggbb" or "#rrggbbaa".
  bool ReadColor(const nlohmann::json& value, const JsonPath& at, glm::vec4& out);
  // [min x, min y, max x, max y] with some area.
  bool ReadRect(const nlohmann::json& value, const JsonPath& at, glm::vec4& out);
  // At least 3 and at most kMaxPolygonPoints points, enclosing some area; appended to `out`.
  bool ReadPolygon(const nlohmann::json& value, const JsonPath& at, std::vector<glm::vec2>& out);
  // A face: {"color": "#rrggbb"} or {"texture": "path", "uv": [rect]}, from version 2 with an
  // optional "map" [a, b, c, d, e, f] (p -> (a x + b y + e, c x + d y + f)) and "pieces"
  // [{"polygon": [...], "at": [u, v]}]; left out (null), it is plain paper of `paperColor`.
  bool ReadFace(const nlohmann::json* value, const JsonPath& at, glm::vec4 paperColor, Face& face);

  int version = kFormatVersion;  // of the file being read: what ReadFace accepts depends on it

 private:
  bool ReadFacePieces(const nlohmann::json& pieces, const JsonPath& at, std::vector<FacePiece>& out);
};

}  // namespace levels
