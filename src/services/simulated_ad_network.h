// A simulated ad-mediation network (host/ad_mediation.h) that stays on the device: for desktop
// and web builds without an ad network, headless runs and tests.
//
//   services::SimulatedAdNetworkOptions options;
//   options.loadScript = "SSF";                   // every third load fails
//   services::SimulatedAdNetwork network(options);
//   host::SetCurrentAdMediation(&network);
//   overlayObject.AddComponent<services::AdOverlay>().SetNetwork(&network);   // ad_overlay.h
//
// Loads end after loadDelaySeconds of game time, succeeding or failing by the load script
// ('S' succeeds, 'F' fails, cycled) or, with no script, by failureRate drawn from a generator
// seeded with `seed`: the same options give the same run. One ad is held per unit; a load for a
// unit that is loading or ready is ignored, and a unit that is not 16 lowercase hexadecimal
// characters never loads (placeholder units stay unready). Showing a ready ad consumes it and
// puts it on screen until CloseShownAd; a rewarded kind grants its reward once its countdown of
// adSeconds has run out; ClickShownAd reports a click.
//
// Events are queued and delivered by Pump, which the frame loop calls on the main thread (the
// overlay component does); nothing is delivered from inside the call that caused it. An event
// delivered off the thread that made the network is counted and logged as an error. The SDK key
// is kept, never logged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/ad_mediation.h"

namespace services {

struct SimulatedAdNetworkOptions {
  uint32_t seed = 1;              // for failureRate
  std::string loadScript;         // 'S' / 'F' per load, cycled; empty: failureRate decides
  double failureRate = 0.0;       // 0..1, used without a script
  double loadDelaySeconds = 1.0;  // game time from a load request to its result
  double initDelaySeconds = 0.2;  // from Initialize to the initialised event
  double adSeconds = 5.0;         // countdown of a shown full-screen ad
  bool autoClose = false;         // close a shown ad when its countdown ends (unattended runs)
};

const char* AdKindName(host::AdKind kind);

class SimulatedAdNetwork : public host::AdMediation {
 public:
  struct ShownAd {
    host::AdKind kind = host::AdKind::Interstitial;
    std::string adUnitId;
    std::string placement;
    double shownAt = 0.0;
    bool rewardGranted = false;
  };
  struct View {
    host::AdViewPosition position = host::AdViewPosition::BottomCenter;
    host::AdColor background;
    bool showing = false;
  };

  explicit SimulatedAdNetwork(SimulatedAdNetworkOptions options = {});

  void SetOnInitialized(std::function<void()> handler) override;
  void SetUserId(std::string_view userId) override;
  void SetSdkKey(std::string_view sdkKey) override;
  void Initialize() override;
  void Subscribe(host::AdKind kind, host::AdEvents events) override;
  void Load(host::AdKind kind, std::string_view adUnitId) override;
  bool IsReady(host::AdKind kind, std::string_view adUnitId) const override;
  void Show(host::AdKind kind, std::string_view adUnitId, std::string_view placement) override;
  void CreateView(host::AdKind kind, std::string_view adUnitId, host::AdViewPosition position) override;
  void SetViewBackgroundColor(host::AdKind kind, std::string_view adUnitId, host::AdColor color) override;
  void ShowView(host::AdKind kind, std::string_view adUnitId) override;
  void HideView(host::AdKind kind, std::string_view adUnitId) override;

  // The main thread's step: advances the clock to `now` (game seconds), runs the countdown of
  // the ad on screen and delivers every event that is due, in the order queued.
  void Pump(double now);

  // Whether events wait for a later pump (the frame loop must keep running for them).
  bool HasPendingEvents() const { return !pending_.empty(); }
  // The game time the earliest pending event is due (infinity when none is pending).
  double NextEventDue() const;

  // The ad on screen, if any; the overlay draws it.
  const std::optional<ShownAd>& shownAd() const { return shown_; }
  double SecondsLeft() const;  // of the shown ad's countdown; 0 when none
  void CloseShownAd();
  void ClickShownAd();

  // Every load request, in order, with the game time it was made at; `ignored` when the unit was
  // already loading or ready.
  struct LoadRecord {
    host::AdKind kind;
    double at;
    bool ignored;
    double resultAt = -1.0;  // when its loaded or failed event was delivered; -1 while loading
    bool succeeded = false;
  };
  const std::vector<LoadRecord>& loadHistory() const { return loadHistory_; }
  // How often the game has asked whether an ad is ready.
  int readinessQueries() const { return readinessQueries_; }

  const View* FindView(host::AdKind kind, std::string_view adUnitId) const;
  bool IsAnyViewShowing(host::AdKind kind) const;

  bool initialized() const { return initialized_; }
  bool hasSdkKey() const { return !sdkKey_.empty(); }
  const std::string& userId() const { return userId_; }
  int loadsRequested() const { return loadsRequested_; }
  int loadsFailed() const { return loadsFailed_; }
  int eventsDelivered() const { return eventsDelivered_; }
  int offMainThreadEvents() const { return offMainThread_; }
  double now() const { return now_; }

 private:
  enum class UnitState { Empty, Loading, Ready };
  struct Pending {
    double due;
    uint64_t sequence;
    std::function<void()> deliver;
  };

  static bool IsValidUnit(std::string_view adUnitId);
  bool NextLoadSucceeds();
  void Queue(double delay, std::function<void()> deliver);
  // Runs `call` on each subscription of the kind.
  void Emit(host::AdKind kind, const std::function<void(const host::AdEvents&)>& call);
  std::string Key(host::AdKind kind, std::string_view adUnitId) const;

  SimulatedAdNetworkOptions options_;
  std::mt19937 random_;
  size_t scriptPosition_ = 0;
  std::thread::id mainThread_;
  double now_ = 0.0;
  uint64_t sequence_ = 0;
  std::vector<Pending> pending_;
  std::function<void()> onInitialized_;
  bool initialized_ = false;
  std::string userId_;
  std::string sdkKey_;
  std::map<host::AdKind, std::vector<host::AdEvents>> subscriptions_;
  std::map<std::string, UnitState> units_;
  std::map<std::string, View> views_;
  std::optional<ShownAd> shown_;
  int loadsRequested_ = 0;
  int loadsFailed_ = 0;
  int eventsDelivered_ = 0;
  int offMainThread_ = 0;
  mutable int readinessQueries_ = 0;
  std::vector<LoadRecord> loadHistory_;
};

}  // namespace services
