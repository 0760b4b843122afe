// Track: one music track's card in the shop. It knows its index (its position among its sibling
// cards), holds the track's status, draws itself from it and stores changes.
//
//   Track& card = cardObject.AddComponent<Track>();   // cardObject: the i-th child of the list
//   card.trackName = "Paper Boats";
//   card.unlockButton = ...; card.trackButton = ...; card.previewButton = ...;  // and the rest
//   ...                     // when it starts: index, status from the store, drawn
//   card.PreviewTrack();    // Previewing, drawn, never stored
//   card.Select();          // Selected, stored as "Track<i>Status" = 2, drawn
//
// How each status looks (hidden means the scene object is inactive):
//   Unknown     name "?????", no unlock or preview button, dashed frame, not selectable
//   Locked      its name, unlock and preview buttons, dashed frame, the preview icon
//   Unlocked    its name, no buttons, plain frame, selectable
//   Selected    its name, no buttons, plain frame, the pin, not selectable
//   Previewing  its name, both buttons, dashed frame, the spectrum instead of the preview icon
// The frame is the sprite of the Image on the card's own object. A status read from the store
// that is none of the stored values shows as Unknown (ShopStore). The shop drives selection and
// previews (ShopManager); the unlock button unlocks at once, refreshes the sidebar and changes
// nothing else: the card is Unlocked, not Selected, and a running preview plays on.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "settings/item_status.h"
#include "shop/shop_card.h"

namespace eng {
class Button;
class GameObject;
class Text;
}  // namespace eng

class MusicSidebar;
class ShopManager;
class ShopWidgets;

class Track : public eng::ComponentOf<Track, ShopCard> {
 public:
  static constexpr const char* UNKNOWN_NAME = "?????";

  eng::SpritePtr container;
  eng::SpritePtr containerDashed;
  eng::Ref<eng::Button> unlockButton;
  eng::Ref<eng::Button> trackButton;
  eng::Ref<eng::Button> previewButton;
  eng::ObjectRef pin;
  eng::ObjectRef previewIcon;
  eng::ObjectRef spectrum;
  eng::Ref<eng::Text> trackNameTxt;
  std::string trackName;
  // The sidebar of unlocked tracks, refreshed when this card unlocks its track.
  eng::Ref<MusicSidebar> musicSidebar;

  void UpdateStatus() override;
  void LoadStatus();
  void Select();
  void UnSelect();
  void PreviewTrack();
  void StopPreviewTrack();
  // The unlock button's action: the track is Unlocked at once and joins the sidebar.
  void Unlock();

  // Its place among its sibling cards: taken once it wakes, read from the tree before (the shop
  // may drive a card that has never been shown: a scene builds the dialog hidden).
  int TrackIndex() const;
  int Status() const { return _status; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void TakeIndex();
  void UnlockTrack(int amount);
  void SetStatus(ItemStatus status, bool store);

  int _trackIndex = 0;
  int _status = static_cast<int>(ItemStatus::Unknown);
  bool _indexTaken = false;
};

// The card of track `index` in the music page's two-column grid under `parent`, its select,
// preview and unlock controls bound to the shop and to the card.
Track& BuildTrackCard(ShopWidgets& ui, eng::GameObject& parent, int index, ShopManager& shop);
