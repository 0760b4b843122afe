// PopupRate: asks the player for one to five stars; three or more open the game's store page.
//
// The level manager opens it on arriving at level 6. It starts (at its first activation) with
// a rating of 5, whatever the stars show; each star control calls SetStar with its number,
// which fills stars 1..n and outlines the rest; the confirm control calls Rate, which opens the
// store page address for a rating above 2 and closes the popup whatever the rating; the close
// control only closes it. No rating
// is stored and nothing reopens the popup.
//
// RequestReview is the store's in-app review flow with the store page as its fallback: it
// requests a flow, logs the answer, and launches the flow with the ticket; a launch that fails
// opens the store page. Nothing in the game starts it; a scene may bind it to a control.
//
//   PopupRate& rate = BuildPopupRate(canvas, textures);   // inactive until opened
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/routine.h"
#include "engine/sprite.h"
#include "host/store_review.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng
namespace ui {
class Textures;
}

class PopupRate : public eng::ComponentOf<PopupRate> {
 public:
  static constexpr int STORE_THRESHOLD = 3;

  std::vector<eng::Ref<eng::Image>> stars;
  eng::SpritePtr starFill;
  eng::SpritePtr starOutline;

  void SetStar(int numStar);
  void Rate();
  // The close control: the popup closes and nothing is opened, whatever the stars show.
  void Close();
  // Starts the review flow routine on this popup.
  void StartReviewFlow();
  int NumStar() const { return _numStar; }

  void VisitRefs(eng::RefVisitor& visitor) override {
    for (auto& star : stars) visitor.Visit(star);
  }

  PopupRate() = default;
  // A copy carries the authored fields; the review client is not shared.
  PopupRate(const PopupRate& other)
      : ComponentOf(other), stars(other.stars), starFill(other.starFill), starOutline(other.starOutline) {}

 protected:
  void Start() override;

 private:
  eng::Routine RequestReview();
  static void OpenStorePage();

  std::unique_ptr<host::ReviewClient> _reviewManager;
  std::optional<host::ReviewFlowTicket> _playReviewInfo;
  int _numStar = 5;
};

// The popup over its dim backdrop: five star controls and the confirm control, bound.
PopupRate& BuildPopupRate(eng::GameObject& canvas, const ui::Textures& textures);
