/*
 * Turns layer names into ranks and back by position in one list, with index 1 as the fallback both
 * ways.
 */
#include "engine/sorting_layers.h"

#include "engine/log.h"

namespace eng {

// SortKey's default 1 and LineRenderer's 3 index this list, so reordering it changes them.
SortingLayers::SortingLayers() : names_{"Background", "Default", "Paper", "Line", "Image", "Overlay"} {}

int SortingLayers::IdOf(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] == name) return static_cast<int>(i);
  }
  LogWarning("unknown sorting layer " + QuoteForLog(name) + ", using Default");
  return 1;
}

const std::string& SortingLayers::NameOf(int id) const {
  if (id < 0 || static_cast<size_t>(id) >= names_.size()) return names_[1];
  return names_[static_cast<size_t>(id)];
}

}  // namespace eng
