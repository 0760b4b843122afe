// Generates a run of levels from one seed: for each level number its recipe on the difficulty
// curve, a sheet that fits it (retrying with the level's own random stream until one does), the
// overlaps, the win pairs and the solver's figures, its picture placed as large as the phone
// wants inside the base, its paper, the faces composed from the picture texture and the level
// file, which must pass the art checks (level_art.h) or the level is tried again. The paper
// textures go to <out>/paper/. Same seed and count, same bytes.
//
//   level_tools::GenerateOptions o{.seed = 2024, .count = 200, .outDir = "content/levels"};
//   std::string error;
//   if (!level_tools::GenerateLevels(o, &summaries, error)) ...
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "face_painter.h"
#include "fold_design.h"
#include "rgba_image.h"

namespace level_tools {

struct GenerateOptions {
  uint64_t seed = 1;
  int count = 200;
  std::filesystem::path outDir = "content/levels";  // lv<n>.json and paper/<tint>.png
  std::filesystem::path contentDir = "content";     // reads pictures/index.txt and the pictures
};

struct GeneratedSummary {
  int number = 0;
  std::string shape;
  std::string picture;
  int groups = 0;
  DifficultyFigures difficulty;
  int attempts = 0;
};

bool GenerateLevels(const GenerateOptions& options, std::vector<GeneratedSummary>* summaries,
                    std::string& error);

// One level made alone (the daily puzzle): level `recipeLevel` of the difficulty curve from the
// random stream a run seeded `seed` gives that level, with `picture` and a paper chosen for it,
// passing the same art rules. Its level file's text; "" with `error` set when nothing fits.
struct SingleLevelOptions {
  uint64_t seed = 1;
  int recipeLevel = 1;
  std::string picture;                           // a name of pictures/index.txt
  std::filesystem::path contentDir = "content";  // where the picture is read
  std::string levelsFolder = "levels";           // the paper textures are <levelsFolder>/paper/
};
std::string GenerateSingleLevel(const SingleLevelOptions& options, std::string& error);

// The picture placed as large as the phone wants inside `base`, its ink clear of the edge, as
// every generated level places it; nullopt when it does not fit at phone size.
std::optional<PicturePlacement> PlacePictureOnBase(const Polygon& base, const RgbaImage& picture);

// The same placement a step at a time (a third of one candidate centre's bisection a step, 243
// steps in all), for a caller that spreads it over several turns; Result() once Step() returns
// false is PlacePictureOnBase's.
class PicturePlacer {
 public:
  PicturePlacer(const Polygon& base, const RgbaImage& picture);
  ~PicturePlacer();
  PicturePlacer(PicturePlacer&&) noexcept;
  PicturePlacer& operator=(PicturePlacer&&) noexcept;

  // Tries the next candidate; true while candidates are left.
  bool Step();
  std::optional<PicturePlacement> Result() const;

 private:
  static constexpr int kHalvingsPerStep = 8;
  struct Search;
  std::unique_ptr<Search> _search;
  bool _done = false;
};

// Picture names in level order, from <content>/pictures/index.txt.
std::vector<std::string> ReadPictureIndex(const std::filesystem::path& contentDir, std::string& error);

}  // namespace level_tools
