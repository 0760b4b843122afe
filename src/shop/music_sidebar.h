// MusicSidebar: the music strip of the game screen. Three labels name the track in use and the
// unlocked tracks before and after it; two controls step to the previous or next unlocked track,
// wrapping around; a spectrum indicator is shown while music is switched on.
//
//   MusicSidebar& sidebar = strip.AddComponent<MusicSidebar>();
//   sidebar.shopManager = shop;   // the track cards (their number and names) and SelectTrack
//   sidebar.musicSpectrum = spectrumObject;
//   sidebar.currentTrackText = ...; sidebar.prevTrackText = ...; sidebar.nextTrackText = ...;
//   prevButton.AddListener([&] { sidebar.PrevTrack(); });
//   nextButton.AddListener([&] { sidebar.NextTrack(); });
//
// The unlocked tracks are those whose stored status is above 0 (Unlocked or Selected), in index
// order; the list is rebuilt at start and after every selection made through the shop or the
// new-music offer (UpdateUnlockedTrack). With fewer than two unlocked tracks both neighbour
// labels read "No Track" and the step controls do nothing. A damaged store never leads past a
// list: the recorded track index falls back to 0 and unknown statuses count as not unlocked
// (ShopStore).
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class Text;
}

class ShopManager;

class ShopWidgets;
struct ShopUi;
struct ShopUiDef;

class MusicSidebar : public eng::ComponentOf<MusicSidebar> {
 public:
  static constexpr const char* NO_TRACK = "No Track";

  eng::Ref<ShopManager> shopManager;
  eng::ObjectRef musicSpectrum;
  eng::Ref<eng::Text> currentTrackText;
  eng::Ref<eng::Text> prevTrackText;
  eng::Ref<eng::Text> nextTrackText;

  void UpdateUnlockedTrack();
  void NextTrack();
  void PrevTrack();
  void UpdateSpectrumActive();

  const std::vector<int>& UnlockedTracks() const { return _unlockedTrackIndexList; }
  int CurrentTrackIndex() const { return _currentTrackIndex; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  void Step(int direction);
  void UpdateTrackText();
  // `_currentUnlockedTrackIndex` within the list (it may be stale when the track in use was
  // not found among the unlocked ones).
  int CurrentPosition() const;

  std::vector<int> _unlockedTrackIndexList;
  int _currentTrackIndex = 0;
  int _currentUnlockedTrackIndex = 0;
};

// The strip along the bottom of the canvas with its chevrons bound, and the shop button above its
// right end; the shop is joined to it once the dialog is built.
void BuildMusicSidebar(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out);
