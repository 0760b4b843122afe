// The resource paths of level templates and the level files they name; the provider that loads
// them is LevelLibrary's (level_library.h).
//
//   world.SetResourceProvider(levels::MakeLevelResourceProvider("content/levels"));
//   eng::GameObject* lv = world.LoadResource("Prefabs/Level/Lv3");   // reads content/levels/lv3.json
//   if (!lv) ...                                                      // no such level, or a bad file
//
// "Prefabs/Level/Lv" + n, with n a level number in decimal (digits only, no sign, no leading
// zero, at most 2147483647), maps to <levels dir>/lv<n>.json; only that number ever reaches the
// file system. The file is read, checked, built into a template (level_builder.h) and returned;
// the world keeps it registered, so each file is read once per world. A missing file returns
// nullptr with an information line (the level manager folds numbers beyond the last level back
// onto existing ones, so it asks for missing levels as a matter of course); a malformed file
// returns nullptr with an error line naming the file and the field.
// The dashed-line template the fold lines copy is a resource of its own, "Prefabs/Level/DashedLine",
// built once per world by the same provider. Other paths are not this provider's: nullptr, silently.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace levels {

inline constexpr std::string_view kLevelResourcePrefix = "Prefabs/Level/Lv";
inline constexpr std::string_view kDashedLineResource = "Prefabs/Level/DashedLine";

using ResourceProvider = std::function<eng::GameObject*(eng::World&, std::string_view)>;

// The level number of "Prefabs/Level/Lv<n>"; nullopt for anything else (also "Lv0", "Lv01",
// "Lv+1", "Lv1/../x").
std::optional<int> ParseLevelResourcePath(std::string_view path);
// <levelsDir>/lv<n>.json
std::filesystem::path LevelFilePath(const std::filesystem::path& levelsDir, int levelNumber);

}  // namespace levels
