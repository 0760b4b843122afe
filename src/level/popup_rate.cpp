#include "level/popup_rate.h"

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "host/open_url.h"

void PopupRate::Start() { _numStar = 5; }

void PopupRate::SetStar(int numStar) {
  for (size_t i = 1; i <= stars.size(); ++i) {
    if (eng::Image* star = stars[i - 1].get()) star->sprite = numStar < static_cast<int>(i) ? starOutline : starFill;
  }
  _numStar = numStar;
}

void PopupRate::OpenStorePage() { host::CurrentUrlOpener().OpenUrl(host::StorePageAddress()); }

void PopupRate::Rate() {
  if (_numStar >= STORE_THRESHOLD) OpenStorePage();
  gameObject().SetActive(false);
}

void PopupRate::StartReviewFlow() { StartRoutine(RequestReview(), "PopupRate::RequestReview"); }

eng::Routine PopupRate::RequestReview() {
  _reviewManager = host::CurrentStoreReview().CreateClient();
  const host::ReviewRequestResult request = _reviewManager->RequestReviewFlow();
  eng::LogInfo(request.text);
  if (request.error || !request.ticket) {
    eng::LogInfo("err1");
    co_return;
  }
  eng::LogInfo("no err1");
  _playReviewInfo = request.ticket;
  const host::ReviewLaunchResult launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  _playReviewInfo.reset();
  if (launch.error) {
    OpenStorePage();
  } else {
    eng::LogInfo("no err2");
  }
}
