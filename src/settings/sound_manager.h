// SoundManager: the puzzle's three sound effects ("fold", "unfold", "success") behind the sound
// switch. Effects play as one-shots on one source and overlap.
#pragma once

#include <string>

#include "engine/audio_clip.h"
#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class AudioSource;
}

class SoundManager : public eng::ComponentOf<SoundManager> {
 public:
  eng::AudioClipPtr foldSound;
  eng::AudioClipPtr unfoldSound;
  eng::AudioClipPtr successSound;

  void PlaySound(const std::string& clip);
  void SoundToggle();
  bool IsSoundEnabled() const { return _soundEnable; }
  // The source every SoundManager plays on: the one made by the last to start.
  static eng::AudioSource* AudioSrc();

 protected:
  void Start() override;

 private:
  static eng::Ref<eng::AudioSource> _audioSrc;
  bool _soundEnable = true;
};
