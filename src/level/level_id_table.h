// The ids of one kind in a level file (parts, lines or groups), each turned into its index in
// file order: a second use of an id is refused, and so is a reference to an id never given or
// a list that names one id twice. Failures are recorded on the reader the table was made with.
//
//   levels::IdTable parts(reader, "part");
//   if (!parts.Declare(part, at, id)) ...             // "duplicate part id 'base'"
//   int index; if (!parts.Resolve(value, at, index)) ...  // "unknown part id 'ghost'"
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "level/level_field_reader.h"

namespace levels {

class IdTable {
 public:
  IdTable(LevelFieldReader& reader, std::string kind) : reader_(reader), kind_(std::move(kind)) {}

  // Reads the "id" of `entry` (the object at `at`) into `out` and gives it the next index.
  bool Declare(const nlohmann::json& entry, const JsonPath& at, std::string& out);
  bool Resolve(const nlohmann::json& value, const JsonPath& at, int& out) const;
  // A list of at most `maxSize` ids, each at most once.
  bool ResolveList(const nlohmann::json& value, const JsonPath& at, size_t maxSize,
                   std::vector<int>& out) const;

 private:
  LevelFieldReader& reader_;
  std::string kind_;
  std::map<std::string, int, std::less<>> index_;
};

}  // namespace levels
