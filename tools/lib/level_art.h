// The art checks of one level file, as `creasely-levels check` and the generator run them, on
// the level as it is solved by a winning fold order:
//   - agreement: the "Image" shows what the solved paper shows (same colour at every point of
//     the solved outline; share of differing points);
//   - hidden copy: the "Image" lies inside the part that never moves, so its copy under the
//     sheet never shows during play;
//   - spill: the picture (texels that differ from the paper they are printed on) lies inside
//     the solved outline, clear of its edge;
//   - pieces: each part shows none of the picture or a piece a player reads as part of it:
//     every connected piece a part shows holds at least kMinPieceShare of the picture's visible
//     area and is at least kMinPieceWidth wide (twice its largest inscribed radius), unless it
//     is one of the picture's own shapes shown whole (at least 90% of it: a star, a window). A
//     piece smaller than kDustShare and narrower than kDustWidth (an anti-aliased rim a few
//     pixels across) counts as none;
//   - size on the phone: the picture's larger extent over the width of a 1080 x 1920 portrait
//     screen (5.625 world units), between 0.60 and 0.80;
//   - texel density: picture texels per world unit at least the screen's 192 pixels per unit;
//   - contrast: the paper's edge (a dark line inside a light rim of paper) against every theme
//     background (the better of line and rim) and the line against the paper's tint, at least
//     3:1 (relative luminance, as for text);
//   - pattern cue: every part that folds starts on a patterned face, not a flat colour.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "level/level_file.h"

namespace level_tools {

inline constexpr double kMinPictureShare = 0.60;
inline constexpr double kMaxPictureShare = 0.80;
inline constexpr double kMaxSpill = 0.001;     // of the picture's texels
inline constexpr double kMaxMismatch = 0.003;  // of the solved outline's points
inline constexpr double kMinPieceShare = 0.006;
inline constexpr double kMinPieceWidth = 0.12;  // world units, 23 pixels on the phone
inline constexpr double kDustShare = 0.0005;
inline constexpr double kDustWidth = 0.06;
inline constexpr double kMinContrast = 3.0;

struct ArtFigures {
  double pictureShare = 0.0;
  double texelDensity = 0.0;  // texels per world unit, smallest over the faces that print
  double spill = 0.0;
  double mismatch = 0.0;
  bool copyHidden = true;
  int pieces = 0;
  int scraps = 0;
  double smallestPieceShare = 1.0;
  double narrowestPiece = 1e9;  // world units
  double contrast = 0.0;        // the smallest of the edge's contrasts
  bool patternCue = true;
};

// Relative luminance contrast ratio of two sRGB colours (0..255).
double ContrastRatio(glm::dvec3 a, glm::dvec3 b);

// The background colours the paper is judged against: the mean colour of every theme
// background under <content>/themes (theme<i>.png), or the default cream when there is none.
std::vector<glm::dvec3> BackgroundColors(const std::filesystem::path& contentDir);

// Measures the level solved by `groupOrder`; each broken rule adds one message to `errors`.
ArtFigures MeasureArt(const levels::LevelFile& level, const std::filesystem::path& contentDir,
                      const std::vector<int>& groupOrder, std::vector<std::string>& errors);

// Outline and flap count, for telling two levels in a row apart: the centre part's corner count
// and proportions, and the number of groups.
std::string OutlineSignature(const levels::LevelFile& level);

}  // namespace level_tools
