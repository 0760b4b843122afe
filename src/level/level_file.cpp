/*
 * Takes a level from a path or from text in memory to a LevelFile, or to one error message that
 * starts with the file's name. Loading reads the bytes and hands them to the parser, which checks
 * the size, parses the JSON and lets LevelReader fill the level, stopping at the first step that
 * fails.
 */
#include "level/level_file.h"

#include <string>

#include "engine/content_file.h"
#include "engine/log.h"
#include "level/json_reader.h"
#include "level/level_reader.h"

// Reading never throws: the web build may run without exception support, and a hostile file must
// end in a message, not an abort. Every check returns false after recording the first failure.

namespace levels {

// Scans in file order, so the first match would win if an id occurred twice.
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
  // Filled as a local and moved into the result only on success, so a half-read level never
  // reaches the caller.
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
  // Compares the reason's exact text, so this wording must stay in step with ReadWholeFile.
  if (why == "no such file") {
    result.error =
        eng::QuoteForLog(name) + ": no such level file (" + eng::QuoteForLog(path.string(), 400) + ")";
    return result;
  }
  if (!why.empty()) {
    // rfind at position 0 tests for a prefix; "file " is added so the message reads like the
    // parser's own size error.
    result.error = eng::QuoteForLog(name) + ": " + (why.rfind("larger", 0) == 0 ? "file " + why : why);
    return result;
  }
  return ParseLevelFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), name);
}

}  // namespace levels
