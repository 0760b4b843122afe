/*
 * Checks the fold order held in the groups' 'prev' and 'next' lists, whose entries are used
 * unchecked as indexes into the same vector and so must be in range. One check compares the lists
 * with each other, the other looks for cycles. The agreement check belongs first, because the
 * cycle check counts waits from 'prev' but releases them along 'next'.
 */
#include "level/level_group_order.h"

#include <algorithm>
#include <string>

#include "engine/log.h"

namespace levels {
namespace {

bool Lists(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

bool CheckGroupListsAgree(const std::vector<GroupDef>& groups, JsonReader& reader) {
  const JsonPath at("groups");
  for (size_t g = 0; g < groups.size(); ++g) {
    const GroupDef& group = groups[g];
    const int self = static_cast<int>(g);
    for (size_t k = 0; k < group.next.size(); ++k) {
      const GroupDef& other = groups[static_cast<size_t>(group.next[k])];
      if (!Lists(other.prev, self)) {
        return reader.Fail(at[g]["next"][k], "group " + eng::QuoteForLog(other.id) + " does not list " +
                                                 eng::QuoteForLog(group.id) + " in its 'prev'");
      }
    }
    // The first loop cannot see a wait that only the waiting group lists. If B has A in 'prev' and
    // A has nothing in 'next', only this loop finds it.
    for (size_t k = 0; k < group.prev.size(); ++k) {
      const GroupDef& other = groups[static_cast<size_t>(group.prev[k])];
      if (!Lists(other.next, self)) {
        return reader.Fail(at[g]["prev"][k], "group " + eng::QuoteForLog(other.id) + " does not list " +
                                                 eng::QuoteForLog(group.id) + " in its 'next'");
      }
    }
  }
  return true;
}

// Peeling off, again and again, the groups whose waits are all met leaves exactly the groups on
// or behind a cycle.
bool CheckGroupsCanAllFold(const std::vector<GroupDef>& groups, JsonReader& reader) {
  const size_t count = groups.size();
  std::vector<size_t> waiting(count);
  std::vector<int> ready;
  for (size_t g = 0; g < count; ++g) {
    waiting[g] = groups[g].prev.size();
    if (waiting[g] == 0) ready.push_back(static_cast<int>(g));
  }
  // With group 0 free and groups 1 and 2 waiting on each other, only group 0 is released, and 1 of
  // 3 reveals the cycle.
  size_t released = 0;
  while (!ready.empty()) {
    const int g = ready.back();
    ready.pop_back();
    ++released;
    for (int n : groups[static_cast<size_t>(g)].next) {
      if (--waiting[static_cast<size_t>(n)] == 0) ready.push_back(n);
    }
  }
  if (released == count) return true;
  // Walk back along unmet waits from a stuck group until a group repeats: that is the cycle.
  size_t at = 0;
  while (waiting[at] == 0) ++at;
  // Holds each group's position in `walk`, or -1. A stuck group has at least one unmet wait, so
  // the walk can go on until it repeats.
  std::vector<int> seen(count, -1);
  std::vector<size_t> walk;
  while (seen[at] < 0) {
    seen[at] = static_cast<int>(walk.size());
    walk.push_back(at);
    for (int p : groups[at].prev) {
      if (waiting[static_cast<size_t>(p)] > 0) {
        at = static_cast<size_t>(p);
        break;
      }
    }
  }
  // Printed backwards, so that each group stands before the one waiting on it. For the walk 3, 1,
  // 2 that returns to 1, this gives 2 -> 1 -> 2; group 3 only led to the cycle and is left out.
  std::string cycle;
  for (size_t k = walk.size(); k-- > static_cast<size_t>(seen[at]);)
    cycle += eng::QuoteForLog(groups[walk[k]].id) + " -> ";
  cycle += eng::QuoteForLog(groups[walk.back()].id);
  return reader.Fail(JsonPath("groups")[at]["prev"],
                     "groups wait on each other in a cycle (" + cycle + "); none of them can ever fold");
}

}  // namespace levels
