// ShopArt: the shop's content, found under the content folder, and the names shown for it; the
// textures the kit's buttons take (ui::Textures) for the shop's controls.
//
//   ShopArt art("/path/to/content");
//   eng::SpritePtr frame = art.Sprite("shop/track_card.png", {470, 220});   // none when missing
//   art.trackNames[3];                                                        // "..." or "Track 4"
//
// Paths are relative to the content folder, as the renderer takes them. A file that is not
// there gives no sprite, so the widget draws as a plain colour (or, for an icon, not at all),
// with one warning per file. With an empty content folder (content served from elsewhere, as
// on the web) every file is taken to exist and the default names are shown. Track names come from
// music/tracks.json ([{"file", "name"}]) and theme names from themes/themes.json ([{"name"}]); a missing or
// malformed list, or an entry without a name, falls back to "Track <n>" / "Theme <n>" (n counted from 1).
#pragma once

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "common/ui_kit.h"
#include "engine/sprite.h"

class ShopArt : public ui::Textures {
 public:
  static constexpr int TRACK_COUNT = 11;
  static constexpr int THEME_COUNT = 6;
  static constexpr size_t MAX_NAMES_FILE_BYTES = 64 * 1024;  // tracks.json, themes.json

  explicit ShopArt(std::string contentDir);

  // A rectangle sprite of the file; `size` gives the aspect ratio. None when the file is missing.
  eng::SpritePtr Sprite(const std::string& path, glm::vec2 size = {1.0f, 1.0f}) const;
  bool Exists(const std::string& path) const;
  // The kit's look-up: `path` when it is there, else "" (with the same one warning as Sprite).
  std::string Have(const std::string& path) const override;

  static std::string IconPath(const std::string& icon) { return "ui/icons/" + icon + ".png"; }
  static std::string ThemePath(int i) { return "themes/theme" + std::to_string(i) + ".png"; }
  static std::string ThumbPath(int i) { return "themes/theme" + std::to_string(i) + "_thumb.png"; }
  static std::string GrayThumbPath(int i) { return "themes/theme" + std::to_string(i) + "_thumb_gray.png"; }

  const std::string& contentDir() const { return contentDir_; }

  std::vector<std::string> trackNames;  // TRACK_COUNT entries
  std::vector<std::string> themeNames;  // THEME_COUNT entries

 private:
  std::string contentDir_;
  mutable std::set<std::string> reported_;
};
