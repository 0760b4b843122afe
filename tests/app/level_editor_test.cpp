// The level editor's model alone: cuts, the fold order, the verdict of the tools' check, the
// level file it makes, and My levels in the store.
#include <string>

#include <gtest/gtest.h>

#include "app/game_fixture.h"
#include "editor/level_editor.h"
#include "editor/my_levels.h"

namespace {

TEST(LevelEditorProbe, Print) {
  editor::LevelEditor e(game_test::kContent);
  ASSERT_EQ(e.SetPicture("sun"), "");
  std::printf("v0: %s\n", e.Verdict().problem.c_str());
  EXPECT_EQ(e.Cut({-3, 2.0}, {3, 2.0}), "");
  const auto& v = e.Verdict();
  std::printf("v1: built %d win %d orders %llu/%llu savable %d: %s\n", v.built, v.winnable, static_cast<unsigned long long>(v.winningOrders), static_cast<unsigned long long>(v.ordersTried), v.savable, v.problem.c_str());
  EXPECT_EQ(e.Cut({-3, -2.2}, {3, -2.2}), "");
  const auto& v2 = e.Verdict();
  std::printf("v2: built %d win %d orders %llu/%llu savable %d: %s\n", v2.built, v2.winnable, static_cast<unsigned long long>(v2.winningOrders), static_cast<unsigned long long>(v2.ordersTried), v2.savable, v2.problem.c_str());
  std::printf("cut3: %s\n", e.Cut({0.5, 1.5}, {0.5, 4}).c_str());
  const auto& v3 = e.Verdict();
  std::printf("v3: built %d win %d orders %llu/%llu savable %d: %s\n", v3.built, v3.winnable, static_cast<unsigned long long>(v3.winningOrders), static_cast<unsigned long long>(v3.ordersTried), v3.savable, v3.problem.c_str());
}

}  // namespace
