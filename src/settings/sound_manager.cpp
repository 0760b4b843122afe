/*
 * Plays named effects on an audio source created in Start, obeying a switch that Start loads and
 * SoundToggle flips and saves. The static source reference is unset until some instance has
 * started.
 */
#include "settings/sound_manager.h"

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "settings/save_load_manager.h"

eng::Ref<eng::AudioSource> SoundManager::_audioSrc;

eng::AudioSource* SoundManager::AudioSrc() {
  return _audioSrc.get();
}

void SoundManager::Start() {
  _soundEnable = SaveLoadManager::LoadSoundEnable();
  // The host's defaults stay: no clip, since every effect plays as a one-shot.
  _audioSrc = &gameObject().AddComponent<eng::AudioSource>();
}

void SoundManager::PlaySound(const std::string& clip) {
  if (!_soundEnable) return;
  const eng::AudioClipPtr* picked = nullptr;
  if (clip == "fold") {
    picked = &foldSound;
  } else if (clip == "unfold") {
    picked = &unfoldSound;
  } else if (clip == "success") {
    picked = &successSound;
  } else {
    // An unknown name is ignored without a sound.
    return;
  }
  if (eng::AudioSource* source = _audioSrc.get()) source->PlayOneShot(*picked, 1.0f);
}

void SoundManager::SoundToggle() {
  _soundEnable = !_soundEnable;
  SaveLoadManager::SaveSoundEnable(_soundEnable);
  // Played after the flip, so it is heard when sound has just been turned on and suppressed when
  // turned off.
  PlaySound("fold");
}
