/*
 * Plays an ad network from a queue of timed callbacks and a clock that moves forward in Pump.
 * Requests such as Load, Show and CloseShownAd change the state at once, then queue the event that
 * reports the change; Pump later takes out what is due and runs it, and Emit passes it to the
 * subscriptions of that kind. Full-screen ads move through units_ from empty to loading to ready,
 * and at most one sits in shown_. Views are kept apart in views_ and raise no events. Without
 * regular pumps no load finishes and no countdown ends.
 */
#include "services/simulated_ad_network.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/log.h"

namespace services {

namespace {
// Codes handed to handlers in an AdError: the first two end a failed load, the other two a refused
// Show.
constexpr int kNoFill = 204;
constexpr int kInvalidUnit = -5603;
constexpr int kNotReady = -24;
constexpr int kAnotherAdShowing = -23;

std::string At(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

bool IsFullScreen(host::AdKind kind) {
  return kind == host::AdKind::Interstitial || kind == host::AdKind::Rewarded ||
         kind == host::AdKind::RewardedInterstitial;
}
bool IsRewarded(host::AdKind kind) {
  return kind == host::AdKind::Rewarded || kind == host::AdKind::RewardedInterstitial;
}
}  // namespace

const char* AdKindName(host::AdKind kind) {
  switch (kind) {
    case host::AdKind::Interstitial:
      return "interstitial";
    case host::AdKind::Rewarded:
      return "rewarded";
    case host::AdKind::RewardedInterstitial:
      return "rewarded interstitial";
    case host::AdKind::Banner:
      return "banner";
    case host::AdKind::MRec:
      return "medium rectangle";
  }
  return "?";
}

// random_ can read the seed from options_ after the move because options_ is declared first in the
// class. The delays are raised to at least zero so that no event is queued as due before the
// current clock.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkOptions options)
    : options_(std::move(options)), random_(options_.seed), mainThread_(std::this_thread::get_id()) {
  options_.failureRate = std::clamp(options_.failureRate, 0.0, 1.0);
  options_.loadDelaySeconds = std::max(0.0, options_.loadDelaySeconds);
  options_.initDelaySeconds = std::max(0.0, options_.initDelaySeconds);
  options_.adSeconds = std::max(0.0, options_.adSeconds);
}

// The kind is part of the key, so one unit id used for two kinds has two separate states.
std::string SimulatedAdNetwork::Key(host::AdKind kind, std::string_view adUnitId) const {
  return std::to_string(static_cast<int>(kind)) + ":" + std::string(adUnitId);
}

bool SimulatedAdNetwork::IsValidUnit(std::string_view adUnitId) {
  if (adUnitId.size() != 16) return false;
  return std::all_of(adUnitId.begin(), adUnitId.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Each call uses up one script step or one draw, so the order of valid loads decides their
// results. With "SSF" the calls read positions 0, 1, 2 and then 3 % 3 = 0, so the third fails and
// the fourth succeeds. Any letter other than F or f counts as success.
bool SimulatedAdNetwork::NextLoadSucceeds() {
  if (!options_.loadScript.empty()) {
    const char step = options_.loadScript[scriptPosition_ % options_.loadScript.size()];
    scriptPosition_++;
    return step != 'F' && step != 'f';
  }
  if (options_.failureRate <= 0.0) return true;
  // The raw generator output is the same on every standard library; distributions are not.
  const double draw = static_cast<double>(random_()) / 4294967296.0;
  // Dividing by 2^32 puts the draw in 0 up to but not including 1, so a rate of 1 fails every
  // load. With a rate of 0.25, a raw value of 1073741824 gives exactly 0.25 and succeeds.
  return draw >= options_.failureRate;
}

// The sequence number settles the order of events due at the same time. A delay of zero still
// waits for a Pump.
void SimulatedAdNetwork::Queue(double delay, std::function<void()> deliver) {
  pending_.push_back(Pending{now_ + delay, sequence_++, std::move(deliver)});
}

// Counts one event however many subscriptions receive it, even when there are none. A wrong thread
// is reported, but the event is still delivered.
void SimulatedAdNetwork::Emit(host::AdKind kind, const std::function<void(const host::AdEvents&)>& call) {
  eventsDelivered_++;
  if (std::this_thread::get_id() != mainThread_) {
    offMainThread_++;
    eng::LogError(std::string("simulated ads: a ") + AdKindName(kind) +
                  " event was delivered off the main thread");
  }
  auto found = subscriptions_.find(kind);
  if (found == subscriptions_.end()) return;
  // A handler may subscribe again; the copy keeps this delivery to the subscriptions made before.
  const std::vector<host::AdEvents> subscribed = found->second;
  for (const host::AdEvents& events : subscribed) call(events);
}

void SimulatedAdNetwork::SetOnInitialized(std::function<void()> handler) {
  onInitialized_ = std::move(handler);
}
void SimulatedAdNetwork::SetUserId(std::string_view userId) {
  userId_ = userId;
}
void SimulatedAdNetwork::SetSdkKey(std::string_view sdkKey) {
  sdkKey_ = sdkKey;
}

void SimulatedAdNetwork::Initialize() {
  if (sdkKey_.empty()) eng::LogWarning("simulated ads: initialising without an SDK key");
  // The flag is set before the handler runs, so the handler already sees initialized() as true.
  Queue(options_.initDelaySeconds, [this] {
    initialized_ = true;
    eventsDelivered_++;
    if (std::this_thread::get_id() != mainThread_) offMainThread_++;
    eng::LogInfo("simulated ads: initialised at " + At(now_) + " s");
    if (onInitialized_) onInitialized_();
  });
}

void SimulatedAdNetwork::Subscribe(host::AdKind kind, host::AdEvents events) {
  subscriptions_[kind].push_back(std::move(events));
}

void SimulatedAdNetwork::Load(host::AdKind kind, std::string_view adUnitId) {
  const std::string unit(adUnitId);
  // A unit not seen before is inserted as Empty, the enum's zero value. The reference stays good
  // because map entries do not move.
  UnitState& state = units_[Key(kind, adUnitId)];
  loadHistory_.push_back(LoadRecord{kind, now_, state != UnitState::Empty});
  if (state != UnitState::Empty) {
    eng::LogInfo(std::string("simulated ads: load ") + AdKindName(kind) + " at " + At(now_) + " s (already " +
                 (state == UnitState::Ready ? "ready" : "loading") + ")");
    return;
  }
  loadsRequested_++;
  state = UnitState::Loading;
  const bool valid = IsValidUnit(adUnitId);
  // An invalid unit fails without calling NextLoadSucceeds, so it takes no script step or draw
  // from the valid ones.
  const bool succeeds = valid && NextLoadSucceeds();
  eng::LogInfo(std::string("simulated ads: load ") + AdKindName(kind) + " at " + At(now_) + " s");
  const std::string key = Key(kind, adUnitId);
  // The index is kept rather than a pointer, since later loads may move the vector's storage;
  // records are not removed, so it stays correct.
  const size_t record = loadHistory_.size() - 1;
  // The result is settled at request time but shown only on delivery. The state changes before
  // Emit, so a loaded handler can call Show at once and a loadFailed handler can call Load again.
  // The unit is captured as a string because the caller's view may be gone by then.
  Queue(options_.loadDelaySeconds, [this, kind, unit, key, succeeds, valid, record] {
    units_[key] = succeeds ? UnitState::Ready : UnitState::Empty;
    loadHistory_[record].resultAt = now_;
    loadHistory_[record].succeeded = succeeds;
    if (succeeds) {
      eng::LogInfo(std::string("simulated ads: ") + AdKindName(kind) + " loaded at " + At(now_) + " s");
      Emit(kind, [&](const host::AdEvents& e) {
        if (e.loaded) e.loaded(unit, host::AdInfo{unit, ""});
      });
    } else {
      loadsFailed_++;
      const host::AdError error =
          valid ? host::AdError{kNoFill, "No fill"} : host::AdError{kInvalidUnit, "Invalid ad unit"};
      eng::LogInfo(std::string("simulated ads: ") + AdKindName(kind) + " load failed at " + At(now_) +
                   " s (code " + std::to_string(error.code) + ")");
      Emit(kind, [&](const host::AdEvents& e) {
        if (e.loadFailed) e.loadFailed(unit, error);
      });
    }
  });
}

bool SimulatedAdNetwork::IsReady(host::AdKind kind, std::string_view adUnitId) const {
  readinessQueries_++;
  auto found = units_.find(Key(kind, adUnitId));
  return found != units_.end() && found->second == UnitState::Ready;
}

void SimulatedAdNetwork::Show(host::AdKind kind, std::string_view adUnitId, std::string_view placement) {
  const std::string unit(adUnitId);
  const host::AdInfo info{unit, std::string(placement)};
  if (!IsFullScreen(kind)) {
    eng::LogWarning(std::string("simulated ads: a ") + AdKindName(kind) +
                    " is a view; it is shown with ShowView");
    return;
  }
  host::AdError error;
  // An ad on screen is checked first, so a second Show gets that error even if its own unit is
  // ready, and that unit stays ready.
  if (shown_) {
    error = {kAnotherAdShowing, "Another ad is showing"};
  } else if (units_[Key(kind, adUnitId)] != UnitState::Ready) {
    error = {kNotReady, "Ad not ready"};
  } else {
    // The unit is emptied as soon as it is shown, so the next ad can be loaded while this one is
    // still on screen.
    units_[Key(kind, adUnitId)] = UnitState::Empty;
    shown_ = ShownAd{kind, unit, std::string(placement), now_, false};
    eng::LogInfo(std::string("simulated ads: showing ") + AdKindName(kind) + " at " + At(now_) + " s");
    Queue(0.0, [this, kind, unit, info] {
      Emit(kind, [&](const host::AdEvents& e) {
        if (e.displayed) e.displayed(unit, info);
      });
    });
    return;
  }
  Queue(0.0, [this, kind, unit, info, error] {
    Emit(kind, [&](const host::AdEvents& e) {
      if (e.displayFailed) e.displayFailed(unit, error, info);
    });
  });
}

// With adSeconds 5, an ad shown at 10 has 3 seconds left at 12 and stays at 0 from 15 on.
double SimulatedAdNetwork::SecondsLeft() const {
  if (!shown_) return 0.0;
  return std::max(0.0, options_.adSeconds - (now_ - shown_->shownAt));
}

void SimulatedAdNetwork::CloseShownAd() {
  if (!shown_) return;
  // Copied before the reset because the queued event still needs the ad's unit and placement. The
  // screen is free at once, before the hidden event arrives.
  const ShownAd ad = *shown_;
  shown_.reset();
  eng::LogInfo(std::string("simulated ads: ") + AdKindName(ad.kind) + " closed at " + At(now_) + " s" +
               (IsRewarded(ad.kind) && !ad.rewardGranted ? " before its reward" : ""));
  Queue(0.0, [this, ad] {
    Emit(ad.kind, [&](const host::AdEvents& e) {
      if (e.hidden) e.hidden(ad.adUnitId, host::AdInfo{ad.adUnitId, ad.placement});
    });
  });
}

void SimulatedAdNetwork::ClickShownAd() {
  if (!shown_) return;
  const ShownAd ad = *shown_;
  eng::LogInfo(std::string("simulated ads: ") + AdKindName(ad.kind) + " clicked at " + At(now_) + " s");
  Queue(0.0, [this, ad] {
    Emit(ad.kind, [&](const host::AdEvents& e) {
      if (e.clicked) e.clicked(ad.adUnitId, host::AdInfo{ad.adUnitId, ad.placement});
    });
  });
}

void SimulatedAdNetwork::Pump(double now) {
  if (std::this_thread::get_id() != mainThread_) {
    offMainThread_++;
    eng::LogError("simulated ads: pumped off the main thread");
  }
  // The clock does not run backwards: an earlier time leaves it where it was.
  now_ = std::max(now_, now);
  if (shown_ && SecondsLeft() <= 0.0) {
    if (IsRewarded(shown_->kind) && !shown_->rewardGranted) {
      // Marked before queuing so that later pumps, with the ad still on screen, do not grant the
      // reward again.
      shown_->rewardGranted = true;
      const ShownAd ad = *shown_;
      Queue(0.0, [this, ad] {
        Emit(ad.kind, [&](const host::AdEvents& e) {
          // The label and amount are the network's own; the game grants its fixed reward.
          if (e.receivedReward)
            e.receivedReward(ad.adUnitId, host::AdReward{"coins", 10},
                             host::AdInfo{ad.adUnitId, ad.placement});
        });
      });
    }
    // Comes after the reward is queued, so its handler hears of the reward before the hidden
    // event. Both are due now and go out in this same pump.
    if (options_.autoClose) CloseShownAd();
  }
  // Due events in the order queued; events queued while delivering wait for the next pump.
  std::vector<Pending> due;
  // Moves the waiting events to the front and the due ones to the back, where they are cut off
  // into a separate list. Handlers can then add to pending_ without disturbing the delivery loop.
  auto split =
      std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.due > now_; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  // A long step can make several events due together; they run by due time first, then by queue
  // order.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due < b.due || (a.due == b.due && a.sequence < b.sequence);
  });
  for (Pending& p : due) p.deliver();
}

void SimulatedAdNetwork::CreateView(host::AdKind kind, std::string_view adUnitId,
                                    host::AdViewPosition position) {
  // Creating a view again moves it but keeps its colour and whether it is showing.
  View& view = views_[Key(kind, adUnitId)];
  view.position = position;
}

void SimulatedAdNetwork::SetViewBackgroundColor(host::AdKind kind, std::string_view adUnitId,
                                                host::AdColor color) {
  auto found = views_.find(Key(kind, adUnitId));
  if (found != views_.end()) found->second.background = color;
}

void SimulatedAdNetwork::ShowView(host::AdKind kind, std::string_view adUnitId) {
  auto found = views_.find(Key(kind, adUnitId));
  if (found == views_.end() || !IsValidUnit(adUnitId)) {
    eng::LogWarning(std::string("simulated ads: no ") + AdKindName(kind) + " view to show for that unit");
    return;
  }
  found->second.showing = true;
}

void SimulatedAdNetwork::HideView(host::AdKind kind, std::string_view adUnitId) {
  auto found = views_.find(Key(kind, adUnitId));
  if (found != views_.end()) found->second.showing = false;
}

// Returns null for a view that was not created. The pointer stays usable while the network lives,
// as views are not erased.
const SimulatedAdNetwork::View* SimulatedAdNetwork::FindView(host::AdKind kind,
                                                             std::string_view adUnitId) const {
  auto found = views_.find(Key(kind, adUnitId));
  return found == views_.end() ? nullptr : &found->second;
}

bool SimulatedAdNetwork::IsAnyViewShowing(host::AdKind kind) const {
  // The key of an empty unit is the kind's number and a colon; the colon stops kind 1 from
  // matching kind 10.
  const std::string prefix = Key(kind, "");
  for (const auto& [key, view] : views_) {
    if (key.compare(0, prefix.size(), prefix) == 0 && view.showing) return true;
  }
  return false;
}

// Scans the whole queue because pending_ is not kept sorted by due time.
double SimulatedAdNetwork::NextEventDue() const {
  double due = std::numeric_limits<double>::infinity();
  for (const Pending& p : pending_) due = std::min(due, p.due);
  return due;
}

}  // namespace services
