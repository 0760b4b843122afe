/*
 * Turns single JSON values of a level file into checked C++ values. The small readers test type,
 * then length, then content; the larger shapes are built from them, so a face pulls in a path or
 * colour, a rectangle and a list of pieces with their own polygons. A failed check returns false
 * straight up the call chain, which stops at the first failure. Ids, paths and colours are written
 * out only after the whole value has passed, while rectangles, polygons and faces are filled as
 * they are read, so their output must be ignored after a false. The version must be set before a
 * face is read.
 */
#include "level/level_field_reader.h"

#include <cmath>
#include <string_view>

#include "engine/log.h"
#include "level/geometry.h"

namespace levels {
namespace {

using nlohmann::json;

// Returns -1 for a non-hex character, which callers must test before combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Spelled out as ASCII ranges so the answer does not depend on the locale; bytes from 0x80 up, and
// so all non-ASCII UTF-8, are refused.
bool IsPlainPathCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         c == '.' || c == '/';
}

}  // namespace

// The base call must stay qualified: this overload hides the base one that takes a limit.
bool LevelFieldReader::ReadFloat(const json& value, const JsonPath& at, float& out) {
  return JsonReader::ReadFloat(value, at, static_cast<double>(kMaxCoordinate), out);
}

bool LevelFieldReader::ReadPoint(const json& value, const JsonPath& at, glm::vec2& out) {
  return JsonReader::ReadPoint(value, at, static_cast<double>(kMaxCoordinate), out);
}

bool LevelFieldReader::ReadId(const json& value, const JsonPath& at, std::string& out) {
  if (!value.is_string()) return Fail(at, "expected an id string");
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty()) return Fail(at, "empty id");
  if (s.size() > kMaxIdLength)
    return Fail(at, "id longer than " + std::to_string(kMaxIdLength) + " characters");
  // Read as unsigned char, since with a signed char the bytes of UTF-8 letters would be negative
  // and count as control characters.
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) return Fail(at, "id holds a control character");
  }
  out = s;
  return true;
}

bool LevelFieldReader::ReadContentPath(const json& value, const JsonPath& at, std::string& out) {
  if (!value.is_string()) return Fail(at, "expected a content path string");
  const std::string& s = value.get_ref<const std::string&>();
  if (s.empty()) return Fail(at, "empty content path");
  if (s.size() > kMaxPathLength)
    return Fail(at, "content path longer than " + std::to_string(kMaxPathLength) + " characters");
  for (unsigned char c : s) {
    if (!IsPlainPathCharacter(c)) {
      return Fail(at, "content path " + eng::QuoteForLog(s) +
                          " may hold only letters, digits, '_', '-', '.' and '/'");
    }
  }
  size_t begin = 0;
  // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, and
  // finds an empty piece. Without a trailing slash, begin ends at size + 1 and the loop stops.
  while (begin <= s.size()) {
    size_t end = s.find('/', begin);
    if (end == std::string::npos) end = s.size();
    const std::string_view piece(s.data() + begin, end - begin);
    if (piece.empty() || piece == "." || piece == "..") {
      return Fail(
          at, "content path " + eng::QuoteForLog(s) + " must be relative, without empty, '.' or '..' parts");
    }
    begin = end + 1;
  }
  out = s;
  return true;
}

bool LevelFieldReader::ReadColor(const json& value, const JsonPath& at, glm::vec4& out) {
  const std::string expected = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
  if (!value.is_string()) return Fail(at, expected);
  const std::string& s = value.get_ref<const std::string&>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
    return Fail(at, expected + ", got " + eng::QuoteForLog(s));
  // Alpha keeps this 1 when the text has only six digits.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Runs three times for 7 characters and four times for 9. In "#ff8000", i = 1 reads "80", giving
  // 8 * 16 + 0 = 128, or about 0.502.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return Fail(at, expected + ", got " + eng::QuoteForLog(s));
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

bool LevelFieldReader::ReadRect(const json& value, const JsonPath& at, glm::vec4& out) {
  if (!value.is_array() || value.size() != 4)
    return Fail(at, "expected a rectangle [min x, min y, max x, max y]");
  if (!ReadFloat(value[0], at[0], out.x) || !ReadFloat(value[1], at[1], out.y) ||
      !ReadFloat(value[2], at[2], out.z) || !ReadFloat(value[3], at[3], out.w)) {
    return false;
  }
  // Written as a negated "greater than" so that equal edges and NaN both fail.
  if (!(out.z > out.x) || !(out.w > out.y)) return Fail(at, "rectangle has no area (max must exceed min)");
  return true;
}

bool LevelFieldReader::ReadPolygon(const json& value, const JsonPath& at, std::vector<glm::vec2>& out) {
  if (!ExpectArray(value, at, kMaxPolygonPoints)) return false;
  if (value.size() < 3)
    return Fail(at, "a polygon needs at least 3 points, got " + std::to_string(value.size()));
  for (size_t k = 0; k < value.size(); ++k) {
    glm::vec2 point{0.0f};
    if (!ReadPoint(value[k], at[k], point)) return false;
    out.push_back(point);
  }
  // Measures everything in the output vector, not just the points added here, so callers need to
  // pass it in empty. The absolute value keeps the sign of the area from mattering.
  if (std::fabs(PolygonArea(out)) < 1e-6) return Fail(at, "polygon has no area");
  return true;
}

// Starts from a fresh Face, so nothing survives from an earlier read into the same object.
bool LevelFieldReader::ReadFace(const json* value, const JsonPath& at, glm::vec4 paperColor, Face& face) {
  face = Face{};
  face.color = paperColor;
  if (!value) return true;
  if (!ExpectObject(*value, at, {"color", "texture", "uv", "map", "pieces"})) return false;
  const json* texture = Find(*value, "texture");
  const json* color = Find(*value, "color");
  const json* uv = Find(*value, "uv");
  const json* map = Find(*value, "map");
  const json* pieces = Find(*value, "pieces");
  // The two tests are equal when both keys are present or both are absent, and either case is
  // refused.
  if ((texture != nullptr) == (color != nullptr))
    return Fail(at, "a face holds exactly one of 'texture' and 'color'");
  if (color) {
    if (uv) return Fail(at["uv"], "a colour face takes no 'uv'");
    if (map || pieces) return Fail(at[map ? "map" : "pieces"], "a colour face takes no 'map' or 'pieces'");
    return ReadColor(*color, at["color"], face.color);
  }
  // Replaces the paper colour set above, so a texture face carries white instead.
  face.color = glm::vec4(1.0f);
  if (!ReadContentPath(*texture, at["texture"], face.texture)) return false;
  if (!uv) return Fail(at, "missing key 'uv'");
  if (!ReadRect(*uv, at["uv"], face.uvRect)) return false;
  if ((map || pieces) && version < 2) return Fail(at[map ? "map" : "pieces"], "needs version 2");
  if (map) {
    if (!map->is_array() || map->size() != 6) return Fail(at["map"], "expected a map [a, b, c, d, e, f]");
    float m[6];
    for (size_t i = 0; i < 6; ++i) {
      if (!ReadFloat((*map)[i], at["map"][i], m[i])) return false;
    }
    // glm takes matrices column by column, hence the swapped middle entries. The map [0, -1, 1, 0,
    // 5, 2] sends (3, 1) to (0 - 1 + 5, 3 + 0 + 2) = (4, 5).
    face.mapLinear = glm::mat2(m[0], m[2], m[1], m[3]);  // columns: (a, c), (b, d)
    face.mapOffset = {m[4], m[5]};
    // Only a determinant near zero is refused; a negative one, a mirrored map, passes.
    if (std::fabs(glm::determinant(face.mapLinear)) < 1e-6f) return Fail(at["map"], "map is degenerate");
  }
  return !pieces || ReadFacePieces(*pieces, at["pieces"], face.pieces);
}

bool LevelFieldReader::ReadFacePieces(const json& pieces, const JsonPath& at, std::vector<FacePiece>& out) {
  if (!ExpectArray(pieces, at, kMaxFacePieces)) return false;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const JsonPath pat = at[i];
    const json& p = pieces[i];
    if (!ExpectObject(p, pat, {"polygon", "at"})) return false;
    FacePiece piece;
    const json* polygon = Require(p, "polygon", pat);
    if (!polygon || !ReadPolygon(*polygon, pat["polygon"], piece.polygon)) return false;
    if (const json* point = Find(p, "at")) {
      if (!ReadPoint(*point, pat["at"], piece.at)) return false;
      // ReadPoint allows coordinates up to kMaxCoordinate, so the tighter texture range is checked
      // here, with 0 and 1 themselves accepted.
      if (piece.at.x < 0.0f || piece.at.x > 1.0f || piece.at.y < 0.0f || piece.at.y > 1.0f) {
        return Fail(pat["at"], "texture point outside 0..1");
      }
      piece.fixed = true;
    }
    out.push_back(std::move(piece));
  }
  return true;
}

}  // namespace levels
