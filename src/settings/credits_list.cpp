/*
 * Turns the credits JSON into a checked list, stopping at the first problem and saying where it
 * is. ReadCreditsFile loads the file and passes it to ParseCredits, which runs ReadEntry over the
 * project and then over each component. An error travels up as text and gains its location on the
 * way, and an empty error is the only sign of success. After a failure the list may be partly
 * filled, so callers test ok() before using it.
 */
#include "settings/credits_list.h"

#include "engine/log.h"
#include "level/json_reader.h"

namespace credits {
namespace {

// Reads one entry; returns the first problem as "<path>: <what>", "" when sound.
std::string ReadEntry(const nlohmann::json& value, const std::string& path, bool project, Entry& entry) {
  if (!value.is_object()) return path + ": not an object";
  // One table serves both shapes of entry: the flag `project` flips which keys are required. The
  // project must give "summary", which lands in `use`, and may leave out "id" or "author"; a
  // component must give those.
  const struct {
    const char* key;
    std::string* field;
    bool required;
  } texts[] = {{"id", &entry.id, !project},
               {"name", &entry.name, true},
               {"kind", &entry.kind, !project},
               {"author", &entry.author, !project},
               {"origin", &entry.origin, !project},
               {"licence", &entry.licence, true},
               {"licenceFile", &entry.licenceFile, true},
               {"use", &entry.use, !project},
               {"summary", &entry.use, project},
               {"changes", &entry.changes, !project}};
  for (const auto& t : texts) {
    // at() rather than an iterator: g++ -O3 sees a null json behind find()'s iterator.
    if (!value.contains(t.key)) {
      if (t.required) return path + "." + t.key + ": missing";
      continue;
    }
    const nlohmann::json& text = value.at(t.key);
    // Applies to optional keys too: a key may be absent, but once present it must hold a non-empty
    // text.
    if (!text.is_string() || text.get_ref<const std::string&>().empty())
      return path + "." + t.key + ": not a text";
    *t.field = text.get<std::string>();
  }
  const struct {
    const char* key;
    std::vector<std::string>* list;
  } lists[] = {{"files", &entry.files}, {"headers", &entry.headers}};
  for (const auto& l : lists) {
    if (!value.contains(l.key)) continue;
    const nlohmann::json& list = value.at(l.key);
    if (!list.is_array()) return path + "." + l.key + ": not a list";
    for (const nlohmann::json& item : list) {
      if (!item.is_string() || item.get_ref<const std::string&>().empty())
        return path + "." + l.key + ": not a list of texts";
      l.list->push_back(item.get<std::string>());
    }
  }
  const struct {
    const char* key;
    bool* flag;
  } flags[] = {{"desktop", &entry.desktop}, {"web", &entry.web}};
  // An absent flag keeps the entry's default of false.
  for (const auto& f : flags) {
    const auto found = value.find(f.key);
    if (found == value.end()) continue;
    if (!found->is_boolean()) return path + "." + f.key + ": not true or false";
    *f.flag = found->get<bool>();
  }
  return {};
}

}  // namespace

ReadResult ParseCredits(const nlohmann::json& document) {
  ReadResult result;
  if (!document.is_object()) {
    result.error = "not an object";
    return result;
  }
  const auto project = document.find("project");
  if (project == document.end()) {
    result.error = "project: missing";
    return result;
  }
  result.error = ReadEntry(*project, "project", true, result.list.project);
  if (!result.ok()) return result;
  const auto components = document.find("components");
  if (components == document.end() || !components->is_array()) {
    result.error = "components: not a list";
    return result;
  }
  for (size_t i = 0; i < components->size(); ++i) {
    Entry entry;
    result.error = ReadEntry((*components)[i], "components[" + std::to_string(i) + "]", false, entry);
    if (!result.ok()) return result;
    // Ids must be unique, and the later of two equal ones is reported: if entries 0 and 2 share an
    // id, the error names components[2].id.
    for (const Entry& earlier : result.list.components) {
      if (earlier.id == entry.id) {
        result.error =
            "components[" + std::to_string(i) + "].id: " + eng::QuoteForLog(entry.id) + " given twice";
        return result;
      }
    }
    result.list.components.push_back(std::move(entry));
  }
  return result;
}

ReadResult ReadCreditsFile(const std::string& path) {
  const levels::JsonDocument doc = levels::ReadJsonFile(path, kMaxCreditsFileBytes);
  ReadResult result;
  if (!doc.ok()) {
    result.error = path + ": " + doc.error;
    return result;
  }
  result = ParseCredits(doc.value);
  // Puts the file in front, so a full message reads like "<path>: components[2].licence: missing".
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

}  // namespace credits
