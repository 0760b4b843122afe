// Whether the fold groups of a level, once read, make an order the player can fold to the end.
// A group waits on every group in its 'prev' and may fold once they all have; 'next' is the
// same relation seen from the other side, so the two lists must agree. Groups that wait on each
// other in a cycle can never fold: such a level could never be completed. Each check records
// its refusal, with the path of the list at fault, on the reader it is given.
#pragma once

#include <vector>

#include "level/json_reader.h"
#include "level/level_file.h"

namespace levels {

// G lists H in 'next' exactly when H lists G in 'prev'.
bool CheckGroupListsAgree(const std::vector<GroupDef>& groups, JsonReader& reader);
// No group waits, directly or through others, on itself; the refusal names one such cycle.
bool CheckGroupsCanAllFold(const std::vector<GroupDef>& groups, JsonReader& reader);

}  // namespace levels
