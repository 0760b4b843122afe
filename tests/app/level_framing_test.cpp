// Every shipped level played by touch on the portrait screens the game supports: the camera
// frames the level inside the free area between the controls, every press of a winning order
// that can be played by touch (touch_solution.h) lands on paper no control covers and folds the
// group it should, the camera holds still while a part turns and every pose stays inside the
// free area, and the finished picture lands in the middle of the area it is framed in (below the
// top controls, over the bottom buttons) as large as the screen allows. Sizes and edges are
// measured on the render list the frame really drew.
#include "level/level_framing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../../tools/lib/drawn_paper.h"
#include "../../tools/lib/touch_solution.h"
#include "app/game_fixture.h"
#include "fold/fold_group.h"
#include "level/level_file.h"

namespace {

constexpr float kSlack = 1.0f;  // pixels: rounding of the projection

struct ScreenSize {
  const char* name;
  int width;
  int height;
  float leastShare;  // of the screen width the solved picture spans, on every level
  float medianShare;
};

// Phones in CSS pixels, the smallest and two common tall ones. The desktop window (540 x 960)
// is 360 x 640 scaled by 1.5, framed alike.
void PrintTo(const ScreenSize& screen, std::ostream* out) {
  *out << screen.width << "x" << screen.height;
}

constexpr ScreenSize kScreens[] = {{"phone_390x844", 390, 844, 0.65f, 0.70f},
                                   {"phone_360x640", 360, 640, 0.60f, 0.70f},
                                   {"phone_430x932", 430, 932, 0.65f, 0.70f}};

struct LevelFigures {
  int level = 0;
  float share = 0.0f;      // the solved picture's width over the screen's, at the framing that shows it
  float leastEdge = 1.0f;  // the least drawn share of an edge line, paper at rest or picture
};

// The least drawn share of the edge lines of every part, as the last frame drew them.
float LeastPaperEdge(game_test::Game& game, const GameController& controller) {
  const eng::RenderList& list = game.platform().lastPresented();
  float least = 1.0f;
  for (const eng::Ref<Part>& ref : controller.partList) {
    const auto* rend = ref ? ref->gameObject().GetComponent<eng::SpriteRenderer>() : nullptr;
    const eng::WorldDraw* draw =
        rend ? level_tools::FindDraw(list, rend->sprite.get(), rend->transform().position()) : nullptr;
    if (!draw) continue;
    for (float share : level_tools::EdgeDrawnShares(list, *draw)) least = std::min(least, share);
  }
  return least;
}

float Median(std::vector<float> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0f : values[values.size() / 2];
}

int ShippedLevelCount() {
  int n = 0;
  while (std::filesystem::exists(game_test::kContent + "/levels/lv" + std::to_string(n + 1) + ".json")) ++n;
  return n;
}

bool Inside(const eng::Rect& free, glm::vec2 p) {
  return p.x >= free.min.x - kSlack && p.x <= free.max.x + kSlack && p.y >= free.min.y - kSlack &&
         p.y <= free.max.y + kSlack;
}

// Every part's outline, as placed now, inside the free area; the first part that is not, or "".
std::string PartOutside(game_test::Game& game, const GameController& controller, const eng::Rect& free) {
  const eng::Camera& camera = game.world().camera();
  for (size_t i = 0; i < controller.partList.size(); ++i) {
    const Part* part = controller.partList[i].get();
    const auto* area = part ? part->gameObject().GetComponent<eng::PolygonHitArea>() : nullptr;
    if (!area) continue;
    const eng::Bounds b = area->WorldBounds();
    for (glm::vec2 corner :
         {glm::vec2(b.min), glm::vec2(b.max), glm::vec2(b.min.x, b.max.y), glm::vec2(b.max.x, b.min.y)}) {
      if (!Inside(free, camera.WorldToScreen(corner))) return "part " + std::to_string(i);
    }
  }
  return "";
}

int GroupIndex(const GameController& controller, const FoldGroup* group) {
  for (size_t g = 0; g < controller.foldGroups.size(); ++g) {
    if (controller.foldGroups[g].get() == group) return static_cast<int>(g);
  }
  return -1;
}

class LevelFramingOnScreen : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(LevelFramingOnScreen, EveryLevelIsPlayedByTouchInsideTheFreeArea) {
  const ScreenSize screen = GetParam();
  const int count = ShippedLevelCount();
  ASSERT_GE(count, 1);
  std::vector<LevelFigures> figures;
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE("level " + std::to_string(n) + " on " + screen.name);
    LevelFigures level;
    level.level = n;
    eng::MemoryPreferences store;
    store.SetInt("CurrentLevel", n);
    game_test::Game game(store);
    game.world().camera().screenWidth = screen.width;
    game.world().camera().screenHeight = screen.height;
    ASSERT_TRUE(game.RunUntilPlaying());
    game.Run(1);  // the level built in that frame starts in the next
    GameManager& manager = *game.manager();
    GameController& controller = *game.controller();
    LevelFraming* framing = manager.gameObject().GetComponent<LevelFraming>();
    ASSERT_NE(framing, nullptr);
    const eng::Rect free = framing->FreeScreenRect();
    const eng::Camera& camera = game.world().camera();
    // A player looks before pressing: the camera has settled on the paper as it lies.
    auto settle = [&] {
      ASSERT_GE(game.RunUntil([&] { return framing->IsSettled(); }, 120), 0) << "the camera never settles";
    };
    settle();
    ASSERT_FALSE(framing->reach().empty);
    EXPECT_TRUE(Inside(free, camera.WorldToScreen(framing->reach().min)));
    EXPECT_TRUE(Inside(free, camera.WorldToScreen(framing->reach().max)));
    // The free area is what its name says: no control takes a press anywhere in it.
    for (float fx : {0.0f, 0.5f, 1.0f}) {
      for (float fy : {0.0f, 0.5f, 1.0f}) {
        const glm::vec2 p = free.min + free.size() * glm::vec2(fx, fy);
        EXPECT_FALSE(game.world().ui().IsPointerOverUI(p))
            << "a control over the free area at " << p.x << ", " << p.y;
      }
    }
    EXPECT_EQ(PartOutside(game, controller, free), "") << "at rest";
    level.leastEdge = LeastPaperEdge(game, controller);

    const levels::LevelLoadResult loaded = levels::LoadLevelFile(
        game_test::kContent + "/levels/lv" + std::to_string(manager.TemplateNumber()) + ".json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const level_tools::TouchSolution solved = level_tools::SolveByTouch(*loaded.level);
    ASSERT_TRUE(solved.found) << "no winning order can be played by touch";
    for (size_t k = 0; k < solved.presses.size(); ++k) {
      SCOPED_TRACE("press " + std::to_string(k + 1));
      if (k > 0) settle();
      const Part* part = controller.partList.at(static_cast<size_t>(solved.presses[k])).get();
      ASSERT_NE(part, nullptr);
      const std::optional<glm::vec2> point = game.ExposedPoint(*part);
      ASSERT_TRUE(point.has_value()) << "no point of part " << solved.presses[k] << " can be pressed";
      const glm::vec2 at = camera.WorldToScreen(*point);
      EXPECT_TRUE(Inside(free, at)) << "pressed at " << at.x << ", " << at.y;
      EXPECT_FALSE(game.world().ui().IsPointerOverUI(at));
      game.platform().TapNow(at);
      game.platform().StepFrame();
      ASSERT_FALSE(controller.IsCoroutineAllow()) << "the press started nothing";
      const eng::Camera atPress = camera;
      std::string outside;
      bool moved = false;
      const int frames = game.RunUntil(
          [&] {
            if (outside.empty()) outside = PartOutside(game, controller, free);
            moved =
                moved || camera.center != atPress.center || camera.UnitsPerPixel() != atPress.UnitsPerPixel();
            return controller.IsCoroutineAllow();
          },
          600);
      ASSERT_GE(frames, 0) << "the fold never ended";
      EXPECT_EQ(outside, "") << "while turning";
      EXPECT_FALSE(moved) << "the camera moved while a part turned";
      ASSERT_FALSE(controller.GetHistory().empty());
      ASSERT_EQ(GroupIndex(controller, controller.GetHistory().back().get()), solved.groups[k])
          << "the press folded another group";
    }
    ASSERT_GE(game.RunUntil([&] { return controller.IsPassed(); }, 10), 0) << "the level is not won";
    const eng::GameObject* clone = manager.ImageClone();
    ASSERT_NE(clone, nullptr);
    const float solvedScale = clone->transform().lossyScale().x;
    // The picture copy has landed (the glide ends 1 s after the win) in the middle of the area
    // the finished picture is framed in: below the top controls, over the bottom buttons.
    ASSERT_GE(game.RunUntil([&] { return manager.IsEnding(); }, 10), 0);
    game.Run(75);
    ASSERT_EQ(manager.ImageClone(), clone);
    ASSERT_EQ(manager.CurrentLevel(), n) << "still the sequence of this level";
    const eng::Rect finishFree = framing->FreeScreenRect(true);
    EXPECT_EQ(framing->FreeScreenRect().max.y, finishFree.max.y) << "the won level is not framed as finished";
    const eng::RenderList& list = game.platform().lastPresented();
    const auto* cloneSprite = clone->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(cloneSprite, nullptr);
    const eng::WorldDraw* picture =
        level_tools::FindDraw(list, cloneSprite->sprite.get(), clone->transform().position());
    ASSERT_NE(picture, nullptr) << "the picture is not drawn";
    const eng::Rect box = level_tools::DrawnBounds(list, *picture);
    EXPECT_NEAR(box.center().x, finishFree.center().x, 2.0f);
    EXPECT_NEAR(box.center().y, finishFree.center().y, 2.0f);
    // The solved picture at the framing that shows it: the copy as drawn, without its growth.
    level.share =
        box.size().x / static_cast<float>(screen.width) * solvedScale / clone->transform().lossyScale().x;
    EXPECT_TRUE(Inside(finishFree, box.min) && Inside(finishFree, box.max))
        << "the picture is not clear of the controls: drawn " << box.min.x << ", " << box.min.y << " to "
        << box.max.x << ", " << box.max.y << " in " << finishFree.min.x << ", " << finishFree.min.y << " to "
        << finishFree.max.x << ", " << finishFree.max.y;
    for (float edge : level_tools::EdgeDrawnShares(list, *picture))
      level.leastEdge = std::min(level.leastEdge, edge);
    figures.push_back(level);
  }

  std::vector<float> shares, edges;
  const LevelFigures* smallest = &figures.front();
  int halfDrawn = 0, undrawn = 0;
  for (const LevelFigures& f : figures) {
    shares.push_back(f.share);
    edges.push_back(f.leastEdge);
    if (f.share < smallest->share) smallest = &f;
    halfDrawn += f.leastEdge < 0.5f ? 1 : 0;
    undrawn += f.leastEdge <= 0.0f ? 1 : 0;
  }
  const float median = Median(shares);
  std::printf(
      "%s: picture %.0f%% of the width at least (level %d), median %.0f%%; edges: least drawn %.0f%%, median "
      "of "
      "each level's least %.0f%%, %d levels with an edge under half drawn, %d with one not drawn\n",
      screen.name, 100.0f * smallest->share, smallest->level, 100.0f * median,
      100.0f * *std::min_element(edges.begin(), edges.end()), 100.0f * Median(edges), halfDrawn, undrawn);
  for (const LevelFigures& f : figures)
    EXPECT_GE(f.share, screen.leastShare) << "the picture of level " << f.level << " is small";
  EXPECT_GE(median, screen.medianShare);
  for (const LevelFigures& f : figures)
    EXPECT_GE(f.leastEdge, 0.99f) << "an edge line drops out on level " << f.level;
}

INSTANTIATE_TEST_SUITE_P(Screens, LevelFramingOnScreen, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenSize>& shown) {
                           return std::string(shown.param.name);
                         });

}  // namespace
