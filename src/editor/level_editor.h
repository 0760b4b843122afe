// The level editor's model, apart from any screen: a sheet of paper cut along fold lines into a
// base and flaps, the order the flaps fold in, the level file it makes and the verdict of the
// same check `creasely-levels check` runs. A view drives it with world points; tests drive it
// alone.
//
//   editor::LevelEditor editor("content");
//   editor.SetPicture("cat");
//   editor.Cut({-3, 1.8}, {3, 1.8});       // the strip above y = 1.8 becomes a flap over that line
//   editor.TapFlap(editor.PartAt({0, 2.5}));  // it folds at the next place in the order
//   if (editor.Verdict().savable) Save(editor.Document(), editor.LevelText());  // checks now
//   editor::SheetCheck later(editor.Sheet(), editor.ContentDir(), editor.Revision());  // or in steps
//
// A cut is the line through the two points, across the part that holds their midpoint. The
// base keeps its larger side; a flap keeps the side of its own hinge. The side cut off becomes
// a new flap hanging from the part it was cut from, and takes along the flaps hinged on it. A
// line across a flap's own fold splits it into two flaps side by side on that fold. A cut that
// would cross any other fold line already there is refused. Each new flap folds last; a tap
// moves a flap one place later in the order (the last place wraps to the first).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/face_painter.h"
#include "lib/fold_design.h"
#include "lib/polygon_math.h"
#include "lib/rgba_image.h"

namespace editor {

struct EditorPart {
  level_tools::Polygon rest;   // counter-clockwise, world units
  int parent = -1;             // -1 for the base
  level_tools::Segment hinge;  // the line it folds over (unused for the base)
  int order = 0;               // 1.. its place in the fold order (0 for the base)
};

// What the editor saves to make the sheet again: the picture, the cuts in turn and each
// part's place in the order.
struct EditorDocument {
  std::string picture;
  std::vector<glm::dvec4> cuts;  // (ax, ay, bx, by)
  std::vector<int> orders;       // by part
};

struct EditorVerdict {
  bool built = false;  // the sheet made a level file
  bool winnable = false;
  uint64_t winningOrders = 0;
  uint64_t ordersTried = 0;
  std::string problem;   // the first rule that fails, and where; "" when none does
  bool savable = false;  // built, winnable and nothing fails
};

// What a sheet's level file is made from, apart from the editor that holds it: a check of the
// sheet can run on after the editor has moved on to the next edit.
struct EditorSheet {
  std::string picture;
  std::shared_ptr<const level_tools::RgbaImage> image;
  std::vector<EditorPart> parts;
};

// The level file `sheet` makes (the tools' writer) in `text`; "" when it made one, else why not.
std::string BuildSheetLevel(const EditorSheet& sheet, std::string& text);
// BuildSheetLevel in its three parts, for a check that runs them apart: the fold design (parts,
// groups, order, win pairs), the picture's place on the base (level_tools::PlacePictureOnBase
// or its PicturePlacer), then the file.
std::string DesignSheet(const EditorSheet& sheet, level_tools::FoldDesign& design);
std::string WriteSheetLevel(const EditorSheet& sheet, const level_tools::FoldDesign& design,
                            const std::optional<level_tools::PicturePlacement>& placement, std::string& text);

class LevelEditor {
 public:
  static constexpr int kMaxFlaps = 8;

  explicit LevelEditor(std::filesystem::path contentDir);

  // The shipped pictures, in the order of pictures/index.txt.
  const std::vector<std::string>& Pictures() const { return _pictures; }
  const std::string& Picture() const { return _picture; }
  // Picture()'s place in Pictures(), or -1 while none is set.
  int PictureIndex() const;
  // "" when set, else why not (an unknown name, an unreadable picture).
  std::string SetPicture(const std::string& name);

  // "" when the sheet was cut, else why the cut was refused (nothing changes then).
  std::string Cut(glm::dvec2 a, glm::dvec2 b);
  // The topmost part at rest under `p`, or -1.
  int PartAt(glm::dvec2 p) const;
  // Moves flap `part` one place later in the fold order; the base and -1 are ignored.
  void TapFlap(int part);
  // Back to the whole sheet, keeping the picture.
  void Clear();

  const std::vector<EditorPart>& Parts() const { return _parts; }
  int FlapCount() const { return static_cast<int>(_parts.size()) - 1; }

  EditorDocument Document() const;
  // Makes the document's sheet again; "" when it did, else why not (the editor is then clear).
  std::string Open(const EditorDocument& document);

  // Counts the changes: each edit, picture and opened document makes a new revision.
  uint64_t Revision() const { return _revision; }
  // The sheet as it stands, for a check that runs apart from the editor.
  EditorSheet Sheet() const;
  const std::filesystem::path& ContentDir() const { return _contentDir; }

  // The level file and the check of it, made again here and now after each change. A screen
  // that must not wait for the check runs a SheetCheck of Sheet() instead.
  const EditorVerdict& Verdict();
  const std::string& LevelText();

 private:
  void Refresh();
  void Changed() { ++_revision; }

  std::filesystem::path _contentDir;
  std::vector<std::string> _pictures;
  std::string _picture;
  std::shared_ptr<const level_tools::RgbaImage> _image;
  std::vector<EditorPart> _parts;
  std::vector<glm::dvec4> _cuts;
  uint64_t _revision = 1;
  uint64_t _checkedRevision = 0;
  std::string _levelText;
  EditorVerdict _verdict;
};

}  // namespace editor
