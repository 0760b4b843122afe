/*
 * Keeps its own copies of the three saved switches, loaded once in Start, and draws the icons from
 * them. A toggle flips the copy and icon, then tells the matching manager to flip its own state.
 * The copies are not read back from the managers, so a switch flipped elsewhere leaves the icon
 * here behind.
 */
#include "settings/ui_manager.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "settings/haptic_manager.h"
#include "settings/music_manager.h"
#include "settings/popup_warning.h"
#include "settings/save_load_manager.h"
#include "settings/sound_manager.h"

namespace {
void SetIcon(const eng::Ref<eng::Button>& button, const eng::SpritePtr& sprite) {
  if (eng::Button* b = button.get()) {
    if (eng::Image* icon = UIManager::IconImage(*b)) icon->sprite = sprite;
  }
}
}  // namespace

// A child with the icon name but no Image on it also falls through to the button's own Image. The
// result is null when neither exists.
eng::Image* UIManager::IconImage(const eng::Button& button) {
  if (eng::GameObject* icon = button.gameObject().FindChild(ICON_OBJECT_NAME)) {
    if (auto* image = icon->GetComponent<eng::Image>()) return image;
  }
  return button.gameObject().GetComponent<eng::Image>();
}

void UIManager::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(hapticToggle);
  visitor.Visit(musicToggle);
  visitor.Visit(soundToggle);
  visitor.Visit(gameManager);
  visitor.Visit(popupWarning);
}

void UIManager::Start() {
  _isHapticEnable = SaveLoadManager::LoadHapticEnable();
  _isMusicEnable = SaveLoadManager::LoadMusicEnable();
  _isSoundEnable = SaveLoadManager::LoadSoundEnable();
  // The icons need only the saved flags, so they are right even when gameManager is unset and the
  // lookups below are skipped.
  ShowIcons();
  if (eng::GameObject* managers = gameManager.get()) {
    _hapticManager = managers->GetComponent<HapticManager>();
    _musicManager = managers->GetComponent<MusicManager>();
    _soundManager = managers->GetComponent<SoundManager>();
  }
}

void UIManager::ShowIcons() {
  SetIcon(hapticToggle, _isHapticEnable ? hapticEnable : hapticDisable);
  SetIcon(musicToggle, _isMusicEnable ? musicEnable : musicDisable);
  SetIcon(soundToggle, _isSoundEnable ? soundEnable : soundDisable);
}

void UIManager::HapticToggle() {
  _isHapticEnable = !_isHapticEnable;
  SetIcon(hapticToggle, _isHapticEnable ? hapticEnable : hapticDisable);
  // Without a manager the icon still flips, but no switch is changed or saved.
  if (HapticManager* haptics = _hapticManager.get()) haptics->HapticToggle();
}

void UIManager::MusicToggle() {
  _isMusicEnable = !_isMusicEnable;
  SetIcon(musicToggle, _isMusicEnable ? musicEnable : musicDisable);
  if (MusicManager* music = _musicManager.get()) music->MusicToggle();
  if (HapticManager* haptics = _hapticManager.get()) haptics->HapticLight();
}

void UIManager::SoundToggle() {
  _isSoundEnable = !_isSoundEnable;
  SetIcon(soundToggle, _isSoundEnable ? soundEnable : soundDisable);
  // SoundManager saves the new state and plays "fold" if sound is now on.
  if (SoundManager* sound = _soundManager.get()) sound->SoundToggle();
  if (HapticManager* haptics = _hapticManager.get()) haptics->HapticLight();
}

// Activates the popup before setting its text; with no popup assigned the message is dropped.
void UIManager::ShowPopupWarning(const std::string& message) {
  if (PopupWarning* popup = popupWarning.get()) {
    popup->gameObject().SetActive(true);
    popup->SetWarningText(message);
  }
}
