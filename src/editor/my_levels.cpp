/*
 * Keeps levels in the preferences store as one text per level plus a list of ids, and treats both
 * as untrusted when reading them back. Save turns the document and level text into JSON; Load
 * reverses that through FromJson, which stops at the first field that breaks a rule. Ids and
 * WriteIds are the only way to the list, so anything Ids leaves out disappears from the store at
 * the next write. Nothing is cached: each call reads the store afresh.
 */
#include "editor/my_levels.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"
#include "engine/preferences.h"
#include "level/level_file.h"
#include "locale/language.h"

namespace editor {
namespace {

std::string EntryKey(int id) {
  return MyLevels::ENTRY_KEY_PREFIX + std::to_string(id);
}

// The level file goes in as one string, not as nested JSON, so it comes back exactly as text for
// the level reader.
nlohmann::json ToJson(const EditorDocument& document, const std::string& levelText) {
  nlohmann::json cuts = nlohmann::json::array();
  for (const glm::dvec4& c : document.cuts) cuts.push_back({c.x, c.y, c.z, c.w});
  return {{"picture", document.picture}, {"cuts", cuts}, {"orders", document.orders}, {"level", levelText}};
}

// The entry's fields, every one checked for its type and bounds; "" when they read.
std::string FromJson(const std::string& text, SavedLevel& level) {
  // The size is tested before parsing, so an oversized text costs no parse.
  if (text.size() > MyLevels::kMaxEntryBytes)
    return "larger than " + std::to_string(MyLevels::kMaxEntryBytes) + " bytes";
  // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return "not a JSON object";
  const auto picture = json.find("picture"), cuts = json.find("cuts"), orders = json.find("orders"),
             file = json.find("level");
  if (picture == json.end() || !picture->is_string() || cuts == json.end() || !cuts->is_array() ||
      orders == json.end() || !orders->is_array() || file == json.end() || !file->is_string()) {
    return "missing or mistyped fields (picture, cuts, orders, level)";
  }
  // There may be one more order than cuts because the base has an entry too: 8 cuts go with 9
  // orders. Whether the orders form a proper sequence is left to LevelEditor::Open.
  if (cuts->size() > static_cast<size_t>(LevelEditor::kMaxFlaps) ||
      orders->size() > static_cast<size_t>(LevelEditor::kMaxFlaps) + 1) {
    return "more cuts than a sheet can have";
  }
  level.document.picture = picture->get<std::string>();
  for (const nlohmann::json& c : *cuts) {
    if (!c.is_array() || c.size() != 4) return "a cut that is not four numbers";
    glm::dvec4 cut;
    for (int k = 0; k < 4; ++k) {
      if (!c[static_cast<size_t>(k)].is_number()) return "a cut that is not four numbers";
      const double v = c[static_cast<size_t>(k)].get<double>();
      // Written as a negated range so that a NaN, which fails both comparisons, is refused as
      // well.
      if (!(v > -100.0 && v < 100.0)) return "a cut outside the sheet";
      cut[k] = v;
    }
    level.document.cuts.push_back(cut);
  }
  for (const nlohmann::json& o : *orders) {
    if (!o.is_number_integer()) return "a fold order that is not a whole number";
    level.document.orders.push_back(o.get<int>());
  }
  level.levelText = file->get<std::string>();
  const levels::LevelLoadResult parsed = levels::ParseLevelFile(level.levelText, "my level");
  if (!parsed.ok()) return "its level file is refused: " + parsed.error;
  return {};
}

}  // namespace

std::vector<int> MyLevels::Ids() {
  std::vector<int> ids;
  std::istringstream list(eng::CurrentPreferences().GetString(INDEX_KEY, ""));
  std::string word;
  while (std::getline(list, word, ',') && ids.size() < static_cast<size_t>(kMaxLevels)) {
    char* end = nullptr;
    const long id = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a number: "12x" stops at the x and is left out. Zero is barred
    // because Save uses it for failure, and the upper limit keeps the cast to int exact.
    if (end == word.c_str() || *end != '\0' || id <= 0 || id > 1'000'000) {
      eng::LogWarning("my levels: the list names " + eng::QuoteForLog(word) +
                      ", which is no level id; left out");
      continue;
    }
    // A repeated id keeps its first place, so List does not show a level twice.
    if (std::find(ids.begin(), ids.end(), static_cast<int>(id)) == ids.end())
      ids.push_back(static_cast<int>(id));
  }
  return ids;
}

void MyLevels::WriteIds(const std::vector<int>& ids) {
  std::string list;
  for (int id : ids) list += (list.empty() ? "" : ",") + std::to_string(id);
  eng::CurrentPreferences().SetString(INDEX_KEY, list);
}

int MyLevels::Save(int id, const EditorDocument& document, const std::string& levelText, std::string& error) {
  std::vector<int> ids = Ids();
  // An id that is not in the list is saved as a new level under a new number, so callers must go
  // on with the returned id.
  const bool known = id > 0 && std::find(ids.begin(), ids.end(), id) != ids.end();
  if (!known) {
    if (ids.size() >= static_cast<size_t>(kMaxLevels)) {
      error = Tr(TextKey::EditorLevelsFull, kMaxLevels);
      return 0;
    }
    id = 1;
    // One above the largest in use: 2, 5 and 3 give 6. Gaps are not filled, but the number of a
    // deleted last level can come back.
    for (int other : ids) id = std::max(id, other + 1);
  }
  const std::string text = ToJson(document, levelText).dump();
  // Tested before anything is written, so a refused save leaves the stored level as it was.
  if (text.size() > kMaxEntryBytes) {
    error = Tr(TextKey::EditorTooLarge);
    return 0;
  }
  // The entry is written before the list, so the list does not name a level whose text has yet to
  // be stored. Replacing a level leaves the list alone and keeps its place.
  eng::CurrentPreferences().SetString(EntryKey(id), text);
  if (!known) {
    ids.push_back(id);
    WriteIds(ids);
  }
  return id;
}

std::optional<SavedLevel> MyLevels::Load(int id, std::string& error) {
  SavedLevel level;
  level.id = id;
  level.name = "My level " + std::to_string(id);
  const std::string text = eng::CurrentPreferences().GetString(EntryKey(id), "");
  // An empty text counts as no entry; Delete writes one to blank a level.
  if (text.empty()) {
    error = "my levels: " + level.name + " is not in the store";
    return std::nullopt;
  }
  if (std::string problem = FromJson(text, level); !problem.empty()) {
    error = "my levels: " + level.name + " is refused: " + problem;
    return std::nullopt;
  }
  return level;
}

std::vector<SavedLevel> MyLevels::List(std::vector<std::string>* refused) {
  std::vector<SavedLevel> levels;
  for (int id : Ids()) {
    std::string error;
    if (std::optional<SavedLevel> level = Load(id, error)) {
      levels.push_back(std::move(*level));
    } else {
      // A refused entry is logged and skipped, but its id stays in the list and its text in the
      // store.
      eng::LogWarning(error);
      if (refused) refused->push_back(error);
    }
  }
  return levels;
}

void MyLevels::Delete(int id) {
  std::vector<int> ids = Ids();
  ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
  // The reverse of Save: the id leaves the list first, then the entry is blanked.
  WriteIds(ids);
  eng::CurrentPreferences().SetString(EntryKey(id), "");
}

}  // namespace editor
