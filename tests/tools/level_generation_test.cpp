// The generator's parts that can go quietly wrong: the win pairs must reject every stacking but
// the solution's, the printed faces must be the picture's mirror image where a part ends turned
// over, and the palette PNG must decode to the pixels it was given.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

#include "../../tools/lib/difficulty_curve.h"
#include "../../tools/lib/face_painter.h"
#include "../../tools/lib/fold_analysis.h"
#include "../../tools/lib/indexed_png.h"
#include "../../tools/lib/level_solver.h"
#include "../../tools/lib/level_writer.h"
#include "../../tools/lib/picture_texture.h"
#include "../../tools/lib/sheet_builder.h"

namespace {

using level_tools::FoldDesign;

std::optional<FoldDesign> Design(int level, const std::string& shape, uint64_t seed) {
  level_tools::SeededRandom random(seed);
  for (int attempt = 0; attempt < 5000; ++attempt) {
    std::optional<FoldDesign> d = level_tools::BuildSheet(level_tools::RecipeForLevel(level), shape, random);
    if (!d) continue;
    level_tools::ComputeOverlaps(*d);
    if (!level_tools::ChooseWinPairs(*d, random)) return d;
  }
  return std::nullopt;
}

// Every complete fold order a press sequence can make, by depth-first search over states.
void CompleteOrders(const fold_rules::LevelDef& def, fold_rules::PuzzleState state,
                    std::vector<fold_rules::PuzzleState>& out) {
  if (state.IsComplete()) {
    out.push_back(state);
    return;
  }
  for (const auto& choice : level_tools::PressChoices(def, state)) {
    fold_rules::PuzzleState next = state;
    next.Fold(choice.group);
    CompleteOrders(def, next, out);
  }
}

TEST(WinPairs, RejectEveryStackingThatDiffersFromTheSolutionOnLyingParts) {
  const struct {
    int level;
    const char* shape;
  } cases[] = {{3, "square"}, {12, "tall-hexagon"}, {20, "octagon"}, {60, "pentagon"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " level " + std::to_string(c.level));
    const std::optional<FoldDesign> design = Design(c.level, c.shape, 77);
    ASSERT_TRUE(design);
    const fold_rules::LevelDef def = level_tools::MakeRulesDef(*design);
    const std::vector<int32_t> solved = level_tools::SolvedOrders(*design);
    const std::vector<level_tools::Motion> motions = level_tools::MotionsAfter(*design, design->solution);
    std::vector<fold_rules::PuzzleState> finals;
    CompleteOrders(def, fold_rules::PuzzleState(def), finals);
    ASSERT_FALSE(finals.empty());
    int wrong = 0;
    for (const auto& f : finals) {
      bool sameStacking = true;
      for (size_t i = 0; i < design->parts.size(); ++i) {
        for (size_t j = i + 1; j < design->parts.size(); ++j) {
          const double area =
              level_tools::OverlapArea(level_tools::Transform(design->parts[i].rest, motions[i]),
                                       level_tools::Transform(design->parts[j].rest, motions[j]));
          if (area > 1e-3 && (f.orders()[i] > f.orders()[j]) != (solved[i] > solved[j])) sameStacking = false;
        }
      }
      EXPECT_EQ(f.IsWon(), sameStacking) << "history of " << f.history().size() << " folds";
      wrong += sameStacking ? 0 : 1;
    }
    if (c.level == 3) {
      EXPECT_GT(wrong, 0) << "level 3 teaches an order that matters";
    }
  }
}

TEST(FacePainter, FacesMapThePictureThroughTheSolvedMotionOnlyWhereThePartIsOnTop) {
  // A square base with one flap to its right; the picture is a left-to-right colour ramp, so a
  // face mapped the wrong way round reads back the wrong end of the ramp.
  FoldDesign design;
  design.parts.push_back({"base", {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, -1, {}, 0});
  design.parts.push_back({"p1", {{1, -1}, {2, -1}, {2, 1}, {1, 1}}, 0, {{1, -1}, {1, 1}}, 1});
  design.groups.push_back({"g1", {1}, {{1, -1}, {1, 1}}, {}, {}, {0}});
  design.solution = {0};
  design.win = {1, 0};
  const level_tools::PicturePlacement placement{{0.0, 0.0}, 2.0 / level_tools::kPictureSpan};
  level_tools::LevelText text;
  text.picturePath = "pictures/ramp.png";
  text.paperPath = "levels/paper/coral.png";
  const std::string json = level_tools::WriteLevelJson(design, level_tools::PaperStyleAt(0),
                                                       level_tools::ComposeFaces(design, placement), text);
  const levels::LevelLoadResult parsed = levels::ParseLevelFile(json, "ramp.json");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  level_tools::RgbaImage ramp(64, 64, {0, 0, 0, 255});
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) ramp.Set(x, y, {static_cast<uint8_t>(x * 4), 0, 0, 255});
  }
  ramp.Set(31, 0, {200, 200, 200, 255});  // the paper swatch (v = 0 row, middle)
  ramp.Set(32, 0, {200, 200, 200, 255});
  const levels::PartDef& base = parsed.level->parts[0];
  const levels::PartDef& flap = parsed.level->parts[1];
  auto red = [&](const levels::Face& face, glm::dvec2 p) {
    return level_tools::FaceColorAt(face, &ramp, p).r * 255.0;
  };
  // The flap's point (1.75, 0) lands on (0.25, 0) when folded: the ramp's value there.
  EXPECT_NEAR(red(flap.front, {1.75, 0.0}), 0.625 * 255.0, 12);
  // The base under the flap is covered when solved: plain paper there, not the picture.
  EXPECT_NEAR(red(base.back, {0.5, 0.0}), 200.0, 2);
  // Where the base stays on top it shows the picture in place.
  EXPECT_NEAR(red(base.back, {-0.75, 0.0}), 0.125 * 255.0, 12);
  // The flap starts on the patterned paper, not on the picture.
  EXPECT_EQ(flap.back.texture, "levels/paper/coral.png");
  // The "Image" is the base's outline over the same texture, unmoved.
  EXPECT_EQ(parsed.level->picture.face.texture, "pictures/ramp.png");
  EXPECT_NEAR(red(parsed.level->picture.face, {0.25, 0.0}), red(flap.front, {1.75, 0.0}), 1e-6);
}

TEST(IndexedPng, DecodesToThePixelsGivenOrTheirNearestPaletteColour) {
  const struct {
    const char* name;
    int colours;    // distinct colours in the image
    int tolerance;  // per channel after decoding
  } cases[] = {{"few colours stay exact", 40, 0}, {"many colours are reduced", 4096, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    level_tools::RgbImage image;
    image.width = 64;
    image.height = 64;
    for (int i = 0; i < 64 * 64; ++i) {
      const int k = i % c.colours;
      image.rgb.insert(image.rgb.end(),
                       {static_cast<uint8_t>((k * 37) & 0xff), static_cast<uint8_t>((k * 11) & 0xff),
                        static_cast<uint8_t>(k / 16)});
    }
    const std::vector<uint8_t> png = level_tools::EncodeIndexedPng(image);
    int w = 0, h = 0, n = 0;
    unsigned char* decoded = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 3);
    ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    int worst = 0;
    for (size_t i = 0; i < image.rgb.size(); ++i)
      worst = std::max(worst, std::abs(int(decoded[i]) - int(image.rgb[i])));
    stbi_image_free(decoded);
    EXPECT_LE(worst, c.tolerance);
  }
}

}  // namespace
