// The ad-mediation service the game's ad layer reaches: it holds at most one loaded ad per ad
// unit, loads, reports readiness and shows ads of five kinds, and reports what happens through
// events.
//
//   host::AdMediation& ads = host::CurrentAdMediation();
//   ads.SetOnInitialized([] { ... });           // then SetUserId, SetSdkKey, Initialize()
//   ads.Subscribe(host::AdKind::Rewarded, events);
//   ads.Load(host::AdKind::Rewarded, unit);      // later: events.loaded or events.loadFailed
//   if (ads.IsReady(host::AdKind::Rewarded, unit)) ads.Show(host::AdKind::Rewarded, unit, "skip");
//
// Every event is delivered on the main thread, from the frame loop, never from inside the call
// that caused it. The ad information of an event carries the placement passed to Show. The SDK
// key is a secret of the service: an implementation never logs or shows it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace host {

enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec };

struct AdInfo {
  std::string adUnitId;
  std::string placement;  // as passed to Show; empty for loads
};

struct AdError {
  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label;
  int amount = 0;
};

// The events of one ad kind; an empty handler is not called. Several subscriptions may be made:
// each event runs every subscribed handler in the order subscribed.
struct AdEvents {
  std::function<void(const std::string& adUnitId, const AdInfo&)> loaded;
  std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
  std::function<void(const std::string& adUnitId, const AdError&, const AdInfo&)> displayFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> displayed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> clicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> hidden;
  std::function<void(const std::string& adUnitId, const AdReward&, const AdInfo&)> receivedReward;
};

enum class AdViewPosition { TopCenter, BottomCenter };

struct AdColor {
  float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 1.0f;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // Start-up: the handler runs (on the main thread) once the service has initialised.
  virtual void SetOnInitialized(std::function<void()> handler) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetSdkKey(std::string_view sdkKey) = 0;
  virtual void Initialize() = 0;

  virtual void Subscribe(AdKind kind, AdEvents events) = 0;

  // Full-screen kinds (interstitial, rewarded, rewarded interstitial).
  virtual void Load(AdKind kind, std::string_view adUnitId) = 0;
  virtual bool IsReady(AdKind kind, std::string_view adUnitId) const = 0;
  virtual void Show(AdKind kind, std::string_view adUnitId, std::string_view placement) = 0;

  // View kinds (banner, medium rectangle).
  virtual void CreateView(AdKind kind, std::string_view adUnitId, AdViewPosition position) = 0;
  virtual void SetViewBackgroundColor(AdKind kind, std::string_view adUnitId, AdColor color) = 0;
  virtual void ShowView(AdKind kind, std::string_view adUnitId) = 0;
  virtual void HideView(AdKind kind, std::string_view adUnitId) = 0;
};

// The service the game uses; the application installs the configured one at start. When none
// is installed, a simulated network with its defaults is used.
AdMediation& CurrentAdMediation();
void SetCurrentAdMediation(AdMediation* mediation);

}  // namespace host
