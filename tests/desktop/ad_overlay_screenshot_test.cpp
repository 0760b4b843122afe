// The simulated network's ad as the player sees it: a rewarded video on screen, drawn by the
// real renderer offscreen, written to build/ad_overlay.png for a look.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "desktop/gl_test_support.h"
#include "engine/render_list.h"
#include "engine/ui_draws.h"
#include "engine/world.h"
#include "platform/desktop/offscreen_gl_context.h"
#include "platform/gl/renderer.h"
#include "platform/gl/screenshot.h"
#include "services/ad_overlay.h"
#include "services/simulated_ad_network.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

TEST(AdOverlayScreenshot, ARewardedVideoCoversTheScreenWithItsCountdownAndClose) {
  auto gl = eng::OffscreenGlContext::Create(kWidth, kHeight);
  if (!gl) GTEST_SKIP() << "no offscreen GLES 3 context on this machine";
  auto renderer = eng::Renderer::Create(std::string(CREASELY_SOURCE_DIR) + "/content");
  ASSERT_NE(renderer, nullptr);

  services::SimulatedAdNetworkOptions options;
  options.loadDelaySeconds = 0.1;
  services::SimulatedAdNetwork network(options);
  eng::World world;
  world.camera().screenWidth = kWidth;
  world.camera().screenHeight = kHeight;
  world.CreateObject("Ad Network").AddComponent<services::AdOverlay>().SetNetwork(&network);
  network.Load(host::AdKind::Rewarded, "5c8a0f3e7b2d9146");
  for (int i = 0; i < 12; ++i) world.Frame(1.0 / 60.0);
  ASSERT_TRUE(network.IsReady(host::AdKind::Rewarded, "5c8a0f3e7b2d9146"));
  network.Show(host::AdKind::Rewarded, "5c8a0f3e7b2d9146", "skip_level");
  for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60.0);  // one second into the countdown

  eng::RenderList list;
  eng::BuildWorldDraws(world, list);
  eng::BuildUiDraws(world, list);
  gl->Bind();
  renderer->Draw(list, kWidth, kHeight);
  const gltest::Image image{kWidth, kHeight, eng::ReadPixels(kWidth, kHeight)};
  ASSERT_TRUE(
      eng::WritePng(std::string(CREASELY_BINARY_DIR) + "/ad_overlay.png", kWidth, kHeight, image.rgba));

  // The dark panel fills the screen; the close control in the top right corner is lighter.
  const glm::ivec3 panel = image.At(kWidth / 2, kHeight - 40);
  EXPECT_TRUE(gltest::Near(panel, gltest::Rgb({0.07f, 0.08f, 0.12f, 1.0f}), 12)) << gltest::Describe(panel);
  const glm::ivec3 close = image.At(kWidth - 30, 50);
  EXPECT_GT(close.r, panel.r + 20) << gltest::Describe(close);
}

}  // namespace
