#include "shop/track.h"

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "settings/save_load_manager.h"
#include "shop/shop_rewards.h"
#include "shop/shop_store.h"

namespace {
void Show(const eng::ObjectRef& object, bool shown) {
  if (eng::GameObject* o = object.get()) o->SetActive(shown);
}

template <class T>
void ShowObjectOf(const eng::Ref<T>& component, bool shown) {
  if (T* c = component.get()) c->gameObject().SetActive(shown);
}
}  // namespace

void Track::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(unlockButton);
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

int Track::TrackIndex() const { return _indexTaken ? _trackIndex : gameObject().GetSiblingIndex(); }

void Track::Awake() {
  if (!_indexTaken) TakeIndex();
}

void Track::Start() {
  if (!_indexTaken) TakeIndex();
  LoadStatus();
  UpdateStatus();
  _started = true;
}

void Track::OnEnable() {
  // The first activation draws from Start, after the status is loaded.
  if (_started) UpdateStatus();
}

void Track::LoadStatus() {
  _status = ShopStore::LoadTrackStatus(TrackIndex());
}

void Track::UpdateStatus() {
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
  if (eng::Image* frame = gameObject().GetComponent<eng::Image>()) frame->sprite = frameDashed ? containerDashed : container;
  if (eng::Button* select = trackButton.get()) select->interactable = selectable;
  Show(pin, pinShown);
  if (_status == static_cast<int>(ItemStatus::Locked)) {
    Show(previewIcon, true);
    Show(spectrum, false);
  } else if (_status == static_cast<int>(ItemStatus::Previewing)) {
    Show(previewIcon, false);
    Show(spectrum, true);
  }
}

void Track::SetStatus(ItemStatus status, bool store) {
  _status = static_cast<int>(status);
  if (store) SaveLoadManager::SaveTrackStatus(TrackIndex(), _status);
  UpdateStatus();
}

void Track::Select() { SetStatus(ItemStatus::Selected, true); }

void Track::UnSelect() {
  if (_status == static_cast<int>(ItemStatus::Selected)) SetStatus(ItemStatus::Unlocked, true);
}

void Track::PreviewTrack() { SetStatus(ItemStatus::Previewing, false); }

void Track::StopPreviewTrack() {
  if (_status == static_cast<int>(ItemStatus::Previewing)) SetStatus(ItemStatus::Locked, true);
}

void Track::Unlock() {
  ShopRewards::Request(UNLOCK_PLACEMENT, [card = eng::Ref<Track>(this)](int amount) {
    if (Track* t = card.get()) t->UnlockTrack(amount);
  });
}

void Track::UnlockTrack(int) { SetStatus(ItemStatus::Unlocked, true); }
