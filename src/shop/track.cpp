/*
 * Draws a music track's card from one status value, and builds the card's widgets with their press
 * actions. The status is loaded from the store at start; later changes go through SetStatus, which
 * sets the value, stores it if asked, and redraws. Select and preview presses go to the shop by
 * track index, while the unlock press goes straight to the card.
 */
#include "shop/track.h"

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "locale/language.h"
#include "settings/save_load_manager.h"
#include "shop/music_sidebar.h"
#include "shop/shop_art.h"
#include "shop/shop_manager.h"
#include "shop/shop_store.h"
#include "shop/shop_widgets.h"

namespace {
// A reference that is unset or whose object is gone is skipped, so a card that lacks a part still
// draws the others.
void Show(const eng::ObjectRef& object, bool shown) {
  if (eng::GameObject* o = object.get()) o->SetActive(shown);
}

template <class T>
void ShowObjectOf(const eng::Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject().SetActive(shown);
}
}  // namespace

// Lists each Ref and ObjectRef field of the card; a new one needs its own line here, or a visitor
// will not reach it.
void Track::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(unlockButton);
  visitor.Visit(musicSidebar);
  visitor.Visit(trackButton);
  visitor.Visit(previewButton);
  visitor.Visit(pin);
  visitor.Visit(previewIcon);
  visitor.Visit(spectrum);
  visitor.Visit(trackNameTxt);
}

// The index is the card's place among its siblings, kept once the card wakes.
void Track::TakeIndex() {
  _trackIndex = gameObject().GetSiblingIndex();
  _indexTaken = true;
}

// Until the index is taken, each call reads the tree again, so the answer follows the card if
// siblings move. Afterwards it is fixed, and with it the store entry the card reads and writes.
int Track::TrackIndex() const {
  return _indexTaken ? _trackIndex : gameObject().GetSiblingIndex();
}

void Track::Awake() {
  if (!_indexTaken) TakeIndex();
}

void Track::Start() {
  if (!_indexTaken) TakeIndex();
  // Loading comes first because UpdateStatus draws from _status alone and does not read the store.
  LoadStatus();
  UpdateStatus();
  _started = true;
}

void Track::LoadStatus() {
  _status = ShopStore::LoadTrackStatus(TrackIndex());
}

void Track::UpdateStatus() {
  // These starting values are the look of a card that is neither owned nor on offer; each case
  // changes only what differs. Selected, for example, gets a plain frame and the pin but stays
  // unselectable, so the track in use cannot be picked again.
  bool known = true, unlockShown = false, frameDashed = true, selectable = false, pinShown = false;
  switch (static_cast<ItemStatus>(_status)) {
    case ItemStatus::Unknown:
      known = false;
      break;
    case ItemStatus::Locked:
    case ItemStatus::Previewing:
      unlockShown = true;
      break;
    case ItemStatus::Unlocked:
      frameDashed = false;
      selectable = true;
      break;
    case ItemStatus::Selected:
      frameDashed = false;
      pinShown = true;
      break;
    default:
      return;  // not a status: the card keeps its look
  }
  if (eng::Text* name = trackNameTxt.get()) name->text = known ? trackName : std::string(UNKNOWN_NAME);
  ShowObjectOf(unlockButton, unlockShown);
  ShowObjectOf(previewButton, unlockShown);
  if (eng::Image* frame = gameObject().GetComponent<eng::Image>())
    frame->sprite = frameDashed ? containerDashed : container;
  if (eng::Button* select = trackButton.get()) select->interactable = selectable;
  Show(pin, pinShown);
  // The icon and the spectrum sit inside the preview button, which shows only for these two
  // statuses. For the others the button is hidden, so their state does not matter.
  if (_status == static_cast<int>(ItemStatus::Locked)) {
    Show(previewIcon, true);
    Show(spectrum, false);
  } else if (_status == static_cast<int>(ItemStatus::Previewing)) {
    Show(previewIcon, false);
    Show(spectrum, true);
  }
}

// With `store` false the saved status stays what it was, so a card loaded afresh after a preview
// comes back with its earlier status.
void Track::SetStatus(ItemStatus status, bool store) {
  _status = static_cast<int>(status);
  if (store) SaveLoadManager::SaveTrackStatus(TrackIndex(), _status);
  UpdateStatus();
}

void Track::Select() {
  SetStatus(ItemStatus::Selected, true);
}

void Track::UnSelect() {
  // The test makes this harmless on a card that is not selected: a Locked track does not become
  // Unlocked by it.
  if (_status == static_cast<int>(ItemStatus::Selected)) SetStatus(ItemStatus::Unlocked, true);
}

void Track::PreviewTrack() {
  SetStatus(ItemStatus::Previewing, false);
}

void Track::StopPreviewTrack() {
  // A track unlocked while it previews is no longer Previewing here, so ending the preview
  // afterwards does not lock it again.
  if (_status == static_cast<int>(ItemStatus::Previewing)) SetStatus(ItemStatus::Locked, true);
}

void Track::Unlock() {
  UnlockTrack(1);
}

void Track::UnlockTrack(int) {
  // The status is stored before the sidebar is refreshed, so a refresh that reads the store finds
  // this track unlocked. The amount plays no part.
  SetStatus(ItemStatus::Unlocked, true);
  if (MusicSidebar* sidebar = musicSidebar.get()) sidebar->UpdateUnlockedTrack();
}

namespace {
constexpr glm::vec2 kTrackCardSize{470.0f, 228.0f};
constexpr float kTrackCardGap = 12.0f;
// The controls' row keeps this far from the card's edges, clear of its dashed frame.
constexpr float kControlMargin = 18.0f;
constexpr float kControlGap = 12.0f;
}  // namespace

// The name and the shop calls use `index`, while the card's store entry uses its place among its
// siblings. The two must agree, so build the cards in index order under a parent with no other
// children before them.
Track& BuildTrackCard(ShopWidgets& ui, eng::GameObject& parent, int index, ShopManager& shop) {
  const ShopArt& art = ui.art();
  const int col = index % 2;
  const int row = index / 2;
  // Offsets run from the parent's top centre to the card's centre. Columns lie at -245 and 245
  // (half of 470 + 20), rows at -114, -354 and so on, 240 apart. Index 3 is column 1, row 1: (245,
  // -354).
  const glm::vec2 offset{
      (static_cast<float>(col) - 0.5f) * (kTrackCardSize.x + 20.0f),
      -kTrackCardSize.y * 0.5f - static_cast<float>(row) * (kTrackCardSize.y + kTrackCardGap)};
  eng::GameObject& card = ui.Panel(parent, "Track" + std::to_string(index),
                                   ShopWidgets::At({0.5f, 1.0f}, offset, kTrackCardSize), nullptr);
  Track& track = card.AddComponent<Track>();
  track.container = art.Sprite("shop/track_card.png", kTrackCardSize);
  track.containerDashed = art.Sprite("shop/track_card_dashed.png", kTrackCardSize);
  // The index is not checked here: it must be below the number of track names.
  track.trackName = art.trackNames[static_cast<size_t>(index)];
  eng::Button& select = card.AddComponent<eng::Button>();
  ShopWidgets::KeepLookWhenDisabled(select);
  track.trackButton = select;

  // The bottom row: the preview disc on the left, the unlock pill filling the rest; the name
  // line above them.
  constexpr float kRowHeight = ui::kTouchTarget;
  // With row height h, the disc spans 18 to 18 + h, the pill starts at 30 + h and is 422 - h wide,
  // which leaves 18 free on the right.
  constexpr float kRowMiddle = kControlMargin + kRowHeight * 0.5f;
  constexpr float kPillLeft = kControlMargin + kRowHeight + kControlGap;
  constexpr glm::vec2 kPillSize{kTrackCardSize.x - kControlMargin - kPillLeft, kRowHeight};
  constexpr float kNameBottom = kControlMargin + kRowHeight;
  constexpr float kNameTop = kTrackCardSize.y - 14.0f;
  ui.Icon(card, "Note", ShopWidgets::At({1.0f, 0.0f}, {-78.0f, 86.0f}, {96.0f, 96.0f}), "music_note",
          ui::kSoft);
  // The offset counts down from the card's top: 214 - 228 = -14. A width of 406 leaves 32 on each
  // side. The text is empty until UpdateStatus writes the name or the question marks.
  track.trackNameTxt = ui.Label(card, "Name",
                                {{0.0f, 1.0f},
                                 {0.0f, 1.0f},
                                 {32.0f, kNameTop - kTrackCardSize.y},
                                 {kTrackCardSize.x - 64.0f, kNameTop - kNameBottom}},
                                "", 40.0f, ui::kInk, eng::TextAlign::Left);

  // The pin shares the bottom row with the preview disc and the unlock pill. They do not collide,
  // since Selected is the one status that shows the pin and it hides both buttons.
  eng::GameObject& pin = ui.Node(
      card, "Pin", {{0.0f, 0.0f}, {0.0f, 0.0f}, {kControlMargin, kControlMargin}, {300.0f, kRowHeight}});
  eng::Image& disc = ui.PanelImage(pin, "Disc", {{0.0f, 0.5f}, {0.0f, 0.5f}, {10.0f, 0.0f}, {96.0f, 96.0f}},
                                   art.Sprite("ui/circle.png"), ui::kAccent);
  disc.raycastTarget = false;
  ui.Icon(disc.gameObject(), "Check", ShopWidgets::Centre({0, 0}, {64.0f, 64.0f}), "check");
  ui.Label(pin, "InUse", {{0.0f, 0.5f}, {0.0f, 0.5f}, {126.0f, 0.0f}, {170.0f, 60.0f}}, Tr(TextKey::InUse),
           40.0f, ui::kAccent, eng::TextAlign::Left);
  track.pin = pin;

  eng::Button& preview =
      ui::RoundButton(card, "Preview", art, "play", {0.0f, 0.0f},
                      {kControlMargin + kRowHeight * 0.5f, kRowMiddle}, kRowHeight, ui::kAccent, ui::kWhite);
  track.previewButton = preview;
  // Found by name, so it relies on RoundButton calling the picture's object "Icon".
  track.previewIcon = preview.gameObject().FindChild("Icon");
  eng::GameObject& spectrum =
      ui.Spectrum(preview.gameObject(), "Spectrum", ShopWidgets::Centre({0, 0}, {64.0f, 60.0f}), ui::kWhite);
  // Hidden from the start, because UpdateStatus touches the spectrum only for Locked and
  // Previewing.
  spectrum.SetActive(false);
  track.spectrum = spectrum;

  // The card's dashed frame already says the track is locked: the pill's room goes to its label,
  // which in some languages is twice as long as "Unlock".
  eng::Button& unlock = ui::PillButton(card, "Unlock", art, "", Tr(TextKey::Unlock), {0.0f, 0.0f},
                                       {kPillLeft + kPillSize.x * 0.5f, kRowMiddle}, kPillSize, ui::kAccent,
                                       ui::kWhite, 42.0f, ui::PillEndInset(kPillSize.y));
  track.unlockButton = unlock;

  // The listeners hold references rather than pointers and look them up at each press, so a press
  // after the shop or the card has gone does nothing.
  eng::Ref<ShopManager> shopRef(shop);
  eng::Ref<Track> trackRef(track);
  select.AddListener([shopRef, index] {
    if (ShopManager* s = shopRef.get()) s->SelectTrack(index);
  });
  preview.AddListener([shopRef, trackRef, index] {
    ShopManager* s = shopRef.get();
    Track* t = trackRef.get();
    if (!s || !t) return;
    // A second press on the card that previews ends the preview.
    if (t->Status() == static_cast<int>(ItemStatus::Previewing)) {
      s->StopPreviewTrack();
    } else {
      s->PreviewTrack(index);
    }
  });
  unlock.AddListener([trackRef] {
    if (Track* t = trackRef.get()) t->Unlock();
  });
  return track;
}
