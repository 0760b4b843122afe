// Difficulty figures of checked levels, summed up by block of 21 (the progress bar's block):
// mean groups, mean fold orders tried per winning order (log2), at the block's first and last
// seven levels, so the staircase inside each block can be read at a glance.
#pragma once

#include <string>
#include <vector>

#include "level_art.h"

namespace level_tools {

struct LevelFigures {
  int number = 0;
  int groups = 0;
  double score = 0.0;  // log2(orders tried / orders winning)
};

struct BlockFigures {
  int block = 0;  // 0 for levels 1-21
  int levels = 0;
  double meanGroups = 0.0;
  double meanScore = 0.0;
  double firstGroups = 0.0, lastGroups = 0.0;  // means over the first and last 7 levels
  double firstScore = 0.0, lastScore = 0.0;
};

std::vector<BlockFigures> SummariseByBlock(const std::vector<LevelFigures>& levels);

// The art figures by block: picture share of the phone's width (least / most), texel density
// (least), spill (most), pieces (count, smallest share, narrowest), edge contrast (least).
struct ArtRow {
  int number = 0;
  ArtFigures figures;
};
std::string FormatArtTable(const std::vector<ArtRow>& rows);
std::string FormatBlockTable(const std::vector<BlockFigures>& blocks);

}  // namespace level_tools
