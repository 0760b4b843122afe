#include "level_generator.h"

#include <fstream>
#include <sstream>

#include "difficulty_curve.h"
#include "face_painter.h"
#include "fold_analysis.h"
#include "indexed_png.h"
#include "level_writer.h"
#include "paper_style.h"
#include "rgba_image.h"
#include "seeded_random.h"
#include "sheet_builder.h"

namespace level_tools {
namespace {

constexpr int kMaxAttempts = 2000;

// The sheet is centred on the screen's middle.
void CentreSheet(FoldDesign& design) {
  glm::dvec2 lo = BoxMin(design.parts[0].rest), hi = BoxMax(design.parts[0].rest);
  for (const DesignPart& p : design.parts) {
    lo = glm::min(lo, BoxMin(p.rest));
    hi = glm::max(hi, BoxMax(p.rest));
  }
  const glm::dvec2 shift = -(lo + hi) * 0.5;
  for (DesignPart& p : design.parts) {
    for (glm::dvec2& v : p.rest) v += shift;
    p.hinge.from += shift;
    p.hinge.to += shift;
  }
  for (DesignGroup& g : design.groups) {
    g.line.from += shift;
    g.line.to += shift;
  }
}

// Two levels in a row are never alike: another base shape, and not the same count of groups,
// overlaps and dependency depth.
bool Alike(const FoldDesign& a, const FoldDesign& b) {
  return a.shape == b.shape || (a.groups.size() == b.groups.size() && a.difficulty.overlapPairs == b.difficulty.overlapPairs &&
                                a.difficulty.dependencyDepth == b.difficulty.dependencyDepth);
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  if (!file) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ReadPictureIndex(const std::filesystem::path& contentDir, std::string& error) {
  const std::filesystem::path path = contentDir / "pictures" / "index.txt";
  std::ifstream file(path);
  std::vector<std::string> names;
  if (!file) {
    error = "cannot read " + path.string();
    return names;
  }
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  if (names.empty()) error = path.string() + " names no pictures";
  return names;
}

bool GenerateLevels(const GenerateOptions& options, std::vector<GeneratedSummary>* summaries, std::string& error) {
  if (options.count < 1) {
    error = "count must be at least 1";
    return false;
  }
  const std::vector<std::string> pictures = ReadPictureIndex(options.contentDir, error);
  if (pictures.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(options.outDir / "faces", ec);
  if (ec) {
    error = "cannot create " + (options.outDir / "faces").string() + ": " + ec.message();
    return false;
  }
  FoldDesign previous;
  int previousStyle = -1;
  PaperPattern previousPattern = PaperPattern::kWaves;
  for (int n = 1; n <= options.count; ++n) {
    SeededRandom random(DeriveSeed(options.seed, static_cast<uint64_t>(n)));
    const LevelRecipe recipe = RecipeForLevel(n);
    std::optional<FoldDesign> design;
    int attempts = 0;
    while (!design && attempts < kMaxAttempts) {
      ++attempts;
      std::string shape = BaseShapeName(static_cast<int>(random.Below(static_cast<uint32_t>(BaseShapeCount()))));
      if (n == 1) shape = "square";
      if (shape == previous.shape) continue;
      design = BuildSheet(recipe, shape, random);
      if (!design) continue;
      CentreSheet(*design);
      ComputeOverlaps(*design);
      if (ChooseWinPairs(*design, random) || (n > 1 && Alike(*design, previous))) design.reset();
    }
    if (!design) {
      error = "level " + std::to_string(n) + ": no sheet fits its recipe after " + std::to_string(kMaxAttempts) + " attempts";
      return false;
    }
    const std::string& pictureName = pictures[static_cast<size_t>(n - 1) % pictures.size()];
    const std::filesystem::path picturePath = options.contentDir / "pictures" / (pictureName + ".png");
    const std::optional<RgbaImage> picture = LoadRgbaImage(picturePath, error);
    if (!picture) return false;
    const PaperStyle style = ChooseStyle(MeanOpaqueColor(*picture), previousStyle, previousPattern, random);
    const PicturePlacement placement = PlacePicture(design->parts[0].rest);
    const FaceAtlas atlas = PaintFaces(*design, style, *picture, placement, options.pixelsPerUnit);
    const std::string level = "lv" + std::to_string(n);
    if (!WriteIndexedPng(atlas.image, options.outDir / "faces" / (level + ".png"), error)) return false;
    LevelText text;
    text.number = n;
    text.seed = options.seed;
    text.pictureName = pictureName;
    text.picturePath = "pictures/" + pictureName + ".png";
    text.facesPath = "levels/faces/" + level + ".png";
    text.placement = placement;
    if (!WriteText(options.outDir / (level + ".json"), WriteLevelJson(*design, style, atlas, text), error)) return false;
    if (summaries) {
      summaries->push_back({n, design->shape, pictureName, static_cast<int>(design->groups.size()), design->difficulty, attempts});
    }
    previous = std::move(*design);
    previousStyle = style.index;
    previousPattern = style.pattern;
  }
  return true;
}

}  // namespace level_tools
