// NewMusicPanel: the offer of a new music track, shown on leaving a level of the level manager's
// unlockMusicLevels table.
//
//   NewMusicPanel& offer = panel.AddComponent<NewMusicPanel>();
//   offer.trackName = nameLabel; offer.unlockButton = take; offer.cancelButton = decline;
//   offer.trackNames = {"...", ...};          // entry p: the track offered at table position p
//   offer.musicManager = music; offer.musicSidebar = sidebar;
//   offer.UpdateNewMusic();                    // the level manager prepares it ...
//   panel.SetActive(true);                     // ... and shows it
//
// Preparing reveals the track for good (its status becomes Locked, stored at once, whatever the
// player then does), plays its preview (music on only) and shows its name. The level just left
// is the saved level minus 1; at table position p the offered track is p + 1. Preparing for a
// level that is not in the table changes nothing, so the panel keeps its previous content.
//
// Taking the offer (the unlock button) at once makes the track the one in use (recorded, Selected, the
// previous one Unlocked), refreshes the sidebar and closes the panel. Declining (the cancel button, which the
// scene also binds to closing the panel) returns to the track in use; the offered track stays Locked.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "shop/offer_panel.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class MusicManager;
class MusicSidebar;

class ShopWidgets;
struct ShopUi;
struct ShopUiDef;

class NewMusicPanel : public eng::ComponentOf<NewMusicPanel, OfferPanel> {
 public:
  eng::Ref<eng::Text> trackName;
  eng::Ref<eng::Button> cancelButton;
  std::vector<std::string> trackNames;
  eng::Ref<MusicManager> musicManager;
  eng::Ref<MusicSidebar> musicSidebar;

  void UpdateNewMusic();

  // The position p of the offer last prepared (its track is p + 1).
  int NewTrackIndex() const { return _newTrackIndex; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Start() override;

 private:
  void UnlockTrack();
  void ShowAdsReward() override;
  void SelectTrack(int amount);

  int _newTrackIndex = 0;
};

// The offer over a dim backdrop, inactive; declining closes it.
void BuildNewMusicPanel(ShopWidgets& ui, const ShopUiDef& def, ShopUi& out);
