// The game's three sound effects, synthesised from a seed: "fold" and "unfold" are paper
// rustles (bursts of filtered noise over a swish, shaped by envelopes), "success" a bright chime
// (a rising major arpeggio of bell tones). Mono at 48 kHz, the mixer's own rate.
#pragma once

#include <cstdint>

#include "wav_file.h"

namespace music_tools {

Sound SynthFold(uint64_t seed);
Sound SynthUnfold(uint64_t seed);
Sound SynthSuccess();

}  // namespace music_tools
