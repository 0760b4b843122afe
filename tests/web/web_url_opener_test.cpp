// The new-tab opener refuses anything but http and https before it reaches the browser (a
// "javascript:" address would run in the game's page).
#include "platform/web/web_url_opener.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace {

class WebUrlOpenerRefusalTest : public ::testing::TestWithParam<const char*> {};

TEST_P(WebUrlOpenerRefusalTest, RefusesAndLogs) {
  eng::LogCapture log;
  web::WebUrlOpener opener;
  EXPECT_FALSE(opener.OpenUrl(GetParam()));
  EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "refused"));
}

INSTANTIATE_TEST_SUITE_P(NotWebAddresses, WebUrlOpenerRefusalTest,
                         ::testing::Values("javascript:alert(1)", "data:text/html,<p>x</p>",
                                           "file:///etc/passwd", "https://", "https://store.example/a b",
                                           "store.example/app"));

}  // namespace
