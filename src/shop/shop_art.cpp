#include "shop/shop_art.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/content_source.h"
#include "engine/log.h"
#include "level/json_reader.h"

namespace {
// The "name" of each entry of a JSON array file, or "" where it has none; empty when the file is
// missing or is not an array.
std::vector<std::string> ReadNames(const std::string& file) {
  std::vector<std::string> names;
  const levels::JsonDocument doc = levels::ReadJsonFile(file, ShopArt::MAX_NAMES_FILE_BYTES);
  if (doc.error == "no such file") return names;
  if (!doc.ok() || !doc.value.is_array()) {
    eng::LogWarning("shop: " + eng::QuoteForLog(file) + ": " +
                    (doc.ok() ? std::string("not a JSON array") : doc.error) + "; default names are shown");
    return names;
  }
  const nlohmann::json& list = doc.value;
  for (const nlohmann::json& entry : list) {
    if (names.size() >= ShopArt::TRACK_COUNT + ShopArt::THEME_COUNT) break;  // only the first few are shown
    const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
    names.push_back(named ? entry["name"].get<std::string>() : std::string());
  }
  return names;
}

std::vector<std::string> Named(std::vector<std::string> names, int count, const char* fallback) {
  names.resize(static_cast<size_t>(count));
  for (size_t i = 0; i < names.size(); ++i) {
    // Names are single lines of modest length: the cards have room for one line.
    if (names[i].size() > 40 || names[i].find('\n') != std::string::npos) names[i].clear();
    if (names[i].empty()) names[i] = std::string(fallback) + " " + std::to_string(i + 1);
  }
  return names;
}
}  // namespace

ShopArt::ShopArt(std::string contentDir) : contentDir_(std::move(contentDir)) {
  trackNames = Named(ReadNames(contentDir_ + "/music/tracks.json"), TRACK_COUNT, "Track");
  themeNames = Named(ReadNames(contentDir_ + "/themes/themes.json"), THEME_COUNT, "Theme");
}

bool ShopArt::Exists(const std::string& path) const {
  if (contentDir_.empty()) return true;  // content served from elsewhere: the renderer decides
  // A host that fetches content as it is wanted knows what it will give before it is on disk.
  if (const eng::ContentSource* source = eng::CurrentContentSource()) {
    if (source->Ships(contentDir_ + "/" + path)) return true;
  }
  std::error_code error;
  return std::filesystem::is_regular_file(contentDir_ + "/" + path, error);
}

std::string ShopArt::Have(const std::string& path) const {
  if (Exists(path)) return path;
  if (reported_.insert(path).second)
    eng::LogWarning("shop: no " + eng::QuoteForLog(path) + " under " + eng::QuoteForLog(contentDir_, 400) +
                    "; drawn plain");
  return "";
}

eng::SpritePtr ShopArt::Sprite(const std::string& path, glm::vec2 size) const {
  if (Have(path).empty()) return nullptr;
  return eng::MakeRectSprite(path, size, path);
}
