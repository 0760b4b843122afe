/*
 * Turns the check's English findings into the player's language by searching them for known
 * phrases. ProblemText does the matching, and the other two functions wrap it with the verdict's
 * flags and counts. The phrases must follow the check's wording: a finding that matches none
 * becomes the general text if it starts with a known subject, and is otherwise shown as it came.
 */
#include "editor/verdict_text.h"

#include <cctype>
#include <string_view>

#include "locale/language.h"

namespace editor {
namespace {

struct Finding {
  std::string_view phrase;  // what the check's line says
  TextKey text;
  bool namesFlap;  // the line names the part it fails at
};

// In the order they are tried: the first phrase the line holds decides.
constexpr Finding kFindings[] = {
    {"win condition contradicts itself", TextKey::CheckNoWin, false},
    {"no winning fold order", TextKey::CheckNoWin, false},
    {"unknown whether a winning fold order", TextKey::CheckTooDeep, false},
    {"sorting orders", TextKey::CheckTooDeep, false},
    {"lies on both sides of the fold line", TextKey::CheckFlapOnFold, true},
    {"lies on the fold line", TextKey::CheckFlapOnFold, true},
    {"a scrap of the picture", TextKey::CheckScrap, true},
    {"differs from the solved paper", TextKey::CheckPictureMismatch, false},
    {"reaches outside the centre part", TextKey::CheckPictureSpills, false},
    {"lies outside the solved paper", TextKey::CheckPictureSpills, false},
    {"screen's width", TextKey::CheckPictureSize, false},
    {"texels per world unit", TextKey::CheckPictureSize, false},
    {"no part lies on another when folded", TextKey::CheckNoOverlap, false},
    {"lie on each other with equal orders", TextKey::CheckOther, false},
};

// The check's own words start with what they are about; the editor's reasons never do.
constexpr std::string_view kCheckSubjects[] = {"picture:", "paper:", "fold ", "part '", "parts "};

// The fold-order place of the flap the line names ("part 'p3'"), or 0.
int FlapNamed(const std::string& line, const std::vector<EditorPart>& parts) {
  const std::string_view mark = "part 'p";
  const size_t at = line.find(mark);
  if (at == std::string::npos) return 0;
  size_t index = 0, k = at + mark.size();
  if (k >= line.size() || !std::isdigit(static_cast<unsigned char>(line[k]))) return 0;
  // The bound on index ends the loop before a long number can overflow: with 5 parts, "p1234"
  // stops at 12, which the range test below turns into 0.
  for (; k < line.size() && std::isdigit(static_cast<unsigned char>(line[k])) && index < parts.size(); ++k) {
    index = index * 10 + static_cast<size_t>(line[k] - '0');
  }
  return index > 0 && index < parts.size() ? parts[index].order : 0;
}

}  // namespace

std::string ProblemText(const std::string& problem, const std::vector<EditorPart>& parts) {
  for (const Finding& f : kFindings) {
    // An empty problem holds no phrase and no subject, so it comes back empty; VerdictLine relies
    // on that.
    if (problem.find(f.phrase) == std::string::npos) continue;
    const int flap = f.namesFlap ? FlapNamed(problem, parts) : 0;
    // Without a flap number the specific sentence would have nothing to name, so the general one
    // is used.
    if (f.namesFlap && flap == 0) return Tr(TextKey::CheckOther);
    return f.namesFlap ? TrName(f.text, std::to_string(flap)) : Tr(f.text);
  }
  const std::string_view quoted = "'my level': ";
  // rfind from position 0 matches only at the start, so the prefix is cut there and nowhere else:
  // "'my level': fold 2" is compared as "fold 2".
  const std::string_view line =
      std::string_view(problem).substr(problem.rfind(quoted, 0) == 0 ? quoted.size() : 0);
  for (std::string_view subject : kCheckSubjects) {
    if (line.substr(0, subject.size()) == subject) return Tr(TextKey::CheckOther);
  }
  return problem;
}

std::string WhyNotText(const EditorVerdict& verdict, const std::vector<EditorPart>& parts) {
  return verdict.problem.empty() ? Tr(TextKey::CheckNoWin) : ProblemText(verdict.problem, parts);
}

std::string VerdictLine(const EditorVerdict& verdict, const std::vector<EditorPart>& parts) {
  const auto won = static_cast<int64_t>(verdict.winningOrders);
  const std::string problem = ProblemText(verdict.problem, parts);
  // A sheet that was not built is answered by its finding alone, before the counts are used.
  if (!verdict.built) return problem;
  if (verdict.savable) {
    return FillSlot(Tr(TextKey::EditorWinnable, won), 1,
                    FormatNumber(CurrentLanguage(), static_cast<int64_t>(verdict.ordersTried)));
  }
  // Tested after savable, so this is a sheet that can be won but not saved, and the finding tells
  // why.
  if (verdict.winnable) return FillSlot(Tr(TextKey::EditorWinnableBut, won), 1, problem);
  return TrName(TextKey::EditorNotWinnable, problem.empty() ? Tr(TextKey::CheckNoWin) : problem);
}

}  // namespace editor
