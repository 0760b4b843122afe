/*
 * Mirrors the ad network's state in engine objects once per frame. Update pumps the network first,
 * so that Sync sees the state the pumped events left behind. Sync compares it with the two canvas
 * references, builds or destroys a whole canvas where they differ, and rewrites the texts of the
 * full-screen ad. Taps travel the other way, from the button listeners to the network, and a view
 * goes at the first Sync that no longer finds it shown.
 */
#include "services/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "services/simulated_ad_network.h"

namespace services {

namespace {
// Equal anchors pin the object to one point of its parent, and `size` is then its whole extent.
// Along an axis where the anchors differ it stretches with the parent, and 0 adds nothing to that.
eng::RectTransform& Place(eng::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                          glm::vec2 position, glm::vec2 size) {
  auto& rect = object.AddComponent<eng::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

eng::Text& AddLabel(eng::World& world, eng::GameObject& parent, const char* name, glm::vec2 anchor,
                    glm::vec2 position, float fontSize) {
  eng::GameObject& object = world.CreateObject(name, &parent);
  // The box is half as high again as the font: size 96 gets 144 units.
  Place(object, anchor, anchor, position, {960.0f, fontSize * 1.5f});
  auto& text = object.AddComponent<eng::Text>();
  text.fontSize = fontSize;
  text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  return text;
}

// Kinds without a case of their own, the plain interstitial among them, get the general title.
const char* Title(host::AdKind kind) {
  switch (kind) {
    case host::AdKind::Rewarded:
      return "Rewarded video";
    case host::AdKind::RewardedInterstitial:
      return "Rewarded ad";
    default:
      return "Advertisement";
  }
}
}  // namespace

void AdOverlay::Update() {
  if (!network_) return;
  network_->Pump(world().time());
  Sync();
  // A countdown on screen needs every frame; a load in flight only a frame when its answer is
  // due, as a routine's timed wait would.
  if (network_->shownAd()) {
    world().MarkBusy();
  } else if (network_->HasPendingEvents()) {
    world().WakeAt(network_->NextEventDue());
  }
}

// Each view is built when it appears and destroyed when it goes, so nothing of it waits
// unstarted while hidden (which would keep the frame loop awake).
void AdOverlay::BuildPanel() {
  eng::World& w = world();
  eng::GameObject& canvas = w.CreateObject("Ad Canvas", &gameObject());
  // One above the banner's order, 30001 against 30000, so a full-screen ad covers a banner shown
  // at the same time.
  canvas.AddComponent<eng::Canvas>().sortingOrder = kSortingOrder + 1;
  panel_ = canvas;

  eng::GameObject& panel = w.CreateObject(kPanelName, &canvas);
  Place(panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  panel.AddComponent<eng::Image>().color = {0.07f, 0.08f, 0.12f, 0.97f};
  // The listeners hold the address of the member, not its value, so a tap uses whichever network
  // is set at that moment and does nothing after SetNetwork(nullptr).
  SimulatedAdNetwork** network = &network_;
  panel.AddComponent<eng::Button>().AddListener([network] {
    if (*network) (*network)->ClickShownAd();
  });

  // The ad's own picture: a card the title and the line sit on.
  eng::GameObject& card = w.CreateObject("Ad Card", &panel);
  Place(card, {0.5f, 0.57f}, {0.5f, 0.57f}, {0.0f, 0.0f}, {900.0f, 520.0f});
  auto& cardImage = card.AddComponent<eng::Image>();
  cardImage.color = {0.16f, 0.42f, 0.86f, 1.0f};
  cardImage.raycastTarget = false;  // a tap on it is a tap on the panel

  title_ = AddLabel(w, panel, "Ad Title", {0.5f, 0.62f}, {0.0f, 0.0f}, 96.0f);
  AddLabel(w, panel, "Ad Body", {0.5f, 0.52f}, {0.0f, 0.0f}, 48.0f).text = "A sample ad. Tap to learn more.";
  countdown_ = AddLabel(w, panel, "Ad Countdown", {0.5f, 0.36f}, {0.0f, 0.0f}, 64.0f);

  eng::GameObject& close = w.CreateObject(kCloseName, &panel);
  Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-230.0f, -130.0f}, {400.0f, 120.0f});
  close.AddComponent<eng::Image>().color = {1.0f, 1.0f, 1.0f, 0.18f};
  close.AddComponent<eng::Button>().AddListener([network] {
    if (*network) (*network)->CloseShownAd();
  });
  closeLabel_ = AddLabel(w, close, "Ad Close Label", {0.5f, 0.5f}, {0.0f, 0.0f}, 44.0f);
}

void AdOverlay::BuildBanner() {
  eng::World& w = world();
  eng::GameObject& canvas = w.CreateObject("Ad Banner Canvas", &gameObject());
  canvas.AddComponent<eng::Canvas>().sortingOrder = kSortingOrder;
  banner_ = canvas;
  eng::GameObject& banner = w.CreateObject(kBannerName, &canvas);
  // The strip spans the full width. Its offset of 75 is half its height of 150, which puts the
  // lower edge on the bottom of the screen.
  Place(banner, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 75.0f}, {0.0f, 150.0f});
  banner.AddComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 1.0f};
  AddLabel(w, banner, "Ad Banner Label", {0.5f, 0.5f}, {0.0f, 0.0f}, 44.0f).text = "Banner ad";
}

// Needs a network; Update has checked for one before calling.
void AdOverlay::Sync() {
  const auto& shown = network_->shownAd();
  if (shown && !panel_) BuildPanel();
  if (!shown && panel_) {
    world().Destroy(*panel_.get());
    // An emptied reference is what lets the next ad build a new panel.
    panel_ = eng::ObjectRef();
  }
  if (shown) {
    const bool rewarded =
        shown->kind == host::AdKind::Rewarded || shown->kind == host::AdKind::RewardedInterstitial;
    // Bounded before the cast: a countdown past the range of int would be undefined.
    const int left = static_cast<int>(std::ceil(std::clamp(network_->SecondsLeft(), 0.0, 86400.0)));
    if (eng::Text* title = title_.get()) title->text = Title(shown->kind);
    if (eng::Text* countdown = countdown_.get()) {
      if (left > 0) {
        countdown->text = std::string(rewarded ? "Reward in " : "Ad ends in ") + std::to_string(left) + " s";
      } else {
        // At 0 a rewarded ad confirms the reward, while other kinds show an empty line.
        countdown->text = rewarded ? "Reward earned" : "";
      }
    }
    if (eng::Text* label = closeLabel_.get())
      label->text = rewarded && left > 0 ? "Close (no reward)" : "Close";
  }
  // Handled apart from the full-screen ad: both views can exist at once, and neither branch
  // touches the other's canvas.
  const bool bannerShowing = network_->IsAnyViewShowing(host::AdKind::Banner);
  if (bannerShowing && !banner_) BuildBanner();
  if (!bannerShowing && banner_) {
    world().Destroy(*banner_.get());
    banner_ = eng::ObjectRef();
  }
}

}  // namespace services
