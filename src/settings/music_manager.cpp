/*
 * Plays one track at a time on a single audio source and records which track is in use. Start
 * creates the source and restores the saved track; after that, playback goes through
 * PlayFromStart, which stops the source, lets SetSourceClip put the right clip on it and plays
 * again. PlayMusic also writes the index and the statuses, while a preview leaves both alone, and
 * that is how StopPreviewMusic finds its way back. ReadTrackList supplies the paths, whose
 * positions are the track indices used throughout.
 */
#include "settings/music_manager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/audio_loader.h"
#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "level/json_reader.h"
#include "settings/item_status.h"
#include "settings/save_load_manager.h"

// Static, so it is shared by every instance; it is empty until a Start has run, hence the null
// checks below.
eng::Ref<eng::AudioSource> MusicManager::_audioSrc;

eng::AudioSource* MusicManager::AudioSrc() {
  return _audioSrc.get();
}

void MusicManager::AdoptClip(const std::string& path, eng::AudioClipPtr clip) {
  _adoptedPath = path;
  _adoptedClip = std::move(clip);
}

void MusicManager::Start() {
  _musicEnable = SaveLoadManager::LoadMusicEnable();
  _currentClipIndex = SaveLoadManager::LoadCurrentTrackIndex();
  // The fallback changes only the index in memory; the saved one stays as it was until PlayMusic
  // next records a track.
  if (!ValidIndex(_currentClipIndex) && !clips.empty()) {
    eng::LogWarning("music: recorded track " + std::to_string(_currentClipIndex) + " is not one of the " +
                    std::to_string(clips.size()) + " tracks; playing track 0");
    _currentClipIndex = 0;
  }
  eng::AudioSource& source = gameObject().AddComponent<eng::AudioSource>();
  _audioSrc = &source;
  source.volume = MUSIC_VOLUME;
  source.loop = true;
  SetSourceClip(_currentClipIndex);
  if (_musicEnable) source.Play();
}

bool MusicManager::SetSourceClip(int index) {
  eng::AudioSource* source = _audioSrc.get();
  if (!source || !ValidIndex(index)) return false;
  const std::string& path = clips[static_cast<size_t>(index)];
  if (path.empty()) {
    source->clip = nullptr;
    _sourcePath.clear();
    return false;
  }
  // The clip is kept when the source already holds this path, so restarting the same track reads
  // nothing.
  if (path != _sourcePath || !source->clip) {
    // The adopted clip is not given up after use, so coming back to its path later needs no read
    // either.
    if (path == _adoptedPath && _adoptedClip) {
      source->clip = _adoptedClip;
    } else {
      // The previous track is released here; only the one in use stays in memory.
      source->clip = nullptr;
      source->clip = eng::LoadAudioClip(path, eng::AudioLoad::Stream);
    }
    // A failed load leaves this empty, so the next request for the same track tries the file
    // again.
    _sourcePath = source->clip ? path : std::string();
  }
  return source->clip != nullptr;
}

void MusicManager::PlayFromStart(int index) {
  eng::AudioSource* source = _audioSrc.get();
  if (!source) return;
  // Stopping first makes the same track begin again, and leaves silence if the new one cannot
  // play.
  source->Stop();
  if (SetSourceClip(index)) source->Play();
}

void MusicManager::PlayMusic(int index) {
  if (!ValidIndex(index)) {
    eng::LogWarning("music: no track " + std::to_string(index) + " to play");
    return;
  }
  // Set even while music is off, so a track chosen in silence is the one that plays when the
  // switch goes on.
  _currentClipIndex = index;
  // The index and every status it touches are one change.
  eng::PreferencesBatch batch;
  SaveLoadManager::SaveCurrentTrackIndex(index);
  if (_musicEnable) PlayFromStart(index);
  const int selected = static_cast<int>(ItemStatus::Selected);
  // Keeps a single Selected track. Going from track 2 to track 5 stores 2 (Selected) for track 5
  // and 1 (Unlocked) for track 2; tracks with any other status are not written.
  for (int p = 0; p < static_cast<int>(clips.size()); ++p) {
    if (p == index) {
      SaveLoadManager::SaveTrackStatus(p, selected);
    } else if (SaveLoadManager::LoadTrackStatus(p) == selected) {
      SaveLoadManager::SaveTrackStatus(p, static_cast<int>(ItemStatus::Unlocked));
    }
  }
}

void MusicManager::PlayPreviewMusic(int index) {
  if (!_musicEnable) return;
  if (!ValidIndex(index)) {
    eng::LogWarning("music: no track " + std::to_string(index) + " to preview");
    return;
  }
  PlayFromStart(index);
}

void MusicManager::StopPreviewMusic() {
  if (_musicEnable) PlayMusic(SaveLoadManager::LoadCurrentTrackIndex());
}

void MusicManager::MusicToggle() {
  // Needed when switching off, because PlayMusic leaves the source alone while music is disabled.
  // When switching on, PlayMusic starts the current track from the beginning.
  if (eng::AudioSource* source = _audioSrc.get()) source->Stop();
  _musicEnable = !_musicEnable;
  SaveLoadManager::SaveMusicEnable(_musicEnable);
  PlayMusic(_currentClipIndex);
}

std::vector<std::string> MusicManager::ReadTrackList(const std::string& contentRoot) {
  // With an empty root the path stays relative; joining with "/" would point at the file system's
  // root.
  const std::string dir = contentRoot.empty() ? std::string("music") : contentRoot + "/music";
  const std::string listPath = dir + "/tracks.json";
  std::vector<std::string> paths;
  const levels::JsonDocument doc = levels::ReadJsonFile(listPath, MAX_TRACK_LIST_BYTES);
  // Tests in this order because the value is worth looking at only if the read succeeded. An empty
  // `why` means the list is usable.
  const std::string why = !doc.ok()               ? doc.error
                          : !doc.value.is_array() ? "not a JSON array of tracks"
                          : doc.value.empty()     ? "names no tracks"
                                                  : "";
  if (!why.empty()) {
    eng::LogWarning("music: track list " + eng::QuoteForLog(listPath) + ": " + why +
                    "; the default tracks stand in");
    char name[32];  // "track" and any int
    for (int i = 0; i < DEFAULT_TRACK_COUNT; ++i) {
      // Pads to two digits: 3 gives "track03.ogg" and 12 gives "track12.ogg".
      std::snprintf(name, sizeof name, "track%02d.ogg", i);
      paths.push_back(dir + "/" + name);
    }
    return paths;
  }
  const nlohmann::json& list = doc.value;
  if (list.size() > MAX_TRACKS) {
    eng::LogWarning("music: track list " + eng::QuoteForLog(listPath) + " names " +
                    std::to_string(list.size()) + " tracks; the first " + std::to_string(MAX_TRACKS) +
                    " are kept");
  }
  for (size_t i = 0; i < list.size() && i < MAX_TRACKS; ++i) {
    const nlohmann::json& entry = list[i];
    // An entry that is not an object, or has no "file", ends up as an empty name and is refused by
    // the check below.
    const nlohmann::json* file = entry.is_object() && entry.contains("file") ? &entry["file"] : nullptr;
    const std::string name = file && file->is_string() ? file->get<std::string>() : std::string();
    // A plain file name inside the music folder: nothing in the list can point elsewhere.
    const bool plain = !name.empty() && name.find('/') == std::string::npos &&
                       name.find('\\') == std::string::npos && name != "." && name != "..";
    if (!plain) {
      // Kept as an empty entry, so the tracks after it keep their indices.
      eng::LogWarning("music: " + eng::QuoteForLog(listPath) + " entry " + std::to_string(i) +
                      " has no plain \"file\" name; it plays nothing");
      paths.emplace_back();
      continue;
    }
    paths.push_back(dir + "/" + name);
  }
  return paths;
}
