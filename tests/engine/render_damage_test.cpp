// Which part of the screen a frame must redraw over the last one: UI images item by item,
// everything else as a whole.
#include "engine/render_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Builds the base frame that each case alters: one world sprite, two small image rectangles far
// apart and a text strip on a 400 by 800 screen. The parameterised test builds it twice, lets the
// case edit the second copy, then compares the kind of damage reported between the two and, for a
// region, its exact pixels.
eng::RenderList Screen() {
  eng::RenderList list;
  list.screenWidth = 400;
  list.screenHeight = 800;
  eng::WorldDraw paper;
  paper.sprite = eng::MakeRectSprite("", {2.0f, 2.0f});
  list.world.push_back(paper);
  eng::UiDraw bar;
  bar.rect = {{100.0f, 700.0f}, {108.0f, 720.0f}};
  eng::UiDraw other = bar;
  other.rect = {{300.0f, 100.0f}, {340.0f, 140.0f}};
  eng::UiDraw label;
  label.kind = eng::UiDraw::Kind::Text;
  label.rect = {{0.0f, 0.0f}, {400.0f, 40.0f}};
  label.text = "Level 1";
  // The cases reach these by index, so the order matters: 0 and 1 are images, 2 is the text.
  list.ui = {bar, other, label};
  return list;
}

struct DamageCase {
  // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  std::function<void(eng::RenderList&)> change;
  eng::Damage::Kind kind;
  eng::PixelRect region;  // Kind::Region only
};

class ChangedRegionTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ChangedRegionTest, AnswersWhatTheNextFrameMustRedraw) {
  const DamageCase& c = GetParam();
  const eng::RenderList shown = Screen();
  eng::RenderList next = Screen();
  // Each Screen() call makes its own sprite, and NewSprite shows that an equal but separate one
  // redraws everything; without this line the Region and None cases would fail.
  next.world[0].sprite = shown.world[0].sprite;  // the same sprite, as a frame at rest keeps it
  eng::RenderList before = shown;
  // Runs after the sprite is shared, so a case can still replace it.
  c.change(next);
  const eng::Damage damage = eng::ChangedRegion(before, next);
  EXPECT_EQ(damage.kind, c.kind);
  if (c.kind != eng::Damage::Kind::Region) return;
  EXPECT_EQ(damage.region.x, c.region.x);
  EXPECT_EQ(damage.region.y, c.region.y);
  EXPECT_EQ(damage.region.width, c.region.width);
  EXPECT_EQ(damage.region.height, c.region.height);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedRegionTest,
    ::testing::Values(
        DamageCase{"Nothing", [](eng::RenderList&) {}, eng::Damage::Kind::None, {}},
        // The bar grows upward: its old and new rectangles, a pixel more on every side.
        DamageCase{"BarGrows",
                   [](eng::RenderList& l) { l.ui[0].rect.min.y = 690.5f; },
                   eng::Damage::Kind::Region,
                   {99, 689, 10, 32}},
        DamageCase{"TwoImagesChange",
                   [](eng::RenderList& l) {
                     l.ui[0].color.a = 0.5f;
                     // One rectangle covers both images: x from 99 to 341 and y from 99 to 721,
                     // hence 242 by 622.
                     l.ui[1].texture = "ui/icon.png";
                   },
                   eng::Damage::Kind::Region,
                   {99, 99, 242, 622}},
        DamageCase{"ImageLeavesTheScreen",
                   [](eng::RenderList& l) {
                     // With the extra pixel the union would reach 421 by 831; it is cut at 400 by
                     // 800, leaving 301 by 101 from (99, 699).
                     l.ui[0].rect = {{396.0f, 790.0f}, {420.0f, 830.0f}};
                   },
                   eng::Damage::Kind::Region,
                   {99, 699, 301, 101}},
        DamageCase{"TextChanges",
                   [](eng::RenderList& l) { l.ui[2].text = "Level 2"; },
                   eng::Damage::Kind::Whole,
                   {}},
        DamageCase{"WorldMoves",
                   [](eng::RenderList& l) { l.world[0].model[3].x = 0.1f; },
                   eng::Damage::Kind::Whole,
                   {}},
        DamageCase{"NewSprite",
                   [](eng::RenderList& l) {
                     l.world[0].sprite = eng::MakeRectSprite("", {2.0f, 2.0f});
                   },
                   eng::Damage::Kind::Whole,
                   {}},
        DamageCase{
            "ImageAdded", [](eng::RenderList& l) { l.ui.push_back(l.ui[0]); }, eng::Damage::Kind::Whole, {}},
        DamageCase{
            "ScreenResized", [](eng::RenderList& l) { l.screenWidth = 401; }, eng::Damage::Kind::Whole, {}},
        DamageCase{
            "ClearColour", [](eng::RenderList& l) { l.clearColor.r = 0.5f; }, eng::Damage::Kind::Whole, {}},
        DamageCase{"MostOfTheScreen",
                   [](eng::RenderList& l) {
                     // The union covers about 75% of the screen and counts as Whole, while the 47%
                     // of TwoImagesChange is still a Region.
                     l.ui[1].rect = {{0.0f, 0.0f}, {400.0f, 600.0f}};
                   },
                   eng::Damage::Kind::Whole,
                   {}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
