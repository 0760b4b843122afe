/*
 * Boils figures of single levels down to one row per block of 21 and lays the rows out as
 * fixed-width text. Both the difficulty and the art path group by (number - 1) / 21 in an ordered
 * map, so rows come out in ascending order and a block without levels gets no row. The difficulty
 * path has two steps, summing and then formatting, while the art path does both in one function.
 */
#include "difficulty_table.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace level_tools {

std::vector<BlockFigures> SummariseByBlock(const std::vector<LevelFigures>& levels) {
  struct Sums {
    double groups = 0, score = 0, firstGroups = 0, lastGroups = 0, firstScore = 0, lastScore = 0;
    int n = 0, first = 0, last = 0;
  };
  std::map<int, Sums> sums;
  for (const LevelFigures& l : levels) {
    if (l.number < 1) continue;
    // Levels count from 1, so one is taken off first: level 21 gives block 0, step 20, and level
    // 43 gives block 2, step 0.
    const int block = (l.number - 1) / 21, step = (l.number - 1) % 21;
    Sums& s = sums[block];
    s.groups += l.groups;
    s.score += l.score;
    ++s.n;
    // Steps 0 to 6 and 14 to 20 feed the two ends of the staircase; steps 7 to 13 count only in
    // the block's mean.
    if (step < 7) {
      s.firstGroups += l.groups;
      s.firstScore += l.score;
      ++s.first;
    } else if (step >= 14) {
      s.lastGroups += l.groups;
      s.lastScore += l.score;
      ++s.last;
    }
  }
  std::vector<BlockFigures> out;
  for (const auto& [block, s] : sums) {
    BlockFigures b;
    b.block = block;
    b.levels = s.n;
    b.meanGroups = s.groups / s.n;
    b.meanScore = s.score / s.n;
    // A half-filled block may have no level in one of these ranges; the check avoids dividing by
    // zero and leaves those means at 0.
    if (s.first) b.firstGroups = s.firstGroups / s.first, b.firstScore = s.firstScore / s.first;
    if (s.last) b.lastGroups = s.lastGroups / s.last, b.lastScore = s.lastScore / s.last;
    out.push_back(b);
  }
  return out;
}

std::string FormatBlockTable(const std::vector<BlockFigures>& blocks) {
  std::string text = "levels     count  groups(first/last/mean)  log2 tried/winning(first/last/mean)\n";
  char line[160];
  for (const BlockFigures& b : blocks) {
    // The arguments follow the heading's order: first, last, mean.
    std::snprintf(line, sizeof line, "%3d-%-3d    %5d  %5.2f %5.2f %5.2f        %5.2f %5.2f %5.2f\n",
                  b.block * 21 + 1, b.block * 21 + 21, b.levels, b.firstGroups, b.lastGroups, b.meanGroups,
                  b.firstScore, b.lastScore, b.meanScore);
    text += line;
  }
  return text;
}

std::string FormatArtTable(const std::vector<ArtRow>& rows) {
  struct Sums {
    int n = 0, pieces = 0, scraps = 0;
    // Minima start high and maxima at 0, so the first row's ordinary figures replace them.
    double minShare = 9, maxShare = 0, density = 1e9, spill = 0, mismatch = 0, pieceShare = 1,
           pieceWidth = 1e9, contrast = 1e9;
  };
  std::map<int, Sums> blocks;
  for (const ArtRow& r : rows) {
    if (r.number < 1) continue;
    Sums& s = blocks[(r.number - 1) / 21];
    const ArtFigures& f = r.figures;
    ++s.n;
    s.pieces += f.pieces;
    s.scraps += f.scraps;
    s.minShare = std::min(s.minShare, f.pictureShare);
    s.maxShare = std::max(s.maxShare, f.pictureShare);
    s.density = std::min(s.density, f.texelDensity);
    s.spill = std::max(s.spill, f.spill);
    s.mismatch = std::max(s.mismatch, f.mismatch);
    s.pieceShare = std::min(s.pieceShare, f.smallestPieceShare);
    s.pieceWidth = std::min(s.pieceWidth, f.narrowestPiece);
    s.contrast = std::min(s.contrast, f.contrast);
  }
  std::string text =
      "levels     share(min/max)  texels/unit  spill   image-vs-paper  pieces scraps  smallest "
      "piece(share/width)  edge contrast\n";
  char line[220];
  for (const auto& [block, s] : blocks) {
    // Shares are fractions and print as percentages, 0.85 as 85%. A narrowest width still at its
    // starting 1e9 prints as 0.
    std::snprintf(line, sizeof line,
                  "%3d-%-3d    %4.0f%% %4.0f%%     %7.1f   %5.2f%%   %6.2f%%        %5d %5d     %6.2f%% "
                  "%5.2f             %5.2f:1\n",
                  block * 21 + 1, block * 21 + 21, s.minShare * 100, s.maxShare * 100, s.density,
                  s.spill * 100, s.mismatch * 100, s.pieces, s.scraps, s.pieceShare * 100,
                  s.pieceWidth == 1e9 ? 0.0 : s.pieceWidth, s.contrast);
    text += line;
  }
  return text;
}

}  // namespace level_tools
