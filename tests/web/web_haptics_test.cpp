// Haptics on the web, under node with a recording navigator.vibrate installed or taken away.
#include <cstdlib>
#include <string>

#include <emscripten/emscripten.h>
#include <gtest/gtest.h>

#include "platform/web/web_haptics.h"

namespace {

// Each call starts a fresh recording list, so one test never sees another's vibrations. The
// existing navigator object is changed rather than replaced, which keeps its other properties.
EM_JS(void, test_vibrate_install, (int present), {
  globalThis.creaselyVibrations = [];
  var nav = globalThis.navigator || {};
  if (present) {
    // JSON text keeps a single duration apart from a pattern: 12 is recorded as "12", a list as
    // "[20,60,20]".
    nav.vibrate = function(p) { globalThis.creaselyVibrations.push(JSON.stringify(p)); return true; };
  } else {
    delete nav.vibrate;
  }
  try {
    // Where navigator is an accessor without a setter, plain assignment would not replace it, so
    // the property is redefined; assignment is only the fallback.
    Object.defineProperty(globalThis, "navigator", { configurable: true, value: nav });
  } catch (e) {
    globalThis.navigator = nav;
  }
});
// The extra byte is for the NUL, which lengthBytesUTF8 does not count. The caller owns the buffer
// and must free it.
EM_JS(char*, test_vibrations, (), {
  var text = globalThis.creaselyVibrations.join(";");
  var size = lengthBytesUTF8(text) + 1;
  var p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});

std::string Vibrations() {
  char* text = test_vibrations();
  std::string copy(text);
  std::free(text);
  return copy;
}

TEST(WebHapticsTest, EachPatternIsAShortVibrationAndNothingWhileOff) {
  test_vibrate_install(1);
  web::WebHaptics haptics;
  ASSERT_TRUE(haptics.CanVibrate());
  haptics.Play(host::HapticPattern::LightImpact);
  haptics.Play(host::HapticPattern::MediumImpact);
  haptics.Play(host::HapticPattern::Warning);
  haptics.Play(host::HapticPattern::Failure);
  EXPECT_EQ(Vibrations(), "12;24;[20,60,20];[30,50,30,50,30]");
  haptics.SetActive(false);
  haptics.Play(host::HapticPattern::LightImpact);
  // The text is unchanged, so neither switching off nor the Play that followed called vibrate at
  // all.
  EXPECT_EQ(Vibrations(), "12;24;[20,60,20];[30,50,30,50,30]");
  haptics.SetActive(true);
  haptics.Play(host::HapticPattern::Success);
  EXPECT_EQ(Vibrations(), "12;24;[20,60,20];[30,50,30,50,30];[16,40,32]");
}

TEST(WebHapticsTest, ABrowserWithoutVibrationGetsNothing) {
  test_vibrate_install(0);
  web::WebHaptics haptics;
  EXPECT_FALSE(haptics.CanVibrate());
  haptics.Play(host::HapticPattern::Failure);  // must not throw into the page
  EXPECT_EQ(Vibrations(), "");
}

}  // namespace
