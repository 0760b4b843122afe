// LoadingBar: the start-up screen's progress indicator. Each frame it widens its fill to the
// splash loader's progress (the load reports 0.9 once everything but the activation is done,
// which the bar shows as full), never shrinking.
#pragma once

#include "engine/component.h"
#include "engine/ref.h"

namespace eng {
class RectTransform;
}

class SplashManager;

class LoadingBar : public eng::ComponentOf<LoadingBar> {
 public:
  eng::Ref<SplashManager> splash;
  eng::Ref<eng::RectTransform> fill;  // anchored at the bar's left edge; its width is set
  float fullWidth = 600.0f;           // canvas units at progress 0.9 and above
  // The share of the bar a host's own loading screen has already filled (the web page's
  // splash, while it downloaded the game): the bar starts there and fills the rest.
  float carriedOver = 0.0f;

  float Shown() const { return _shown; }
  void VisitRefs(eng::RefVisitor& visitor) override {
    visitor.Visit(splash);
    visitor.Visit(fill);
  }

 protected:
  void Update() override;

 private:
  float _shown = 0.0f;
};
