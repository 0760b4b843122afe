/*
 * Finds content under one root folder and loads what the game scene opens with. Read fills the
 * public fields in one pass, and Have decides for textures and effects whether a file can be used,
 * giving back its path or an empty string. Effects and tracks that can't be had leave null clips
 * or empty strings behind, so users of the fields must test them.
 */
#include "app/game_content.h"

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/audio_loader.h"
#include "engine/content_source.h"
#include "engine/image_store.h"
#include "engine/log.h"
#include "level/game_manager.h"
#include "settings/music_manager.h"

namespace app {

// library_ is built from root_, not from the parameter already moved from, so root_ must stay
// declared before library_ in the class.
GameContent::GameContent(std::string contentRoot, std::string levelsDir)
    : root_(std::move(contentRoot)), library_(levelsDir.empty() ? root_ + "/levels" : levelsDir, root_) {}

std::vector<std::string> GameContent::ScreenTextures() {
  std::vector<std::string> textures = {"ui/circle.png",
                                       "ui/button.png",
                                       "ui/dot.png",
                                       "ui/dot_outline.png",
                                       "ui/corner_top_left.png",
                                       "ui/corner_top_right.png",
                                       "ui/corner_bottom_left.png",
                                       "ui/corner_bottom_right.png",
                                       "themes/theme0.png"};
  // Each name becomes a full path, so "hint" is listed as ui/icons/hint.png.
  for (const char* icon : {"sound_on", "sound_off", "music_on", "music_off", "vibration_on", "vibration_off",
                           "skip", "hint", "close", "star", "star_outline", "wifi_off"}) {
    textures.push_back(std::string("ui/icons/") + icon + ".png");
  }
  for (int i = 1; i <= 5; ++i) textures.push_back("themes/theme" + std::to_string(i) + "_thumb.png");
  return textures;
}

std::string GameContent::Have(const std::string& path) const {
  // A host that fetches content as it is wanted knows what it will give; the file may not be
  // on disk yet.
  if (const eng::ContentSource* source = eng::CurrentContentSource()) {
    // A source that does not ship the file is not the last word: the disk is still checked below.
    if (source->Ships(root_ + "/" + path)) return path;
  }
  std::error_code ec;
  if (std::filesystem::exists(root_ + "/" + path, ec)) return path;
  std::lock_guard<std::mutex> hold(mutex_);
  // insert reports true only the first time a path is added, which limits the warning to one per
  // path. The lock is needed because Read calls this on the worker thread while other callers may
  // be on the main thread.
  if (missing_.insert(path).second)
    eng::LogWarning("content: no " + eng::QuoteForLog(path) + " under " + eng::QuoteForLog(root_, 400) +
                    "; left out");
  return {};
}

eng::AudioClipPtr GameContent::Effect(const std::string& name) const {
  const std::string path = "sounds/" + name + ".ogg";
  if (Have(path).empty()) return nullptr;
  return eng::LoadAudioClip(root_ + "/" + path, eng::AudioLoad::Decode);
}

void GameContent::Read(int level, int trackIndex) {
  const auto started = std::chrono::steady_clock::now();
  // The level in play first: its file and pictures are what the first frame needs most.
  lastLevel = library_.LastOfRun();
  // If a level can't be read, the search steps down by LEVEL_FOLD_BACK and stops at the first that
  // can, or below 1 with none read. lastLevel must be set first, since the starting point depends
  // on it.
  for (int n = GameManager::FoldBackStart(level, lastLevel); n >= 1; n -= GameManager::LEVEL_FOLD_BACK) {
    if (library_.ReadNow(n)) break;
  }
  for (const std::string& texture : ScreenTextures()) {
    if (!Have(texture).empty()) eng::PreloadImage(root_, texture);
  }
  fold = Effect("fold");
  unfold = Effect("unfold");
  success = Effect("success");
  tracks = MusicManager::ReadTrackList(root_);
  // The sign test comes first, so the later casts to size_t never see a negative index. An index
  // past the list or an empty entry leaves trackPath empty and trackClip null.
  if (trackIndex >= 0 && trackIndex < static_cast<int>(tracks.size()) &&
      !tracks[static_cast<size_t>(trackIndex)].empty()) {
    trackPath = tracks[static_cast<size_t>(trackIndex)];
    trackClip = eng::LoadAudioClip(trackPath, eng::AudioLoad::Stream);
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
  // Counted in microseconds and divided by 1000.0 to keep the fraction: 12345 is logged as about
  // 12.345 ms.
  eng::LogInfo("game scene content read in " + std::to_string(ms.count() / 1000.0) + " ms");
}

}  // namespace app
