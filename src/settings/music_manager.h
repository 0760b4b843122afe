// MusicManager: the background music, one looping track at a time, behind the music switch.
//
//   MusicManager& music = gameManager.AddComponent<MusicManager>();
//   music.clips = MusicManager::ReadTrackList("content");   // content/music/tracks.json
//   ...                                                      // at start: the recorded track plays
//   music.PlayPreviewMusic(3);                               // a locked track, nothing recorded
//   music.StopPreviewMusic();                                // back to the recorded track
//   music.PlayMusic(2);                                      // track 2 is now the one in use
//
// `clips` lists the tracks by file path, entry i being track i (the shop's card i). A track is
// read only when it is about to play, and its Ogg Vorbis data is decoded by the mixer while it
// plays (eng::AudioLoad::Stream), so a dozen tracks cost the memory of the one in use. The
// loader can hand over the track it read ahead (AdoptClip), so the first track plays without
// touching the disk on the main thread.
//
// Whenever a track starts as the one in use it is recorded: "CurrentTrackIndex" and the single
// Selected status among the track status keys. A preview records nothing. The source plays at
// volume 0.7 and loops, previews included.
//
// A recorded index outside the list (a damaged store) falls back to track 0 with a warning; an
// index outside the list passed to an operation is refused with a warning. A track file that
// cannot be read plays nothing (the loader has logged why) and the game goes on.
#pragma once

#include <string>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class AudioSource;
}

class MusicManager : public eng::ComponentOf<MusicManager> {
 public:
  static constexpr float MUSIC_VOLUME = 0.7f;

  std::vector<std::string> clips;  // track file paths; entry i is track i

  void PlayMusic(int index);
  void PlayPreviewMusic(int index);
  void StopPreviewMusic();
  void MusicToggle();

  bool IsMusicEnabled() const { return _musicEnable; }
  int CurrentClipIndex() const { return _currentClipIndex; }
  // The file the source holds now ("" before start or when none could be read).
  const std::string& SourceClipPath() const { return _sourcePath; }
  // A clip the loader read ahead for `path`; used instead of reading the file again.
  void AdoptClip(const std::string& path, eng::AudioClipPtr clip);
  // The source every MusicManager plays on: the one made by the last to start.
  static eng::AudioSource* AudioSrc();

  // The track files listed in <contentRoot>/music/tracks.json ([{"file": "track00.ogg", ...}]),
  // as paths under <contentRoot>/music. Empty, with a warning, when the list is missing or
  // malformed; an entry without a plain file name stays as an empty path (it plays nothing), so
  // the tracks after it keep their indices.
  static std::vector<std::string> ReadTrackList(const std::string& contentRoot);

 protected:
  void Start() override;

 private:
  bool ValidIndex(int index) const { return index >= 0 && index < static_cast<int>(clips.size()); }
  // Puts track `index` on the source (reading it if needed); false when it cannot play.
  bool SetSourceClip(int index);
  void PlayFromStart(int index);

  static eng::Ref<eng::AudioSource> _audioSrc;
  bool _musicEnable = true;
  int _currentClipIndex = 0;
  std::string _sourcePath;
  std::string _adoptedPath;
  eng::AudioClipPtr _adoptedClip;
};
