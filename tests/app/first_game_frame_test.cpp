// The first frame of the game scene that reaches the screen is complete: it shows what the next
// frames at rest show (the saved level's label, the progress bar in its state or none from level
// 106 on, the recorded theme's background), never a screen its components have not drawn yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_fixture.h"
#include "engine/render_list.h"

namespace {

bool ShowsGameScene(const eng::RenderList& list) {
  for (const eng::UiDraw& u : list.ui) {
    if (u.kind == eng::UiDraw::Kind::Text && u.text.rfind("Level ", 0) == 0) return true;
  }
  return false;
}

std::vector<std::string> Describe(const eng::RenderList& list) {
  std::vector<std::string> out;
  for (const eng::UiDraw& u : list.ui) {
    out.push_back((u.kind == eng::UiDraw::Kind::Text ? "text " + u.text : "image " + u.texture) + " " +
                  std::to_string(static_cast<int>(u.rect.min.x)) + "," +
                  std::to_string(static_cast<int>(u.rect.min.y)) + " " +
                  std::to_string(static_cast<int>(u.rect.size().x)) + "x" +
                  std::to_string(static_cast<int>(u.rect.size().y)));
  }
  return out;
}

struct FirstFrameCase {
  int level;
  int theme;
};

class FirstGameFrame : public ::testing::TestWithParam<FirstFrameCase> {};

TEST_P(FirstGameFrame, IsTheFrameAtRest) {
  const FirstFrameCase c = GetParam();
  eng::MemoryPreferences store;
  store.SetInt("CurrentLevel", c.level);
  store.SetInt("CurrentThemesIndex", c.theme);
  store.SetInt("MusicEnable", 0);  // the music strip's spectrum rests: frames at rest are alike
  game_test::Game game(store);
  game.world().camera().screenWidth = 360;
  game.world().camera().screenHeight = 640;
  std::vector<std::string> first;
  ASSERT_GE(game.RunUntil(
                [&] {
                  if (!ShowsGameScene(game.platform().lastPresented())) return false;
                  first = Describe(game.platform().lastPresented());
                  return true;
                },
                240),
            0)
      << "the game scene never reached the screen";
  game.Run(120);
  const std::vector<std::string> rest = Describe(game.platform().lastPresented());
  EXPECT_EQ(first, rest);
}

INSTANTIATE_TEST_SUITE_P(Saved, FirstGameFrame,
                         ::testing::Values(FirstFrameCase{1, 0}, FirstFrameCase{37, 2},
                                           FirstFrameCase{106, 3}));

}  // namespace
