/*
 * Turns a parsed JSON document into a LevelFile, section by section, stopping at the first thing
 * it refuses. The sections share r_, which looks up keys, checks values and takes each failure
 * with the path of the field at fault, and they write straight into level_. Parts, lines and
 * groups declare their ids as they are read; later references by id become indices into the lists
 * of level_. After a failure level_ keeps whatever was read before it, so it is a whole level only
 * when Read returns true.
 */
#include "level/level_reader.h"

#include <algorithm>

#include "engine/log.h"
#include "level/geometry.h"
#include "level/level_group_order.h"

namespace levels {
namespace {

using nlohmann::json;

std::string Quote(std::string_view s) {
  return eng::QuoteForLog(s);
}

bool Lists(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

LevelReader::LevelReader(LevelFile& level)
    : level_(level), partIds_(r_, "part"), lineIds_(r_, "line"), groupIds_(r_, "group") {}

// The && chain is an order of dependencies: paper colours are handed on to the faces of parts and
// picture, groups name parts and lines, and win and center name parts. The two group checks need
// the complete group list, so they run right after ReadGroups. Moving a section ahead of one it
// refers to would leave its ids unresolved.
bool LevelReader::Read(const json& doc) {
  return ReadHeader(doc) && ReadPaper(doc) && ReadParts(doc) && ReadLines(doc) && ReadGroups(doc) &&
         CheckGroupListsAgree(level_.groups, r_) && CheckGroupsCanAllFold(level_.groups, r_) &&
         ReadPicture(doc) && ReadWin(doc) && ReadCenter(doc);
}

bool LevelReader::ReadHeader(const json& doc) {
  const JsonPath root;
  if (!r_.ExpectObject(doc, root,
                       {"format", "version", "name", "generator", "paper", "picture", "parts", "lines",
                        "groups", "win", "center"})) {
    return false;
  }
  const json* format = r_.Require(doc, "format", root);
  if (!format) return false;
  if (!format->is_string() || format->get_ref<const std::string&>() != kFormatName) {
    return r_.Fail(JsonPath("format"), std::string("expected \"") + kFormatName + "\"");
  }
  const json* version = r_.Require(doc, "version", root);
  if (!version) return false;
  // The type test has to come first, since get<int64_t>() throws on a string or an object. A
  // version written as 1.0 is refused too, because the JSON library holds it as a float.
  if (!version->is_number_integer() || version->get<int64_t>() < kOldestFormatVersion ||
      version->get<int64_t>() > kFormatVersion) {
    return r_.Fail(JsonPath("version"),
                   "unsupported version " + ShowJsonValue(*version) + " (this build reads versions " +
                       std::to_string(kOldestFormatVersion) + " to " + std::to_string(kFormatVersion) + ")");
  }
  // Stored only after the range check, so narrowing to int loses nothing, and before any other
  // section is read.
  r_.version = static_cast<int>(version->get<int64_t>());
  if (const json* name = r_.Find(doc, "name")) {
    if (!name->is_string() || name->get_ref<const std::string&>().size() > kMaxPathLength) {
      return r_.Fail(JsonPath("name"),
                     "expected a string of at most " + std::to_string(kMaxPathLength) + " characters");
    }
    level_.name = name->get<std::string>();
  }
  return true;
}

bool LevelReader::ReadPaper(const json& doc) {
  const json* paper = r_.Find(doc, "paper");
  // Paper is optional: without it, or without one of its two colours, level_ keeps the colour it
  // already had.
  if (!paper) return true;
  const JsonPath at("paper");
  if (!r_.ExpectObject(*paper, at, {"back", "front"})) return false;
  if (const json* back = r_.Find(*paper, "back"); back && !r_.ReadColor(*back, at["back"], level_.paperBack))
    return false;
  if (const json* front = r_.Find(*paper, "front");
      front && !r_.ReadColor(*front, at["front"], level_.paperFront))
    return false;
  return true;
}

bool LevelReader::ReadParts(const json& doc) {
  const JsonPath at("parts");
  const json* parts = r_.Require(doc, "parts", JsonPath());
  if (!parts || !r_.ExpectArray(*parts, at, kMaxParts)) return false;
  if (parts->empty()) return r_.Fail(at, "a level needs at least one part");
  for (size_t i = 0; i < parts->size(); ++i) {
    const JsonPath pat = at[i];
    const json& p = (*parts)[i];
    if (!r_.ExpectObject(p, pat, {"id", "polygon", "order", "back", "front"})) return false;
    PartDef part;
    if (!partIds_.Declare(p, pat, part.id)) return false;
    const json* polygon = r_.Require(p, "polygon", pat);
    if (!polygon || !r_.ReadPolygon(*polygon, pat["polygon"], part.polygon)) return false;
    if (const json* order = r_.Find(p, "order");
        order && !r_.ReadInt(*order, pat["order"], kMaxStartOrder, part.order)) {
      return false;
    }
    // Called even when the key is missing: ReadFace then gets a null pointer together with the
    // sheet's own colour for that side.
    if (!r_.ReadFace(r_.Find(p, "back"), pat["back"], level_.paperBack, part.back)) return false;
    if (!r_.ReadFace(r_.Find(p, "front"), pat["front"], level_.paperFront, part.front)) return false;
    // One Declare and one push per element keep a part's index equal to its place in the file.
    // ReadGroup indexes level_.parts with resolved ids, so skipping an element between the two
    // would shift every later reference.
    level_.parts.push_back(std::move(part));
  }
  return true;
}

bool LevelReader::ReadLines(const json& doc) {
  const JsonPath at("lines");
  const json* lines = r_.Require(doc, "lines", JsonPath());
  if (!lines || !r_.ExpectArray(*lines, at, kMaxLines)) return false;
  for (size_t i = 0; i < lines->size(); ++i) {
    const JsonPath lat = at[i];
    const json& l = (*lines)[i];
    if (!r_.ExpectObject(l, lat, {"id", "from", "to"})) return false;
    LineDef line;
    if (!lineIds_.Declare(l, lat, line.id)) return false;
    const json* from = r_.Require(l, "from", lat);
    if (!from || !r_.ReadPoint(*from, lat["from"], line.from)) return false;
    const json* to = r_.Require(l, "to", lat);
    if (!to || !r_.ReadPoint(*to, lat["to"], line.to)) return false;
    // Two points this close give no dependable direction, and ReadGroup measures the distance of
    // part centres to this line.
    if (glm::length(line.to - line.from) < kOnLineTolerance)
      return r_.Fail(lat, "fold line has no length ('from' and 'to' coincide)");
    level_.lines.push_back(std::move(line));
  }
  return true;
}

bool LevelReader::ReadGroups(const json& doc) {
  const JsonPath at("groups");
  const json* groups = r_.Require(doc, "groups", JsonPath());
  if (!groups || !r_.ExpectArray(*groups, at, kMaxGroups)) return false;
  if (groups->empty()) return r_.Fail(at, "a level needs at least one fold group");
  // Ids first: prev and next may name groups further down the list.
  std::vector<std::string> ids;
  for (size_t i = 0; i < groups->size(); ++i) {
    const json& g = (*groups)[i];
    if (!r_.ExpectObject(g, at[i], {"id", "parts", "line", "prev", "next", "overlap"})) return false;
    // Declare writes the id into the string just appended, so ids[i] belongs to groups[i] in the
    // second pass.
    if (!groupIds_.Declare(g, at[i], ids.emplace_back())) return false;
  }
  for (size_t i = 0; i < groups->size(); ++i) {
    GroupDef group;
    group.id = ids[i];
    if (!ReadGroup((*groups)[i], at[i], group)) return false;
    level_.groups.push_back(std::move(group));
  }
  return true;
}

// One group, its id already known, as the next in level_.groups.
bool LevelReader::ReadGroup(const json& g, const JsonPath& gat, GroupDef& group) {
  // The group is appended only after this method succeeds, so the current size is the index it
  // will get: for the third group the size is 2, and a 2 in its prev or next means the group
  // itself.
  const int self = static_cast<int>(level_.groups.size());
  const json* parts = r_.Require(g, "parts", gat);
  if (!parts || !partIds_.ResolveList(*parts, gat["parts"], kMaxParts, group.parts)) return false;
  if (group.parts.empty()) return r_.Fail(gat["parts"], "a group needs at least one part");
  const json* line = r_.Find(g, "line");
  // An explicit null counts as a missing line, so both get the message that names the group.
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
  // The position k goes into the path, so the message points at the entry: in the second group,
  // prev resolving to [0, 1] fails at index 1 of prev.
  for (size_t k = 0; k < group.prev.size(); ++k) {
    if (group.prev[k] == self) return r_.Fail(gat["prev"][k], "a group cannot come before itself");
  }
  for (size_t k = 0; k < group.next.size(); ++k) {
    if (group.next[k] == self) return r_.Fail(gat["next"][k], "a group cannot come after itself");
  }
  for (size_t k = 0; k < group.overlap.size(); ++k) {
    if (Lists(group.parts, group.overlap[k])) {
      return r_.Fail(gat["overlap"][k], "part " +
                                            Quote(level_.parts[static_cast<size_t>(group.overlap[k])].id) +
                                            " is in the group itself");
    }
  }
  // The game takes a part's swing sense from the side of the line its centre lies on; on the
  // line that sense is undefined.
  const LineDef& axis = level_.lines[static_cast<size_t>(group.line)];
  for (size_t k = 0; k < group.parts.size(); ++k) {
    const PartDef& part = level_.parts[static_cast<size_t>(group.parts[k])];
    // Only the centre counts; a part may straddle the line. With a line along x = 0, a square from
    // x = -1 to 1 has its centre at distance 0 and is refused, while one from -1 to 3 has it at
    // distance 1.
    if (DistanceToLine(axis, PolygonCenter(part.polygon)) < kOnLineTolerance) {
      return r_.Fail(gat["parts"][k], "the centre of part " + Quote(part.id) +
                                          " lies on the group's fold line " + Quote(axis.id));
    }
  }
  return true;
}

bool LevelReader::ReadPicture(const json& doc) {
  const JsonPath at("picture");
  const json* picture = r_.Require(doc, "picture", JsonPath());
  if (!picture || !r_.ExpectObject(*picture, at,
                                   {"texture", "color", "uv", "map", "pieces", "size", "position", "order"}))
    return false;
  PictureDef& out = level_.picture;
  const json* size = r_.Require(*picture, "size", at);
  if (!size || !r_.ReadPoint(*size, at["size"], out.size)) return false;
  // Written as a negated "greater than" so that a NaN is refused along with zero and negative
  // sizes.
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
  // Only the face keys are copied, so size, position and order never reach ReadFace. With none of
  // them present it still gets an empty object, not a null pointer.
  for (const char* key : {"texture", "color", "uv", "map", "pieces"}) {
    if (const json* value = r_.Find(*picture, key)) face[key] = *value;
  }
  if (face.contains("texture") && !face.contains("uv")) {
    const glm::vec2 lo = out.position - out.size * 0.5f, hi = out.position + out.size * 0.5f;
    // Needs size and position, hence their being read first. Position (1, 2) and size (4, 6) give
    // lo (-1, -1) and hi (3, 5), so uv becomes [-1, -1, 3, 5].
    face["uv"] = json::array({lo.x, lo.y, hi.x, hi.y});
  }
  return r_.ReadFace(&face, at, level_.paperFront, out.face);
}

bool LevelReader::ReadWin(const json& doc) {
  const JsonPath at("win");
  const json* win = r_.Require(doc, "win", JsonPath());
  if (!win || !r_.ExpectArray(*win, at, kMaxWinEntries)) return false;
  for (size_t i = 0; i < win->size(); ++i) {
    int part = -1;
    if (!partIds_.Resolve((*win)[i], at[i], part)) return false;
    // Entries stay in file order, and nothing here refuses a part listed twice.
    level_.win.push_back(part);
  }
  // Neither case fails the read; the level loads with a warning. Empty needs its own branch
  // because 0 % 2 is 0 and would pass as even; three entries warn, four do not.
  if (level_.win.empty()) {
    level_.warnings.push_back("win: empty; every complete fold wins");
  } else if (level_.win.size() % 2 != 0) {
    level_.warnings.push_back("win: odd number of entries; every complete fold wins");
  }
  return true;
}

bool LevelReader::ReadCenter(const json& doc) {
  const json* center = r_.Require(doc, "center", JsonPath());
  // Required, and it must name a declared part; the index goes directly into level_.center.
  return center && partIds_.Resolve(*center, JsonPath("center"), level_.center);
}

}  // namespace levels
