/*
 * Turns strokes across a sheet of paper into a tree of parts, and that tree into a level file.
 * Part 0 is the base; an accepted cut appends one flap, so a part keeps its index until Clear. The
 * free functions work on an EditorSheet, a copy of the parts with the image shared: DesignSheet
 * runs first, then the picture is placed, then WriteSheetLevel makes the text. Every change raises
 * _revision, and Refresh compares it with _checkedRevision to tell whether the cached verdict and
 * text still hold. An empty returned string means success.
 */
#include "editor/level_editor.h"

#include <algorithm>
#include <cmath>

#include "editor/sheet_check.h"
#include "engine/log.h"
#include "lib/fold_analysis.h"
#include "lib/level_check.h"
#include "lib/level_generator.h"
#include "lib/level_writer.h"
#include "lib/paper_style.h"
#include "lib/rgba_image.h"
#include "lib/seeded_random.h"
#include "locale/language.h"

namespace editor {
namespace {

using level_tools::Polygon;
using level_tools::Segment;

// The whole sheet before any cut: as large as the portrait screen leaves the paper.
const Polygon kSheet{{-2.6, -3.4}, {2.6, -3.4}, {2.6, 3.4}, {-2.6, 3.4}};
constexpr double kMinPieceArea = 0.15;  // a sliver smaller than this is no part a finger can press
constexpr double kOnLine = 1e-7;

double Area(const Polygon& p) {
  return std::fabs(level_tools::SignedArea(p));
}

// Distance-scaled side of `p` from the line: positive left of it.
double SideOf(const Segment& line, glm::dvec2 p) {
  // Dividing by the line's length lets the tolerances below be read as distances, however long the
  // stroke was; the floor keeps a line of no length from dividing by zero.
  return level_tools::Side(line, p) / std::max(1e-12, glm::length(line.to - line.from));
}

// Takes `line` as endless but `hinge` as a segment. Ends at 0.5 and -0.3 cross; ends at 0.5 and 0
// only touch, which does not count. A hinge lying along the line does count, so a caller that must
// tell the two apart has to test for it.
bool Crosses(const Segment& line, const Segment& hinge) {
  const double a = SideOf(line, hinge.from), b = SideOf(line, hinge.to);
  const bool onLine = std::fabs(a) < 1e-6 && std::fabs(b) < 1e-6;
  return onLine || (a > 1e-6 && b < -1e-6) || (a < -1e-6 && b > 1e-6);
}

}  // namespace

LevelEditor::LevelEditor(std::filesystem::path contentDir) : _contentDir(std::move(contentDir)) {
  std::string error;
  _pictures = level_tools::ReadPictureIndex(_contentDir, error);
  // Puts the base in place, so _parts is not empty from here on; FlapCount relies on that.
  Clear();
}

int LevelEditor::PictureIndex() const {
  const auto at = std::find(_pictures.begin(), _pictures.end(), _picture);
  return at == _pictures.end() ? -1 : static_cast<int>(at - _pictures.begin());
}

std::string LevelEditor::SetPicture(const std::string& name) {
  // The name must be in the index before it becomes part of a path. The members are set only after
  // the image has loaded, so a failure leaves the former picture in use.
  if (std::find(_pictures.begin(), _pictures.end(), name) == _pictures.end())
    return "no such picture: " + name;
  std::string error;
  std::optional<level_tools::RgbaImage> image =
      level_tools::LoadRgbaImage(_contentDir / "pictures" / (name + ".png"), error);
  if (!image) return error;
  _picture = name;
  // A new picture replaces the pointer and leaves the old pixels alone, so sheets handed out
  // earlier keep the image they were made with.
  _image = std::make_shared<const level_tools::RgbaImage>(std::move(*image));
  Changed();
  return {};
}

void LevelEditor::Clear() {
  _parts.assign(1, EditorPart{kSheet, -1, {}, 0});
  _cuts.clear();
  Changed();
}

int LevelEditor::PartAt(glm::dvec2 p) const {
  // Goes from the newest part back, so where several contain the point the latest cut wins.
  for (size_t i = _parts.size(); i-- > 0;) {
    if (level_tools::Contains(_parts[i].rest, p)) return static_cast<int>(i);
  }
  return -1;
}

// Every refusal returns before the first write to _parts, which is what leaves the sheet
// untouched; keep new tests above the loop that moves the hinged flaps.
std::string LevelEditor::Cut(glm::dvec2 a, glm::dvec2 b) {
  if (glm::length(b - a) < 0.2) return Tr(TextKey::EditorCutShort);
  if (FlapCount() >= kMaxFlaps) return Tr(TextKey::EditorMaxFlaps, kMaxFlaps);
  const int target = PartAt((a + b) * 0.5);
  if (target < 0) return Tr(TextKey::EditorCutOffPaper);
  const Segment line{a, b};
  EditorPart& part = _parts[static_cast<size_t>(target)];
  // Across a flap's own fold, the line makes two flaps side by side, each folding over its
  // share of that fold.
  const bool split = part.parent >= 0 && Crosses(line, part.hinge);
  // Crosses is also true for a fold lying along the line. That case must leave here, since both
  // distances would be near zero and the division that finds the meeting point would break down.
  if (split && std::fabs(SideOf(line, part.hinge.from)) < 1e-6 &&
      std::fabs(SideOf(line, part.hinge.to)) < 1e-6) {
    return Tr(TextKey::EditorCutAlongFold);
  }
  // Only flaps hinged directly on the target matter: a fold crossed by the line could not go whole
  // to either piece.
  for (const EditorPart& other : _parts) {
    if (&other != &part && other.parent == target && Crosses(line, other.hinge))
      return Tr(TextKey::EditorCutCrossesFold);
  }
  const Polygon left = level_tools::Simplify(level_tools::ClipToSide(part.rest, line));
  // Swapping the ends turns the line round, so the same clip yields the other side.
  const Polygon right = level_tools::Simplify(level_tools::ClipToSide(part.rest, Segment{b, a}));
  if (left.size() < 3 || right.size() < 3 || Area(left) < kMinPieceArea || Area(right) < kMinPieceArea) {
    return Tr(TextKey::EditorCutAcross);
  }
  // The larger side wins, and the left one on a tie. For a split flap this only decides which half
  // keeps the old index; an unsplit flap must keep the side with its own hinge, or it would come
  // loose from its parent.
  bool keepLeft = Area(left) >= Area(right);
  if (part.parent >= 0 && !split) keepLeft = SideOf(line, (part.hinge.from + part.hinge.to) * 0.5) > 0.0;
  const Polygon& kept = keepLeft ? left : right;
  const Polygon& cut = keepLeft ? right : left;
  Segment keptHinge = part.hinge, cutHinge;
  if (split) {
    // Where the line meets the fold: each side keeps the end of the fold on its side.
    const double da = SideOf(line, part.hinge.from), db = SideOf(line, part.hinge.to);
    // The distances have opposite signs here, so the fraction lies between 0 and 1: with da = 0.6
    // and db = -0.2 the lines meet 0.75 of the way along the fold. Both halves keep the fold's
    // direction.
    const glm::dvec2 meet = part.hinge.from + (part.hinge.to - part.hinge.from) * (da / (da - db));
    const bool fromLeft = da > 0.0;
    keptHinge = fromLeft == keepLeft ? Segment{part.hinge.from, meet} : Segment{meet, part.hinge.to};
    cutHinge = fromLeft == keepLeft ? Segment{meet, part.hinge.to} : Segment{part.hinge.from, meet};
  } else {
    // The new hinge runs between the cut piece's two corners on the line, so it ends at the
    // paper's edge and not where the stroke did. Any other number of corners gives no single fold
    // and is refused.
    std::vector<glm::dvec2> ends;
    for (const glm::dvec2& p : cut) {
      if (std::fabs(SideOf(line, p)) < kOnLine * 10) ends.push_back(p);
    }
    if (ends.size() != 2) return Tr(TextKey::EditorCutAcross);
    cutHinge = Segment{ends[0], ends[1]};
  }

  const int flap = static_cast<int>(_parts.size());
  // No child's hinge crosses the line by now, so its middle tells which piece it lies on. Those on
  // the cut side are given the index the new flap is about to take.
  for (EditorPart& other : _parts) {
    if (other.parent == target &&
        (SideOf(line, (other.hinge.from + other.hinge.to) * 0.5) > 0.0) != keepLeft) {
      other.parent = flap;
    }
  }
  // FlapCount is read before the push, so with two flaps present the new one gets place 3. A split
  // half hangs from the same parent as the flap it came from, not from that flap.
  EditorPart created{cut, split ? part.parent : target, cutHinge, FlapCount() + 1};
  _parts[static_cast<size_t>(target)].rest = kept;
  _parts[static_cast<size_t>(target)].hinge = keptHinge;
  _parts.push_back(std::move(created));
  // The stroke is kept as drawn because Open replays the strokes in turn, which gives the parts
  // the same indexes again.
  _cuts.push_back({a.x, a.y, b.x, b.y});
  Changed();
  return {};
}

void LevelEditor::TapFlap(int part) {
  // Also covers a sheet with no flaps, where the remainder below would divide by zero.
  if (part <= 0 || part >= static_cast<int>(_parts.size())) return;
  const int from = _parts[static_cast<size_t>(part)].order;
  // Swaps with the flap in the next place, so the places stay 1..n without repeats. With three
  // flaps, 1 goes to 2 and 3 wraps to 1.
  const int to = from % FlapCount() + 1;
  for (EditorPart& other : _parts) {
    if (other.order == to) other.order = from;
  }
  _parts[static_cast<size_t>(part)].order = to;
  Changed();
}

EditorDocument LevelEditor::Document() const {
  EditorDocument document{_picture, _cuts, {}};
  for (const EditorPart& part : _parts) document.orders.push_back(part.order);
  return document;
}

// Replays the cuts through Cut, so a stored document meets the same rules as a drawn one. A
// refusal after the picture has loaded clears the cuts but leaves that picture set.
std::string LevelEditor::Open(const EditorDocument& document) {
  Clear();
  if (std::string error = SetPicture(document.picture); !error.empty()) return error;
  if (document.cuts.size() > static_cast<size_t>(kMaxFlaps))
    return "more than " + std::to_string(kMaxFlaps) + " cuts";
  for (const glm::dvec4& c : document.cuts) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z) || !std::isfinite(c.w)) {
      Clear();
      return "a cut that is not a number";
    }
    if (std::string error = Cut({c.x, c.y}, {c.z, c.w}); !error.empty()) {
      Clear();
      return "a cut does not apply: " + error;
    }
  }
  // The orders must be the places 1..n, each once, and 0 for the base.
  std::vector<int> sorted = document.orders;
  std::sort(sorted.begin(), sorted.end());
  // Sorted, the places must read 0, 1, 2 and so on: {0, 2, 1} passes, {0, 2, 2} does not, and {1,
  // 0} fails because the base comes first. DesignSheet uses these places as indexes, so a gap or a
  // repeat must not get through.
  bool permutation = sorted.size() == _parts.size() && !document.orders.empty() && document.orders[0] == 0;
  for (size_t i = 0; permutation && i < sorted.size(); ++i) permutation = sorted[i] == static_cast<int>(i);
  if (!permutation) {
    Clear();
    return "the fold order is not one place for each flap";
  }
  for (size_t i = 0; i < _parts.size(); ++i) _parts[i].order = document.orders[i];
  Changed();
  return {};
}

EditorSheet LevelEditor::Sheet() const {
  return EditorSheet{_picture, _image, _parts};
}

std::string DesignSheet(const EditorSheet& sheet, level_tools::FoldDesign& design) {
  const std::vector<EditorPart>& parts = sheet.parts;
  if (sheet.picture.empty() || !sheet.image) return Tr(TextKey::EditorChoosePicture);
  if (parts.size() < 2) return Tr(TextKey::EditorCutTheSheet);
  // Counts the links up to the base: 0 for the base, 1 for a flap on it, 2 for a flap on that
  // flap.
  auto depthOf = [&](size_t part) {
    int depth = 0;
    for (int p = parts[part].parent; p >= 0; p = parts[static_cast<size_t>(p)].parent) ++depth;
    return depth;
  };
  design = {};
  design.shape = "drawn";
  for (size_t i = 0; i < parts.size(); ++i) {
    level_tools::DesignPart part;
    part.id = i == 0 ? "base" : "p" + std::to_string(i);
    part.rest = parts[i].rest;
    part.parent = parts[i].parent;
    part.hinge = parts[i].hinge;
    part.depth = depthOf(i);
    design.parts.push_back(std::move(part));
  }
  // One group per flap, group i - 1 for part i: the flap and all that hangs from it.
  for (size_t i = 1; i < parts.size(); ++i) {
    level_tools::DesignGroup group;
    group.id = "g" + std::to_string(i);
    group.line = parts[i].hinge;
    group.parts.push_back(static_cast<int>(i));
    for (size_t j = 1; j < parts.size(); ++j) {
      // Climbs from part j and stops at the base, which belongs to no group. If part 3 hangs from
      // part 1, group 0 holds parts 1 and 3.
      for (int a = parts[j].parent; a > 0; a = parts[static_cast<size_t>(a)].parent) {
        if (a == static_cast<int>(i)) group.parts.push_back(static_cast<int>(j));
      }
    }
    design.groups.push_back(std::move(group));
  }
  // A flap's own flaps fold onto it first, while its fold line is still where the paper lies.
  for (size_t i = 1; i < parts.size(); ++i) {
    const int parent = parts[i].parent;
    if (parent <= 0) continue;
    if (parts[i].order > parts[static_cast<size_t>(parent)].order) {
      return FillSlot(
          TrName(TextKey::EditorFoldFirst, std::to_string(parts[static_cast<size_t>(parent)].order)), 1,
          std::to_string(parts[i].order));
    }
    // Links the child's group to its parent's in both directions; group indexes are part indexes
    // less one.
    design.groups[i - 1].next.push_back(parent - 1);
    design.groups[static_cast<size_t>(parent - 1)].prev.push_back(static_cast<int>(i) - 1);
  }
  // Turns places into a list of groups: parts 1, 2 and 3 with places 2, 3 and 1 give {2, 0, 1}.
  std::vector<int> byOrder(parts.size() - 1);
  for (size_t i = 1; i < parts.size(); ++i)
    byOrder[static_cast<size_t>(parts[i].order - 1)] = static_cast<int>(i) - 1;
  design.solution = byOrder;
  level_tools::ComputeOverlaps(design);
  // The fixed seed keeps the choice the same each time one sheet is designed.
  level_tools::SeededRandom random(1);
  if (std::optional<std::string> error = level_tools::ChooseWinPairs(design, random)) return *error;
  return {};
}

// Call only after DesignSheet has accepted the sheet, as the image is dereferenced without a test.
// An empty placement is the one refusal, and `text` is then left as it was.
std::string WriteSheetLevel(const EditorSheet& sheet, const level_tools::FoldDesign& design,
                            const std::optional<level_tools::PicturePlacement>& placement,
                            std::string& text) {
  if (!placement) return Tr(TextKey::EditorPictureNoFit);
  level_tools::SeededRandom paperRandom(2);
  const level_tools::PaperStyle style =
      level_tools::ChooseStyle(level_tools::MeanOpaqueColor(*sheet.image), -1, paperRandom);
  level_tools::LevelText about;
  about.pictureName = sheet.picture;
  about.picturePath = "pictures/" + sheet.picture + ".png";
  about.paperPath = "levels/paper/" + style.name + ".png";
  about.placement = *placement;
  text = level_tools::WriteLevelJson(design, style, level_tools::ComposeFaces(design, *placement), about);
  return {};
}

std::string BuildSheetLevel(const EditorSheet& sheet, std::string& text) {
  level_tools::FoldDesign design;
  if (std::string problem = DesignSheet(sheet, design); !problem.empty()) return problem;
  return WriteSheetLevel(sheet, design, level_tools::PlacePictureOnBase(sheet.parts[0].rest, *sheet.image),
                         text);
}

// _revision starts above _checkedRevision, so the first call does the work. It then runs every
// step before returning; a sheet that makes no level file leaves the text empty.
void LevelEditor::Refresh() {
  if (_checkedRevision == _revision) return;
  SheetCheck check(Sheet(), _contentDir, _revision);
  while (check.Step()) {
  }
  _verdict = check.verdict();
  _levelText = check.levelText();
  _checkedRevision = _revision;
}

// The reference is to the cached member, so a call after a later edit overwrites what it shows.
const EditorVerdict& LevelEditor::Verdict() {
  Refresh();
  return _verdict;
}

const std::string& LevelEditor::LevelText() {
  Refresh();
  return _levelText;
}

}  // namespace editor
