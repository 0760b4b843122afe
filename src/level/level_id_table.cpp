/*
 * Numbers ids from 0 in the order they are declared and looks up later references in the same map,
 * so an id has to be declared before anything refers to it. Each method stops at its first failure
 * and returns false.
 */
#include "level/level_id_table.h"

#include <algorithm>

#include "engine/log.h"

namespace levels {

bool IdTable::Declare(const nlohmann::json& entry, const JsonPath& at, std::string& out) {
  const nlohmann::json* id = reader_.Require(entry, "id", at);
  if (!id || !reader_.ReadId(*id, at["id"], out)) return false;
  // The size is read before the insertion, so the first id gets 0. A duplicate leaves the map as
  // it was.
  if (!index_.emplace(out, static_cast<int>(index_.size())).second)
    return reader_.Fail(at["id"], "duplicate " + kind_ + " id " + eng::QuoteForLog(out));
  return true;
}

bool IdTable::Resolve(const nlohmann::json& value, const JsonPath& at, int& out) const {
  std::string id;
  if (!reader_.ReadId(value, at, id)) return false;
  auto it = index_.find(id);
  if (it == index_.end()) return reader_.Fail(at, "unknown " + kind_ + " id " + eng::QuoteForLog(id));
  out = it->second;
  return true;
}

bool IdTable::ResolveList(const nlohmann::json& value, const JsonPath& at, size_t maxSize,
                          std::vector<int>& out) const {
  if (!reader_.ExpectArray(value, at, maxSize)) return false;
  out.clear();
  for (size_t i = 0; i < value.size(); ++i) {
    int index = -1;
    if (!Resolve(value[i], at[i], index)) return false;
    // Comparing indexes is enough, since each id has its own. On a refusal `out` keeps the entries
    // accepted so far.
    if (std::find(out.begin(), out.end(), index) != out.end()) {
      return reader_.Fail(at[i], kind_ + " id " + eng::QuoteForLog(value[i].get_ref<const std::string&>()) +
                                     " is listed twice");
    }
    out.push_back(index);
  }
  return true;
}

}  // namespace levels
