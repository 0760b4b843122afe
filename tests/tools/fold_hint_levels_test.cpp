// The hint on every shipped level: following it from a fresh sheet wins, and after a fold that
// no winning order extends it first takes that fold back.
#include <gtest/gtest.h>

#include <string>

#include "../../tools/lib/level_model.h"
#include "../../tools/lib/level_solver.h"
#include "fold/fold_hint.h"
#include "level/level_file.h"

namespace {

const std::string kLevels = std::string(CREASELY_SOURCE_DIR) + "/content/levels";

TEST(FoldHintOnShippedLevels, FollowingTheHintWinsAndAWrongFoldIsTakenBack) {
  int wrongFoldsTried = 0;
  for (int n = 1; n <= 200; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const levels::LevelLoadResult file = levels::LoadLevelFile(kLevels + "/lv" + std::to_string(n) + ".json");
    ASSERT_TRUE(file.ok()) << file.error;
    const fold_rules::LevelDef level = level_tools::MakeLevelDef(*file.level);

    fold_rules::PuzzleState state(level);
    while (!state.IsComplete()) {
      const fold_rules::Hint hint = fold_rules::NextHint(level, state.history());
      ASSERT_EQ(hint.kind, fold_rules::Hint::Kind::Fold);
      ASSERT_EQ(state.GroupForPress(hint.part), hint.group)
          << "the hinted part's press folds the hinted group";
      state.Fold(hint.group);
    }
    EXPECT_TRUE(state.IsWon());

    // A first fold that leads nowhere, where the level has one: the hint undoes it.
    fold_rules::PuzzleState fresh(level);
    for (const level_tools::PressChoice& choice : level_tools::PressChoices(level, fresh)) {
      fold_rules::PuzzleState wrong = fresh;
      wrong.Fold(choice.group);
      if (wrong.IsComplete()) continue;
      const fold_rules::Hint hint = fold_rules::NextHint(level, wrong.history());
      if (hint.kind != fold_rules::Hint::Kind::Unfold) continue;  // this fold still wins
      ++wrongFoldsTried;
      EXPECT_EQ(hint.keep, 0u);
      EXPECT_EQ(wrong.GroupForPress(hint.part), -1) << "an unfold press folds nothing";
      break;
    }
  }
  EXPECT_GT(wrongFoldsTried, 0) << "some shipped level has a first fold that leads nowhere";
}

}  // namespace
