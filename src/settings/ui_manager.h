// UIManager: the three settings buttons of the game screen (haptics, music, sound) and the host
// of the warning popup.
//
// Each button shows its switch's on or off icon and, when pressed, flips the icon at once and
// then the switch itself through the component that owns it on "Game Manager": HapticManager,
// MusicManager or SoundManager, which save and apply it. The music and sound buttons then give a
// light haptic acknowledgement; the haptics button gets its own from HapticManager::HapticToggle
// (felt only when haptics have just been turned on).
//
// The icon is the sprite of the button's image: the Image on the button's child named "Icon"
// when it has one (the button's own Image is then its backdrop), else the button's own Image.
// The ad layer finds this component with a search of the scene for its one instance.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"

namespace eng {
class Button;
class Image;
}  // namespace eng

class HapticManager;
class MusicManager;
class PopupWarning;
class SoundManager;

class UIManager : public eng::ComponentOf<UIManager> {
 public:
  static constexpr const char* ICON_OBJECT_NAME = "Icon";

  eng::Ref<eng::Button> hapticToggle;
  eng::Ref<eng::Button> musicToggle;
  eng::Ref<eng::Button> soundToggle;
  eng::SpritePtr hapticEnable, hapticDisable;
  eng::SpritePtr musicEnable, musicDisable;
  eng::SpritePtr soundEnable, soundDisable;
  eng::ObjectRef gameManager;
  eng::Ref<PopupWarning> popupWarning;

  void HapticToggle();
  void MusicToggle();
  void SoundToggle();
  void ShowPopupWarning(const std::string& message);

  // The image whose sprite shows a button's icon (see the top of this file).
  static eng::Image* IconImage(const eng::Button& button);

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  void ShowIcons();

  bool _isHapticEnable = true;
  bool _isMusicEnable = true;
  bool _isSoundEnable = true;
  eng::Ref<HapticManager> _hapticManager;
  eng::Ref<MusicManager> _musicManager;
  eng::Ref<SoundManager> _soundManager;
};
