// A dictionary of dictionaries: values reached by two keys, grouped by the first.
//
//   MultiKeyDictionary<std::string, int, float> table;
//   table["easy"][3] = 0.5f;          // operator[] creates the inner dictionary (and the entry)
//   table.ContainsKey("hard", 3);     // false, and creates nothing
//
// It is a std::unordered_map from T1 to inner maps (a hash map: no order is promised, and the
// keys need only hashing and equality), with every operation of that map, plus the two-key test.
// Do not delete one through a pointer to the map type: the map has no virtual destructor.
#pragma once

#include <unordered_map>
#include <utility>

template <typename T1, typename T2, typename T3>
class MultiKeyDictionary : public std::unordered_map<T1, std::unordered_map<T2, T3>> {
 public:
  using Inner = std::unordered_map<T2, T3>;
  using Base = std::unordered_map<T1, Inner>;
  using Base::Base;

  // The inner dictionary stored under key, first storing an empty one if there is none.
  Inner& operator[](const T1& key) { return Base::try_emplace(key).first->second; }
  Inner& operator[](T1&& key) { return Base::try_emplace(std::move(key)).first->second; }

  // True when an inner dictionary is stored under key1 and it holds key2. Stores nothing.
  bool ContainsKey(const T1& key1, const T2& key2) const {
    auto outer = Base::find(key1);
    return outer != Base::end() && outer->second.find(key2) != outer->second.end();
  }
};
