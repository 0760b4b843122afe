// The editor's verdict in the player's language. The check of the level tools words its
// findings for level authors, in English, naming parts by their ids; the player reads the rule
// that fails in their own language, naming a flap by its place in the fold order, the number
// the sheet shows on it.
//
//   status = ProblemText(verdict.problem, editor.Parts());  // "flap 2 lies across a fold line"
//   line = VerdictLine(verdict, editor.Parts());  // "Winnable: 2 of 2 fold orders win. Ready to save."
#pragma once

#include <string>
#include <vector>

#include "editor/level_editor.h"

namespace editor {

// A finding of the check, or a reason of the editor's own (already in the player's language,
// returned as it is).
std::string ProblemText(const std::string& problem, const std::vector<EditorPart>& parts);

// Why a checked sheet cannot be played or saved: its first finding, or that no fold order wins.
std::string WhyNotText(const EditorVerdict& verdict, const std::vector<EditorPart>& parts);

// The verdict line of a checked sheet: how many fold orders win, and the first finding when
// something fails.
std::string VerdictLine(const EditorVerdict& verdict, const std::vector<EditorPart>& parts);

}  // namespace editor
