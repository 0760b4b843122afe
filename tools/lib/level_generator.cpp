#include "level_generator.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "difficulty_curve.h"
#include "engine/content_file.h"
#include "engine/log.h"
#include "face_painter.h"
#include "fold_analysis.h"
#include "indexed_png.h"
#include "level/level_file.h"
#include "level_art.h"
#include "level_writer.h"
#include "paper_style.h"
#include "picture_texture.h"
#include "polygon_math.h"
#include "rgba_image.h"
#include "seeded_random.h"
#include "sheet_builder.h"

namespace level_tools {
namespace {

constexpr int kMaxAttempts = 8000;

// Two levels in a row are never alike: another base shape, and not the same count of groups,
// overlaps and dependency depth.
bool Alike(const FoldDesign& a, const FoldDesign& b) {
  return a.shape == b.shape ||
         (a.groups.size() == b.groups.size() && a.difficulty.overlapPairs == b.difficulty.overlapPairs &&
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
  std::vector<unsigned char> bytes;
  std::vector<std::string> names;
  if (const std::string why = eng::ReadWholeFile(path.string(), 1u << 20, bytes); !why.empty()) {
    error = "cannot read " + eng::QuoteForLog(path.string(), 400) + " (" + why + ")";
    return names;
  }
  std::istringstream file(std::string(bytes.begin(), bytes.end()));
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') names.push_back(line);
  }
  if (names.empty()) error = path.string() + " names no pictures";
  return names;
}

namespace {

// The picture's ink in its box, as points of the box (0..1, y down), for fitting it inside a base.
struct PictureInk {
  std::vector<glm::dvec2> points;
  glm::dvec2 lo{1.0}, hi{0.0};
  double Extent() const { return std::max(hi.x - lo.x, hi.y - lo.y); }
};

PictureInk FindInk(const RgbaImage& picture) {
  PictureInk ink;
  const glm::u8vec3 paper = glm::u8vec3(picture.At(picture.width / 2, 2));
  constexpr int kSteps = 96;
  for (int j = 0; j <= kSteps; ++j) {
    for (int i = 0; i <= kSteps; ++i) {
      const glm::dvec2 b{i / double(kSteps), j / double(kSteps)};
      const double u = (kPictureMargin + b.x) / kPictureSpan, v = (kPictureMargin + b.y) / kPictureSpan;
      const int x = std::min(picture.width - 1, static_cast<int>(u * picture.width));
      const int y = std::min(picture.height - 1, static_cast<int>(v * picture.height));
      if (!IsPictureTexel(picture.At(x, y), paper)) continue;
      ink.points.push_back(b);
      ink.lo = glm::min(ink.lo, b);
      ink.hi = glm::max(ink.hi, b);
    }
  }
  return ink;
}

// The search for the largest box (up to what the texture's density and the screen share allow)
// whose ink lies inside the base, clear of its edge: a bisection of the side at each of 9 x 9
// candidate centres near the base's middle.
struct PlacementSearch {
  static constexpr int kReach = 4;  // candidates -4..4 in each direction
  static constexpr int kCandidates = (2 * kReach + 1) * (2 * kReach + 1);

  PlacementSearch(const Polygon& base_, const PictureInk& ink_) : base(base_), ink(ink_) {
    if (ink.points.empty()) return;
    maxSide = std::min(kPictureTexels / kPictureSpan / kScreenPixelsPerUnit,
                       (kMaxPictureShare - 0.02) * kScreenWidthUnits / ink.Extent());
    minSide = (kMinPictureShare + 0.02) * kScreenWidthUnits / ink.Extent();
    lo = BoxMin(base);
    hi = BoxMax(base);
    mid = (lo + hi) * 0.5;
    inkMid = (ink.lo + ink.hi) * 0.5 - glm::dvec2(0.5);
  }

  bool Fits(glm::dvec2 c, double side) const {
    for (const glm::dvec2& b : ink.points) {
      if (!Contains(base, c + side * glm::dvec2(b.x - 0.5, 0.5 - b.y), 0.07)) return false;
    }
    return true;
  }

  static constexpr int kHalvings = 24;  // bisection steps of the side at each candidate

  // Up to `halvings` bisection steps of the search, candidate after candidate (row by row from
  // (-4, -4)); false once every candidate is tried.
  bool Advance(int halvings) {
    if (ink.points.empty()) return false;
    while (halvings > 0 && candidate < kCandidates) {
      const int j = candidate / (2 * kReach + 1) - kReach, i = candidate % (2 * kReach + 1) - kReach;
      // Centre the ink, not the box, on candidate points near the base's middle.
      const glm::dvec2 target = mid + (hi - lo) * glm::dvec2(i, j) / 40.0;
      if (halving == 0) {
        low = 0.0;
        high = maxSide;
      }
      for (; halving < kHalvings && halvings > 0; ++halving, --halvings) {
        const double m = (low + high) / 2;
        (Fits(target - m * glm::dvec2(inkMid.x, -inkMid.y), m) ? low : high) = m;
      }
      if (halving < kHalvings) break;
      const double score = low - 1e-3 * glm::length(target - mid);
      if (low >= minSide && (!best || score > best->side - 1e-3 * glm::length(best->center - mid))) {
        best = PicturePlacement{target - low * glm::dvec2(inkMid.x, -inkMid.y), low};
      }
      ++candidate;
      halving = 0;
    }
    return candidate < kCandidates;
  }

  // Nullopt when even the smallest box the phone allows does not fit.
  std::optional<PicturePlacement> Result() const {
    std::optional<PicturePlacement> placed = best;
    if (placed) {
      placed->center = glm::round(placed->center * 10000.0) / 10000.0;
      placed->side = std::floor(placed->side * 10000.0) / 10000.0;
    }
    return placed;
  }

  Polygon base;
  PictureInk ink;
  double maxSide = 0.0, minSide = 0.0;
  glm::dvec2 lo{0.0}, hi{0.0}, mid{0.0}, inkMid{0.0};
  std::optional<PicturePlacement> best;
  int candidate = 0, halving = 0;  // where the search is
  double low = 0.0, high = 0.0;    // the side's bounds at the candidate in hand
};

std::optional<PicturePlacement> PlacePicture(const Polygon& base, const PictureInk& ink) {
  PlacementSearch search(base, ink);
  while (search.Advance(PlacementSearch::kHalvings)) {
  }
  return search.Result();
}

}  // namespace

std::optional<PicturePlacement> PlacePictureOnBase(const Polygon& base, const RgbaImage& picture) {
  return PlacePicture(base, FindInk(picture));
}

struct PicturePlacer::Search : PlacementSearch {
  using PlacementSearch::PlacementSearch;
};

PicturePlacer::PicturePlacer(const Polygon& base, const RgbaImage& picture)
    : _search(std::make_unique<Search>(base, FindInk(picture))) {}

PicturePlacer::~PicturePlacer() = default;
PicturePlacer::PicturePlacer(PicturePlacer&&) noexcept = default;
PicturePlacer& PicturePlacer::operator=(PicturePlacer&&) noexcept = default;

bool PicturePlacer::Step() {
  if (_done) return false;
  _done = !_search->Advance(kHalvingsPerStep);
  return !_done;
}

std::optional<PicturePlacement> PicturePlacer::Result() const {
  return _search->Result();
}

namespace {

struct LevelResult {
  std::optional<FoldDesign> design;
  PicturePlacement placement;
  glm::dvec3 pictureMean{0.0};
  int attempts = 0;
  std::string error;
};

LevelText TextFor(const GenerateOptions& options, int n, const std::string& pictureName,
                  const std::string& levelsFolder, const PaperStyle& style) {
  LevelText text;
  text.number = n;
  text.seed = options.seed;
  text.pictureName = pictureName;
  text.picturePath = "pictures/" + pictureName + ".png";
  text.paperPath = levelsFolder + "/paper/" + style.name + ".png";
  return text;
}

// One level's sheet and picture placement from its own random stream; `previous` (the level
// before, when known) rules out its shape and a design alike to it. The paper is chosen later:
// every tint passes the same art rules, so the design is measured with the first.
LevelResult GenerateOne(const GenerateOptions& options, int n, const std::string& pictureName,
                        const std::string& levelsFolder, const FoldDesign* previous) {
  LevelResult out;
  SeededRandom random(DeriveSeed(options.seed, static_cast<uint64_t>(n)));
  const LevelRecipe recipe = RecipeForLevel(n);
  const std::filesystem::path picturePath = options.contentDir / "pictures" / (pictureName + ".png");
  const std::optional<RgbaImage> picture = LoadRgbaImage(picturePath, out.error);
  if (!picture) return out;
  const PictureInk ink = FindInk(*picture);
  out.pictureMean = MeanOpaqueColor(*picture);
  const PaperStyle style = PaperStyleAt(0);
  const std::string level = "lv" + std::to_string(n);
  LevelText text = TextFor(options, n, pictureName, levelsFolder, style);
  std::string lastProblem = "no sheet fits its recipe";
  while (!out.design && out.attempts < kMaxAttempts) {
    ++out.attempts;
    std::string shape =
        BaseShapeName(static_cast<int>(random.Below(static_cast<uint32_t>(BaseShapeCount()))));
    if (n == 1) shape = "square";
    if (previous && shape == previous->shape) continue;
    std::optional<FoldDesign> design = BuildSheet(recipe, shape, random);
    if (!design) continue;
    // The base stays where it was built, in the screen's middle: the flaps go where there is room.
    ComputeOverlaps(*design);
    if (ChooseWinPairs(*design, random) || (previous && Alike(*design, *previous))) continue;
    const std::optional<PicturePlacement> placement = PlacePicture(design->parts[0].rest, ink);
    if (!placement) {
      lastProblem = "the picture does not fit the base at phone size";
      continue;
    }
    text.placement = *placement;
    std::string json = WriteLevelJson(*design, style, ComposeFaces(*design, *placement), text);
    // The art rules, measured on the file as the checker will read it.
    const levels::LevelLoadResult parsed = levels::ParseLevelFile(json, level + ".json");
    std::vector<std::string> problems;
    if (!parsed.ok()) {
      problems.push_back(parsed.error);
    } else {
      MeasureArt(*parsed.level, options.contentDir, design->solution, problems);
    }
    if (!problems.empty()) {
      lastProblem = problems.front();
      continue;
    }
    out.design = std::move(design);
    out.placement = *placement;
  }
  if (!out.design) {
    out.error = "level " + std::to_string(n) + ": nothing fits after " + std::to_string(kMaxAttempts) +
                " attempts (last: " + lastProblem + ")";
  }
  return out;
}

bool Conflicts(const LevelResult& level, const LevelResult& before) {
  return level.design->shape == before.design->shape || Alike(*level.design, *before.design);
}

}  // namespace

std::string GenerateSingleLevel(const SingleLevelOptions& options, std::string& error) {
  GenerateOptions run;
  run.seed = options.seed;
  run.count = 1;
  run.contentDir = options.contentDir;
  const int n = std::max(1, options.recipeLevel);
  LevelResult level = GenerateOne(run, n, options.picture, options.levelsFolder, nullptr);
  if (!level.design) {
    error = level.error;
    return {};
  }
  SeededRandom paperRandom(DeriveSeed(options.seed ^ 0x70617065ull, static_cast<uint64_t>(n)));
  const PaperStyle style = ChooseStyle(level.pictureMean, -1, paperRandom);
  LevelText text = TextFor(run, n, options.picture, options.levelsFolder, style);
  text.placement = level.placement;
  return WriteLevelJson(*level.design, style, ComposeFaces(*level.design, level.placement), text);
}

bool GenerateLevels(const GenerateOptions& options, std::vector<GeneratedSummary>* summaries,
                    std::string& error) {
  if (options.count < 1) {
    error = "count must be at least 1";
    return false;
  }
  const std::vector<std::string> pictures = ReadPictureIndex(options.contentDir, error);
  if (pictures.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(options.outDir / "paper", ec);
  if (ec) {
    error = "cannot create " + (options.outDir / "paper").string() + ": " + ec.message();
    return false;
  }
  // The paper textures, one per tint, shared by every level of that tint.
  for (int i = 0; i < PaperStyleCount(); ++i) {
    const PaperStyle style = PaperStyleAt(i);
    if (!WriteIndexedPng(PaintPaperTexture(style), options.outDir / "paper" / (style.name + ".png"), error))
      return false;
  }
  // Content paths are relative to the content folder, whose "levels" folder the files go to.
  const std::string levelsFolder = "levels";
  auto pictureOf = [&](int n) -> const std::string& {
    return pictures[static_cast<size_t>(n - 1) % pictures.size()];
  };
  // Every level first as if the level before did not matter, on all cores; then, in order, a
  // level that repeats the shape, paper or design of the one before it is made again from its
  // own stream with that level ruled out. Both passes are deterministic, so the bytes are too.
  std::vector<LevelResult> results(static_cast<size_t>(options.count));
  std::atomic<int> next{1};
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (int n = next++; n <= options.count; n = next++) {
        results[static_cast<size_t>(n - 1)] = GenerateOne(options, n, pictureOf(n), levelsFolder, nullptr);
      }
    });
  }
  for (std::thread& w : workers) w.join();
  int previousStyle = -1;
  for (int n = 1; n <= options.count; ++n) {
    LevelResult& level = results[static_cast<size_t>(n - 1)];
    if (n > 1 && level.design && Conflicts(level, results[static_cast<size_t>(n - 2)])) {
      level =
          GenerateOne(options, n, pictureOf(n), levelsFolder, &*results[static_cast<size_t>(n - 2)].design);
    }
    if (!level.design) {
      error = level.error;
      return false;
    }
    // The paper: apart from the picture's colours and from the level before, from a stream of
    // its own.
    SeededRandom paperRandom(DeriveSeed(options.seed ^ 0x70617065ull, static_cast<uint64_t>(n)));
    const PaperStyle style = ChooseStyle(level.pictureMean, previousStyle, paperRandom);
    previousStyle = style.index;
    LevelText text = TextFor(options, n, pictureOf(n), levelsFolder, style);
    text.placement = level.placement;
    const std::string name = "lv" + std::to_string(n);
    const std::string json =
        WriteLevelJson(*level.design, style, ComposeFaces(*level.design, level.placement), text);
    if (!WriteText(options.outDir / (name + ".json"), json, error)) return false;
    if (summaries) {
      summaries->push_back({n, level.design->shape, pictureOf(n),
                            static_cast<int>(level.design->groups.size()), level.design->difficulty,
                            level.attempts});
    }
  }
  return true;
}

}  // namespace level_tools
