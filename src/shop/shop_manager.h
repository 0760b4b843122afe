// ShopManager: the shop dialog's coordinator. It keeps the track and theme cards, makes exactly
// one track and one theme Selected, runs track previews, and tells the music player, the
// background and the music sidebar about every change.
//
//   ShopManager& shop = dialog.AddComponent<ShopManager>();
//   shop.trackList = {card0, card1, ...};    // card i is track i (and its music clip i)
//   shop.themesList = {theme0, ...};          // card i is theme i (and its background i)
//   shop.musicSidebar = sidebar;
//   shop.gameManager = gameManagerObject;     // carries MusicManager and ThemesManager
//   shop.PreviewTrack(3);                      // card 3 Previewing, track 3 plays (music on)
//   shop.SelectTrack(2);                       // track 2 in use, recorded, cards and sidebar follow
//
// Each time the dialog becomes active every track card reloads its status from the store and
// redraws (the music player may have written it since); theme cards refresh themselves.
// A preview started here stays "running" until StopPreviewTrack, even across a selection: the
// stop then restarts the track in use from its beginning. An index that is not a card position
// is refused with a warning, so no list is read past its end.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

class MusicManager;
class MusicSidebar;
class Themes;
class ThemesManager;
class Track;

class ShopManager : public eng::ComponentOf<ShopManager> {
 public:
  std::vector<eng::Ref<Track>> trackList;
  std::vector<eng::Ref<Themes>> themesList;
  eng::Ref<MusicSidebar> musicSidebar;
  eng::ObjectRef gameManager;

  void SelectTrack(int index);
  void PreviewTrack(int index);
  void StopPreviewTrack();
  void SelectTheme(int index);

  int TrackCount() const { return static_cast<int>(trackList.size()); }
  // The card at `index`, or none outside the list.
  Track* TrackAt(int index) const;
  bool IsPreviewingTrack() const { return _isPreviewingTrack; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void OnEnable() override;

 private:
  MusicManager* Music() const;
  ThemesManager* Background() const;
  bool ValidTrack(int index, const char* what) const;

  bool _isPreviewingTrack = false;
};
