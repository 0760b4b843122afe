#include "level/level_file.h"

#include <cmath>
#include <map>
#include <string>

#include "engine/content_file.h"
#include "engine/log.h"
#include "level/json_reader.h"

// Reading never throws: the web build may run without exception support, and a hostile file must
// end in a message, not an abort. Every check returns false after recording the first failure.

namespace levels {
namespace {

using nlohmann::json;
using Field = JsonPath;

std::string Quote(std::string_view s) {
  return eng::QuoteForLog(s);
}

// The level's own kinds of value on top of the JSON reader's: ids, content paths, colours,
// rectangles and faces.
class LevelFieldReader : public JsonReader {
 public:
  bool ReadFloat(const json& value, const Field& at, float& out) {
    return JsonReader::ReadFloat(value, at, static_cast<double>(kMaxCoordinate), out);
  }
  bool ReadPoint(const json& value, const Field& at, glm::vec2& out) {
    return JsonReader::ReadPoint(value, at, static_cast<double>(kMaxCoordinate), out);
  }
  using JsonReader::ReadInt;

  bool ReadId(const json& value, const Field& at, std::string& out) {
    if (!value.is_string()) return Fail(at, "expected an id string");
    const std::string& s = value.get_ref<const std::string&>();
    if (s.empty()) return Fail(at, "empty id");
    if (s.size() > kMaxIdLength)
      return Fail(at, "id longer than " + std::to_string(kMaxIdLength) + " characters");
    for (unsigned char c : s) {
      if (c < 0x20 || c == 0x7f) return Fail(at, "id holds a control character");
    }
    out = s;
    return true;
  }

  // Content paths are relative and plain, so a hostile file cannot point the renderer outside
  // the content folder: letters, digits, '_', '-', '.', and '/' between non-empty parts, no "..".
  bool ReadContentPath(const json& value, const Field& at, std::string& out) {
    if (!value.is_string()) return Fail(at, "expected a content path string");
    const std::string& s = value.get_ref<const std::string&>();
    if (s.empty()) return Fail(at, "empty content path");
    if (s.size() > kMaxPathLength)
      return Fail(at, "content path longer than " + std::to_string(kMaxPathLength) + " characters");
    for (unsigned char c : s) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '_' || c == '-' || c == '.' || c == '/';
      if (!plain)
        return Fail(at, "content path " + Quote(s) + " may hold only letters, digits, '_', '-', '.' and '/'");
    }
    size_t begin = 0;
    while (begin <= s.size()) {
      size_t end = s.find('/', begin);
      if (end == std::string::npos) end = s.size();
      const std::string_view piece(s.data() + begin, end - begin);
      if (piece.empty() || piece == "." || piece == "..") {
        return Fail(at, "content path " + Quote(s) + " must be relative, without empty, '.' or '..' parts");
      }
      begin = end + 1;
    }
    out = s;
    return true;
  }

  bool ReadColor(const json& value, const Field& at, glm::vec4& out) {
    const std::string expected = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
    if (!value.is_string()) return Fail(at, expected);
    const std::string& s = value.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return Fail(at, expected + ", got " + Quote(s));
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return Fail(at, expected + ", got " + Quote(s));
      channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }

  bool ReadRect(const json& value, const Field& at, glm::vec4& out) {
    if (!value.is_array() || value.size() != 4)
      return Fail(at, "expected a rectangle [min x, min y, max x, max y]");
    if (!ReadFloat(value[0], at[0], out.x) || !ReadFloat(value[1], at[1], out.y) ||
        !ReadFloat(value[2], at[2], out.z) || !ReadFloat(value[3], at[3], out.w)) {
      return false;
    }
    if (!(out.z > out.x) || !(out.w > out.y)) return Fail(at, "rectangle has no area (max must exceed min)");
    return true;
  }

  // A face: {"color": "#rrggbb"} or {"texture": "path", "uv": [rect]}, from version 2 with an
  // optional "map" [a, b, c, d, e, f] (p -> (a x + b y + e, c x + d y + f)) and "pieces"
  // [{"polygon": [...], "at": [u, v]}]; left out (null), it is plain paper of `paperColor`.
  bool ReadFace(const json* value, const Field& at, glm::vec4 paperColor, Face& face) {
    face = Face{};
    face.color = paperColor;
    if (!value) return true;
    if (!ExpectObject(*value, at, {"color", "texture", "uv", "map", "pieces"})) return false;
    const json* texture = Find(*value, "texture");
    const json* color = Find(*value, "color");
    const json* uv = Find(*value, "uv");
    const json* map = Find(*value, "map");
    const json* pieces = Find(*value, "pieces");
    if ((texture != nullptr) == (color != nullptr))
      return Fail(at, "a face holds exactly one of 'texture' and 'color'");
    if (color) {
      if (uv) return Fail(at["uv"], "a colour face takes no 'uv'");
      if (map || pieces) return Fail(at[map ? "map" : "pieces"], "a colour face takes no 'map' or 'pieces'");
      return ReadColor(*color, at["color"], face.color);
    }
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
      face.mapLinear = glm::mat2(m[0], m[2], m[1], m[3]);  // columns: (a, c), (b, d)
      face.mapOffset = {m[4], m[5]};
      if (std::fabs(glm::determinant(face.mapLinear)) < 1e-6f) return Fail(at["map"], "map is degenerate");
    }
    if (pieces) {
      if (!ExpectArray(*pieces, at["pieces"], kMaxFacePieces)) return false;
      for (size_t i = 0; i < pieces->size(); ++i) {
        const Field pat = at["pieces"][i];
        const json& p = (*pieces)[i];
        if (!ExpectObject(p, pat, {"polygon", "at"})) return false;
        FacePiece piece;
        const json* polygon = Require(p, "polygon", pat);
        if (!polygon || !ReadPolygon(*polygon, pat["polygon"], piece.polygon)) return false;
        if (const json* point = Find(p, "at")) {
          if (!ReadPoint(*point, pat["at"], piece.at)) return false;
          if (piece.at.x < 0.0f || piece.at.x > 1.0f || piece.at.y < 0.0f || piece.at.y > 1.0f) {
            return Fail(pat["at"], "texture point outside 0..1");
          }
          piece.fixed = true;
        }
        face.pieces.push_back(std::move(piece));
      }
    }
    return true;
  }

  bool ReadPolygon(const json& value, const Field& at, std::vector<glm::vec2>& out) {
    if (!ExpectArray(value, at, kMaxPolygonPoints)) return false;
    if (value.size() < 3)
      return Fail(at, "a polygon needs at least 3 points, got " + std::to_string(value.size()));
    for (size_t k = 0; k < value.size(); ++k) {
      glm::vec2 point{0.0f};
      if (!ReadPoint(value[k], at[k], point)) return false;
      out.push_back(point);
    }
    double area = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
      const glm::vec2 a = out[i], b = out[(i + 1) % out.size()];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::fabs(area) < 2e-6) return Fail(at, "polygon has no area");
    return true;
  }

  int version = kFormatVersion;

 private:
  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

bool Contains(const std::vector<int>& list, int value) {
  for (int v : list) {
    if (v == value) return true;
  }
  return false;
}

// Resolves ids of one kind to indices and refuses duplicates.
class IdTable {
 public:
  IdTable(LevelFieldReader& reader, std::string kind) : reader_(reader), kind_(std::move(kind)) {}
  bool Add(const std::string& id, const Field& at) {
    if (!index_.emplace(id, static_cast<int>(index_.size())).second)
      return reader_.Fail(at, "duplicate " + kind_ + " id " + Quote(id));
    return true;
  }
  bool Resolve(const json& value, const Field& at, int& out) const {
    std::string id;
    if (!reader_.ReadId(value, at, id)) return false;
    auto it = index_.find(id);
    if (it == index_.end()) return reader_.Fail(at, "unknown " + kind_ + " id " + Quote(id));
    out = it->second;
    return true;
  }
  // A list of ids, each at most once.
  bool ResolveList(const json& value, const Field& at, size_t maxSize, std::vector<int>& out) const {
    if (!reader_.ExpectArray(value, at, maxSize)) return false;
    out.clear();
    for (size_t i = 0; i < value.size(); ++i) {
      int index = -1;
      if (!Resolve(value[i], at[i], index)) return false;
      if (Contains(out, index))
        return reader_.Fail(
            at[i], kind_ + " id " + Quote(value[i].get_ref<const std::string&>()) + " is listed twice");
      out.push_back(index);
    }
    return true;
  }

 private:
  LevelFieldReader& reader_;
  std::string kind_;
  std::map<std::string, int, std::less<>> index_;
};

class LevelReader {
 public:
  explicit LevelReader(LevelFile& level)
      : level_(level), partIds_(r_, "part"), lineIds_(r_, "line"), groupIds_(r_, "group") {}
  const std::string& error() const { return r_.error(); }

  bool Read(const json& doc) {
    const Field root;
    if (!r_.ExpectObject(doc, root,
                         {"format", "version", "name", "generator", "paper", "picture", "parts", "lines",
                          "groups", "win", "center"})) {
      return false;
    }
    const json* format = r_.Require(doc, "format", root);
    if (!format) return false;
    if (!format->is_string() || format->get_ref<const std::string&>() != kFormatName) {
      return r_.Fail(Field("format"), std::string("expected \"") + kFormatName + "\"");
    }
    const json* version = r_.Require(doc, "version", root);
    if (!version) return false;
    if (!version->is_number_integer() || version->get<int64_t>() < kOldestFormatVersion ||
        version->get<int64_t>() > kFormatVersion) {
      return r_.Fail(Field("version"), "unsupported version " + ShowJsonValue(*version) +
                                           " (this build reads versions " +
                                           std::to_string(kOldestFormatVersion) + " to " +
                                           std::to_string(kFormatVersion) + ")");
    }
    r_.version = static_cast<int>(version->get<int64_t>());
    if (const json* name = r_.Find(doc, "name")) {
      if (!name->is_string() || name->get_ref<const std::string&>().size() > kMaxPathLength) {
        return r_.Fail(Field("name"),
                       "expected a string of at most " + std::to_string(kMaxPathLength) + " characters");
      }
      level_.name = name->get<std::string>();
    }
    return ReadPaper(doc) && ReadParts(doc) && ReadLines(doc) && ReadGroups(doc) && CheckGroupLists() &&
           CheckGroupsCanAllFold() && ReadPicture(doc) && ReadWin(doc) && ReadCenter(doc);
  }

 private:
  bool ReadPaper(const json& doc) {
    const json* paper = r_.Find(doc, "paper");
    if (!paper) return true;
    const Field at("paper");
    if (!r_.ExpectObject(*paper, at, {"back", "front"})) return false;
    if (const json* back = r_.Find(*paper, "back");
        back && !r_.ReadColor(*back, at["back"], level_.paperBack))
      return false;
    if (const json* front = r_.Find(*paper, "front");
        front && !r_.ReadColor(*front, at["front"], level_.paperFront))
      return false;
    return true;
  }

  bool ReadParts(const json& doc) {
    const Field at("parts");
    const json* parts = r_.Require(doc, "parts", Field());
    if (!parts || !r_.ExpectArray(*parts, at, kMaxParts)) return false;
    if (parts->empty()) return r_.Fail(at, "a level needs at least one part");
    for (size_t i = 0; i < parts->size(); ++i) {
      const Field pat = at[i];
      const json& p = (*parts)[i];
      if (!r_.ExpectObject(p, pat, {"id", "polygon", "order", "back", "front"})) return false;
      PartDef part;
      const json* id = r_.Require(p, "id", pat);
      if (!id || !r_.ReadId(*id, pat["id"], part.id) || !partIds_.Add(part.id, pat["id"])) return false;
      const json* polygon = r_.Require(p, "polygon", pat);
      if (!polygon || !r_.ExpectArray(*polygon, pat["polygon"], kMaxPolygonPoints)) return false;
      if (polygon->size() < 3) {
        return r_.Fail(pat["polygon"],
                       "a polygon needs at least 3 points, got " + std::to_string(polygon->size()));
      }
      for (size_t k = 0; k < polygon->size(); ++k) {
        glm::vec2 point{0.0f};
        if (!r_.ReadPoint((*polygon)[k], pat["polygon"][k], point)) return false;
        part.polygon.push_back(point);
      }
      if (std::fabs(PolygonArea(part.polygon)) < 1e-6) return r_.Fail(pat["polygon"], "polygon has no area");
      if (const json* order = r_.Find(p, "order");
          order && !r_.ReadInt(*order, pat["order"], kMaxStartOrder, part.order)) {
        return false;
      }
      if (!r_.ReadFace(r_.Find(p, "back"), pat["back"], level_.paperBack, part.back)) return false;
      if (!r_.ReadFace(r_.Find(p, "front"), pat["front"], level_.paperFront, part.front)) return false;
      level_.parts.push_back(std::move(part));
    }
    return true;
  }

  bool ReadLines(const json& doc) {
    const Field at("lines");
    const json* lines = r_.Require(doc, "lines", Field());
    if (!lines || !r_.ExpectArray(*lines, at, kMaxLines)) return false;
    for (size_t i = 0; i < lines->size(); ++i) {
      const Field lat = at[i];
      const json& l = (*lines)[i];
      if (!r_.ExpectObject(l, lat, {"id", "from", "to"})) return false;
      LineDef line;
      const json* id = r_.Require(l, "id", lat);
      if (!id || !r_.ReadId(*id, lat["id"], line.id) || !lineIds_.Add(line.id, lat["id"])) return false;
      const json* from = r_.Require(l, "from", lat);
      if (!from || !r_.ReadPoint(*from, lat["from"], line.from)) return false;
      const json* to = r_.Require(l, "to", lat);
      if (!to || !r_.ReadPoint(*to, lat["to"], line.to)) return false;
      if (glm::length(line.to - line.from) < kOnLineTolerance)
        return r_.Fail(lat, "fold line has no length ('from' and 'to' coincide)");
      level_.lines.push_back(std::move(line));
    }
    return true;
  }

  bool ReadGroups(const json& doc) {
    const Field at("groups");
    const json* groups = r_.Require(doc, "groups", Field());
    if (!groups || !r_.ExpectArray(*groups, at, kMaxGroups)) return false;
    if (groups->empty()) return r_.Fail(at, "a level needs at least one fold group");
    // Ids first: prev and next may name groups further down the list.
    std::vector<std::string> ids;
    for (size_t i = 0; i < groups->size(); ++i) {
      const json& g = (*groups)[i];
      if (!r_.ExpectObject(g, at[i], {"id", "parts", "line", "prev", "next", "overlap"})) return false;
      std::string id;
      const json* idValue = r_.Require(g, "id", at[i]);
      if (!idValue || !r_.ReadId(*idValue, at[i]["id"], id) || !groupIds_.Add(id, at[i]["id"])) return false;
      ids.push_back(id);
    }
    for (size_t i = 0; i < groups->size(); ++i) {
      const Field gat = at[i];
      const json& g = (*groups)[i];
      const int self = static_cast<int>(i);
      GroupDef group;
      group.id = ids[i];
      const json* parts = r_.Require(g, "parts", gat);
      if (!parts || !partIds_.ResolveList(*parts, gat["parts"], kMaxParts, group.parts)) return false;
      if (group.parts.empty()) return r_.Fail(gat["parts"], "a group needs at least one part");
      const json* line = r_.Find(g, "line");
      if (!line || line->is_null()) return r_.Fail(gat, "group " + Quote(group.id) + " has no fold line");
      if (!lineIds_.Resolve(*line, gat["line"], group.line)) return false;
      if (const json* prev = r_.Find(g, "prev");
          prev && !groupIds_.ResolveList(*prev, gat["prev"], kMaxGroups, group.prev))
        return false;
      if (const json* next = r_.Find(g, "next");
          next && !groupIds_.ResolveList(*next, gat["next"], kMaxGroups, group.next))
        return false;
      if (const json* overlap = r_.Find(g, "overlap");
          overlap && !partIds_.ResolveList(*overlap, gat["overlap"], kMaxParts, group.overlap)) {
        return false;
      }
      for (size_t k = 0; k < group.prev.size(); ++k) {
        if (group.prev[k] == self) return r_.Fail(gat["prev"][k], "a group cannot come before itself");
      }
      for (size_t k = 0; k < group.next.size(); ++k) {
        if (group.next[k] == self) return r_.Fail(gat["next"][k], "a group cannot come after itself");
      }
      for (size_t k = 0; k < group.overlap.size(); ++k) {
        if (Contains(group.parts, group.overlap[k])) {
          return r_.Fail(gat["overlap"][k],
                         "part " + Quote(level_.parts[static_cast<size_t>(group.overlap[k])].id) +
                             " is in the group itself");
        }
      }
      // The game takes a part's swing sense from the side of the line its centre lies on; on the
      // line that sense is undefined.
      const LineDef& axis = level_.lines[static_cast<size_t>(group.line)];
      for (size_t k = 0; k < group.parts.size(); ++k) {
        const PartDef& part = level_.parts[static_cast<size_t>(group.parts[k])];
        if (DistanceToLine(axis, PolygonCenter(part.polygon)) < kOnLineTolerance) {
          return r_.Fail(gat["parts"][k], "the centre of part " + Quote(part.id) +
                                              " lies on the group's fold line " + Quote(axis.id));
        }
      }
      level_.groups.push_back(std::move(group));
    }
    return true;
  }

  // The counters only balance when the two lists agree: G lists H in next exactly when H lists G
  // in prev.
  bool CheckGroupLists() {
    const Field at("groups");
    for (size_t g = 0; g < level_.groups.size(); ++g) {
      const GroupDef& group = level_.groups[g];
      const int self = static_cast<int>(g);
      for (size_t k = 0; k < group.next.size(); ++k) {
        const GroupDef& other = level_.groups[static_cast<size_t>(group.next[k])];
        if (!Contains(other.prev, self)) {
          return r_.Fail(at[g]["next"][k],
                         "group " + Quote(other.id) + " does not list " + Quote(group.id) + " in its 'prev'");
        }
      }
      for (size_t k = 0; k < group.prev.size(); ++k) {
        const GroupDef& other = level_.groups[static_cast<size_t>(group.prev[k])];
        if (!Contains(other.next, self)) {
          return r_.Fail(at[g]["prev"][k],
                         "group " + Quote(other.id) + " does not list " + Quote(group.id) + " in its 'next'");
        }
      }
    }
    return true;
  }

  // A group starts waiting on every group in its 'prev' and becomes foldable once they have all
  // folded. Groups that wait on each other in a cycle never get there, so the level can never
  // be completed: refused here as the solver refuses it. Peeling off, again and again, the
  // groups whose waits are all met leaves exactly the groups on or behind a cycle.
  bool CheckGroupsCanAllFold() {
    const size_t count = level_.groups.size();
    std::vector<size_t> waiting(count);
    std::vector<int> ready;
    for (size_t g = 0; g < count; ++g) {
      waiting[g] = level_.groups[g].prev.size();
      if (waiting[g] == 0) ready.push_back(static_cast<int>(g));
    }
    size_t released = 0;
    while (!ready.empty()) {
      const int g = ready.back();
      ready.pop_back();
      ++released;
      for (int n : level_.groups[static_cast<size_t>(g)].next) {
        if (--waiting[static_cast<size_t>(n)] == 0) ready.push_back(n);
      }
    }
    if (released == count) return true;
    // Walk back along unmet waits from a stuck group until a group repeats: that is the cycle.
    size_t at = 0;
    while (waiting[at] == 0) ++at;
    std::vector<int> seen(count, -1);
    std::vector<size_t> walk;
    while (seen[at] < 0) {
      seen[at] = static_cast<int>(walk.size());
      walk.push_back(at);
      for (int p : level_.groups[at].prev) {
        if (waiting[static_cast<size_t>(p)] > 0) {
          at = static_cast<size_t>(p);
          break;
        }
      }
    }
    std::string cycle;
    for (size_t k = walk.size(); k-- > static_cast<size_t>(seen[at]);)
      cycle += Quote(level_.groups[walk[k]].id) + " -> ";
    cycle += Quote(level_.groups[walk.back()].id);
    return r_.Fail(Field("groups")[at]["prev"],
                   "groups wait on each other in a cycle (" + cycle + "); none of them can ever fold");
  }

  bool ReadPicture(const json& doc) {
    const Field at("picture");
    const json* picture = r_.Require(doc, "picture", Field());
    if (!picture ||
        !r_.ExpectObject(*picture, at,
                         {"texture", "color", "uv", "map", "pieces", "size", "position", "order"}))
      return false;
    PictureDef& out = level_.picture;
    const json* size = r_.Require(*picture, "size", at);
    if (!size || !r_.ReadPoint(*size, at["size"], out.size)) return false;
    if (!(out.size.x > 0.0f) || !(out.size.y > 0.0f)) return r_.Fail(at["size"], "size must be positive");
    if (const json* position = r_.Find(*picture, "position");
        position && !r_.ReadPoint(*position, at["position"], out.position)) {
      return false;
    }
    if (const json* order = r_.Find(*picture, "order");
        order && !r_.ReadInt(*order, at["order"], kMaxStartOrder, out.order)) {
      return false;
    }
    // The face keys sit on the picture itself; the texture covers the picture's own rectangle
    // unless "uv" says otherwise.
    json face = json::object();
    for (const char* key : {"texture", "color", "uv", "map", "pieces"}) {
      if (const json* value = r_.Find(*picture, key)) face[key] = *value;
    }
    if (face.contains("texture") && !face.contains("uv")) {
      const glm::vec2 lo = out.position - out.size * 0.5f, hi = out.position + out.size * 0.5f;
      face["uv"] = json::array({lo.x, lo.y, hi.x, hi.y});
    }
    return r_.ReadFace(&face, at, level_.paperFront, out.face);
  }

  bool ReadWin(const json& doc) {
    const Field at("win");
    const json* win = r_.Require(doc, "win", Field());
    if (!win || !r_.ExpectArray(*win, at, kMaxWinEntries)) return false;
    for (size_t i = 0; i < win->size(); ++i) {
      int part = -1;
      if (!partIds_.Resolve((*win)[i], at[i], part)) return false;
      level_.win.push_back(part);
    }
    if (level_.win.empty()) {
      level_.warnings.push_back("win: empty; every complete fold wins");
    } else if (level_.win.size() % 2 != 0) {
      level_.warnings.push_back("win: odd number of entries; every complete fold wins");
    }
    return true;
  }

  bool ReadCenter(const json& doc) {
    const json* center = r_.Require(doc, "center", Field());
    return center && partIds_.Resolve(*center, Field("center"), level_.center);
  }

  LevelFile& level_;
  LevelFieldReader r_;
  IdTable partIds_, lineIds_, groupIds_;
};

}  // namespace

int LevelFile::FindPart(std::string_view id) const {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

LevelLoadResult ParseLevelFile(std::string_view text, std::string_view fileName) {
  LevelLoadResult result;
  const std::string prefix = eng::QuoteForLog(fileName) + ": ";
  if (text.size() > kMaxFileBytes) {
    result.error = prefix + "file larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return result;
  }
  const JsonDocument doc = ParseJson(text);
  if (!doc.ok()) {
    result.error = prefix + doc.error;
    return result;
  }
  LevelFile level;
  LevelReader reader(level);
  if (!reader.Read(doc.value)) {
    result.error = prefix + reader.error();
    return result;
  }
  result.level = std::move(level);
  return result;
}

LevelLoadResult LoadLevelFile(const std::filesystem::path& path) {
  LevelLoadResult result;
  const std::string name = path.filename().string();
  std::vector<unsigned char> bytes;
  const std::string why = eng::ReadWholeFile(path.string(), kMaxFileBytes, bytes);
  if (why == "no such file") {
    result.error =
        eng::QuoteForLog(name) + ": no such level file (" + eng::QuoteForLog(path.string(), 400) + ")";
    return result;
  }
  if (!why.empty()) {
    result.error = eng::QuoteForLog(name) + ": " + (why.rfind("larger", 0) == 0 ? "file " + why : why);
    return result;
  }
  return ParseLevelFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
}

}  // namespace levels
