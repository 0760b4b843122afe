// Sorting layers, back to front. A sprite's place in the draw order is (layer rank, order within
// the layer, creation sequence); a higher order is drawn above.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SortingLayers {
 public:
  SortingLayers();
  // The layer's id (its rank), or the rank of "Default" for an unknown name.
  int IdOf(std::string_view name) const;
  const std::string& NameOf(int id) const;
  int DefaultId() const { return IdOf("Default"); }
  size_t size() const { return names_.size(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace eng
