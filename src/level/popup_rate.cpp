#include "level/popup_rate.h"

#include <string>

#include "common/ui_kit.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/log.h"
#include "host/open_url.h"
#include "locale/language.h"

PopupRate& BuildPopupRate(eng::GameObject& canvas, const ui::Textures& textures) {
  eng::GameObject& popup =
      ui::Popup(canvas, "Popup Rate", textures, {940.0f, 760.0f}, Tr(TextKey::RateTitle));
  eng::GameObject& panel = ui::PanelOf(popup);
  ui::PopupBody(panel, Tr(TextKey::RateBody), -235.0f, 820.0f);
  PopupRate& rate = popup.AddComponent<PopupRate>();
  const std::string fill = textures.Icon("star");
  const std::string outline = textures.Icon("star_outline");
  rate.starFill = fill.empty() ? nullptr : eng::MakeRectSprite(fill, {1.0f, 1.0f}, "star");
  rate.starOutline = outline.empty() ? nullptr : eng::MakeRectSprite(outline, {1.0f, 1.0f}, "star_outline");
  constexpr float kStar = 150.0f;
  for (int i = 1; i <= 5; ++i) {
    eng::GameObject& star = ui::Child(panel, "Star " + std::to_string(i));
    ui::Place(star, {0.5f, 0.5f}, {(static_cast<float>(i) - 3.0f) * (kStar + 14.0f), -20.0f}, {kStar, kStar});
    eng::Image& image = ui::AddImage(star, "", ui::kStarColor, true);
    image.sprite = rate.starFill;
    rate.stars.push_back(image);
    star.AddComponent<eng::Button>().AddListener([&rate, i] { rate.SetStar(i); });
  }
  ui::PopupAction(panel, textures, "", Tr(TextKey::RateAction)).AddListener([&rate] { rate.Rate(); });
  // A way out that rates nothing: the untouched stars read 5, so "Rate" alone opens the store.
  ui::CloseButton(popup, textures).AddListener([&rate] { rate.Close(); });
  return rate;
}

void PopupRate::Start() {
  _numStar = 5;
}

void PopupRate::SetStar(int numStar) {
  for (size_t i = 1; i <= stars.size(); ++i) {
    if (eng::Image* star = stars[i - 1].get())
      star->sprite = numStar < static_cast<int>(i) ? starOutline : starFill;
  }
  _numStar = numStar;
}

void PopupRate::OpenStorePage() {
  host::CurrentUrlOpener().OpenUrl(host::StorePageAddress());
}

void PopupRate::Rate() {
  if (_numStar >= STORE_THRESHOLD) OpenStorePage();
  gameObject().SetActive(false);
}

void PopupRate::Close() {
  gameObject().SetActive(false);
}

void PopupRate::StartReviewFlow() {
  StartRoutine(RequestReview(), "PopupRate::RequestReview");
}

eng::Routine PopupRate::RequestReview() {
  _reviewManager = host::CurrentStoreReview().CreateClient();
  const host::ReviewRequestResult request = _reviewManager->RequestReviewFlow();
  eng::LogInfo(eng::QuoteForLog(request.text));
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
