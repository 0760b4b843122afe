// The editor's verdict as the player reads it: the check's English findings about part ids
// become the rule in the player's language, naming a flap by the number the sheet shows on it.
#include "editor/verdict_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locale/language.h"

namespace {

using editor::EditorPart;
using editor::EditorVerdict;

// The base and three flaps whose places in the fold order differ from their part numbers.
std::vector<EditorPart> Sheet() {
  std::vector<EditorPart> parts(4);
  parts[1].order = 2;
  parts[2].order = 3;
  parts[3].order = 1;
  return parts;
}

TEST(VerdictText, AFindingReadsAsItsRuleAndNamesTheFlapByItsPlaceInTheOrder) {
  SetCurrentLanguage(Language::En);
  const struct {
    const char* problem;
    const char* shown;
  } cases[] = {
      {"'my level': part 'p3': lies on the fold line 'l2'", "flap 1 lies across a fold line"},
      {"part 'p1': a scrap of the picture is left on it", "flap 2 shows only a sliver of the picture"},
      {"part 'p12': a scrap of the picture is left on it", "the sheet breaks a rule of the game's levels"},
      {"part 'base': lies on both sides of the fold line", "the sheet breaks a rule of the game's levels"},
      {"no winning fold order among 6", "no fold order wins this sheet"},
      {"'my level': picture: an unheard-of finding", "the sheet breaks a rule of the game's levels"},
      {"fold 'g1' does something new", "the sheet breaks a rule of the game's levels"},
      {"draw a longer line", "draw a longer line"},  // the editor's own reason, already the player's
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(editor::ProblemText(c.problem, Sheet()), c.shown);
  }
}

TEST(VerdictText, TheVerdictLineTellsTheWinningOrdersAndTheFirstFinding) {
  SetCurrentLanguage(Language::En);
  auto verdict = [](bool built, bool winnable, bool savable, uint64_t won, std::string problem) {
    EditorVerdict v;
    v.built = built;
    v.winnable = winnable;
    v.savable = savable;
    v.winningOrders = won;
    v.ordersTried = 6;
    v.problem = std::move(problem);
    return v;
  };
  const struct {
    const char* what;
    EditorVerdict verdict;
    const char* line;
    const char* whyNot;
  } cases[] = {
      {"no level made", verdict(false, false, false, 0, "cut the sheet first"), "cut the sheet first",
       "cut the sheet first"},
      {"ready to save", verdict(true, true, true, 2, ""), "Winnable: 2 of 6 fold orders win. Ready to save.",
       "no fold order wins this sheet"},
      {"won, but a rule fails", verdict(true, true, false, 1, "part 'p2': a scrap of the picture"),
       "Winnable (1 winning order), but: flap 3 shows only a sliver of the picture",
       "flap 3 shows only a sliver of the picture"},
      {"never won", verdict(true, false, false, 0, ""), "Not winnable: no fold order wins this sheet",
       "no fold order wins this sheet"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(editor::VerdictLine(c.verdict, Sheet()), c.line);
    EXPECT_EQ(editor::WhyNotText(c.verdict, Sheet()), c.whyNot);
  }
  // In another language the rule and the flap's number follow it.
  SetCurrentLanguage(Language::De);
  const std::string german =
      editor::VerdictLine(verdict(true, true, false, 1, "part 'p3': lies on the fold line"), Sheet());
  SetCurrentLanguage(Language::En);
  EXPECT_EQ(german, "Lösbar (1 Faltfolge gewinnt), aber: Klappe 1 liegt quer über einer Faltlinie");
}

}  // namespace
