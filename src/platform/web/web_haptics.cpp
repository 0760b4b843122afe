#include "platform/web/web_haptics.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(int, creasely_can_vibrate, (), {
  return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

// Milliseconds on, off, on, ... (a pattern of up to five steps; zeros end it).
EM_JS(void, creasely_vibrate, (int a, int b, int c, int d, int e), {
  var steps = [a, b, c, d, e];
  while (steps.length > 0 && steps[steps.length - 1] === 0) steps.pop();
  try {
    navigator.vibrate(steps.length === 1 ? steps[0] : steps);
  } catch (err) {
    // A browser may throw where it refuses: the player simply feels nothing.
  }
});

struct Steps {
  int on1, off1, on2, off2, on3;
};

Steps StepsOf(host::HapticPattern pattern) {
  switch (pattern) {
    case host::HapticPattern::LightImpact: return {12, 0, 0, 0, 0};
    case host::HapticPattern::MediumImpact: return {24, 0, 0, 0, 0};
    case host::HapticPattern::Warning: return {20, 60, 20, 0, 0};
    case host::HapticPattern::Success: return {16, 40, 32, 0, 0};
    case host::HapticPattern::Failure: return {30, 50, 30, 50, 30};
  }
  return {0, 0, 0, 0, 0};
}

}  // namespace

namespace web {

WebHaptics::WebHaptics() : canVibrate_(creasely_can_vibrate() != 0) {}

void WebHaptics::Play(host::HapticPattern pattern) {
  if (!active_ || !canVibrate_) return;
  const Steps s = StepsOf(pattern);
  creasely_vibrate(s.on1, s.off1, s.on2, s.off2, s.on3);
}

}  // namespace web
