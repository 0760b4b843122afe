// GameContent: where the game's content lives and what the game scene reads before it is
// built: the level library, the sound effects, the music list and the recorded track, the
// pictures of the screen. Read() runs on the loader's worker thread; the scene's build steps
// then use what it read on the main thread.
//
//   auto content = std::make_shared<app::GameContent>("/path/to/content");
//   content->Read(savedLevel, savedTrack);    // worker thread: files read, pictures decoded
//   content->fold                             // main thread, after Read returned
//
// The content folder follows the asset contract: ui/ (icons, panels, dots, logo, shadow),
// themes/, sounds/, music/, levels/, pictures/. Anything missing is logged once and left out;
// the game runs without it (plain colours, no sound, no music).
#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/ui_kit.h"
#include "engine/audio_clip.h"
#include "level/level_library.h"

namespace app {

class GameContent : public ui::Textures {
 public:
  explicit GameContent(std::string contentRoot, std::string levelsDir = {});

  const std::string& root() const { return root_; }
  levels::LevelLibrary& library() { return library_; }

  // Reads everything the game scene needs to open on `level` with `trackIndex` playing.
  void Read(int level, int trackIndex);
  // The textures the screen uses, each decoded ahead when the file is there.
  static std::vector<std::string> ScreenTextures();

  std::string Have(const std::string& path) const override;

  eng::AudioClipPtr fold;
  eng::AudioClipPtr unfold;
  eng::AudioClipPtr success;
  int lastLevel = 0;                  // the last of the run of level files 1..N
  float startupProgressShown = 0.0f;  // of the start-up bar, already shown by the host's own screen
  std::vector<std::string> tracks;    // track file paths, entry i = track i
  std::string trackPath;              // the recorded track, read ahead
  eng::AudioClipPtr trackClip;
  // A level link to play over the saved level once the game scene is in play ("" = none).
  std::string levelLink;

 private:
  eng::AudioClipPtr Effect(const std::string& name) const;

  std::string root_;
  levels::LevelLibrary library_;
  mutable std::mutex mutex_;
  mutable std::set<std::string> missing_;  // logged once each
};

}  // namespace app
