// The layout of a level document: which keys it holds, in which order its sections are read
// (paper, parts, lines, groups, picture, win, centre), and how the sections refer to each
// other by id. It fills a LevelFile from a parsed document or records the first thing wrong;
// the values themselves are read by level_field_reader.h, the ids resolved by
// level_id_table.h, the fold order judged by level_group_order.h. ParseLevelFile is the way
// in; this is its inside.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "level/level_field_reader.h"
#include "level/level_file.h"
#include "level/level_id_table.h"

namespace levels {

class LevelReader {
 public:
  explicit LevelReader(LevelFile& level);
  // False, with error() saying where and why, when the document is not a level this build reads.
  bool Read(const nlohmann::json& doc);
  const std::string& error() const { return r_.error(); }

 private:
  bool ReadHeader(const nlohmann::json& doc);
  bool ReadPaper(const nlohmann::json& doc);
  bool ReadParts(const nlohmann::json& doc);
  bool ReadLines(const nlohmann::json& doc);
  bool ReadGroups(const nlohmann::json& doc);
  bool ReadGroup(const nlohmann::json& value, const JsonPath& at, GroupDef& group);
  bool ReadPicture(const nlohmann::json& doc);
  bool ReadWin(const nlohmann::json& doc);
  bool ReadCenter(const nlohmann::json& doc);

  LevelFile& level_;
  LevelFieldReader r_;
  IdTable partIds_, lineIds_, groupIds_;
};

}  // namespace levels
