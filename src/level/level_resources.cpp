#include "level/level_resources.h"

#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/world.h"
#include "level/level_builder.h"
#include "level/level_file.h"

namespace levels {
namespace {
constexpr size_t kMaxLevelDigits = 10;  // INT32_MAX has ten; the value is checked besides

eng::GameObject* LoadLevelTemplate(eng::World& world, const std::filesystem::path& levelsDir, int number) {
  const std::filesystem::path file = LevelFilePath(levelsDir, number);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    eng::LogInfo("no level file " + eng::QuoteForLog(file.string(), 400) + " for level " + std::to_string(number));
    return nullptr;
  }
  LevelLoadResult loaded = LoadLevelFile(file);
  if (!loaded.ok()) {
    eng::LogError("level " + std::to_string(number) + " not loaded: " + loaded.error + " (" + eng::QuoteForLog(file.string(), 400) + ")");
    return nullptr;
  }
  eng::GameObject* dash = world.LoadResource(kDashedLineResource);
  if (!dash) {
    eng::LogError("level " + std::to_string(number) + " not loaded: no dashed-line template");
    return nullptr;
  }
  return &BuildLevelTemplate(world, *loaded.level, "Lv" + std::to_string(number), *dash);
}
}  // namespace

std::optional<int> ParseLevelResourcePath(std::string_view path) {
  if (path.substr(0, kLevelResourcePrefix.size()) != kLevelResourcePrefix) return std::nullopt;
  const std::string_view digits = path.substr(kLevelResourcePrefix.size());
  if (digits.empty() || digits.size() > kMaxLevelDigits || digits[0] == '0') return std::nullopt;
  int64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

std::filesystem::path LevelFilePath(const std::filesystem::path& levelsDir, int levelNumber) {
  return levelsDir / ("lv" + std::to_string(levelNumber) + ".json");
}

ResourceProvider MakeLevelResourceProvider(std::filesystem::path levelsDir) {
  return [dir = std::move(levelsDir)](eng::World& world, std::string_view path) -> eng::GameObject* {
    if (path == kDashedLineResource) return &BuildDashedLineTemplate(world);
    if (path.substr(0, kLevelResourcePrefix.size()) != kLevelResourcePrefix) return nullptr;
    const std::optional<int> number = ParseLevelResourcePath(path);
    if (!number) {
      eng::LogError("no level template at " + eng::QuoteForLog(path) +
                    ": the level number must be plain decimal digits, 1 to 2147483647");
      return nullptr;
    }
    return LoadLevelTemplate(world, dir, *number);
  };
}

}  // namespace levels
