// One case of the damaged-store run: a store holding a full set of the game's keys is damaged
// one way (random bytes, a header field, a truncation, a value of the wrong kind or out of range
// for one key or for every key), the game starts on it headless and plays a level, and the store
// is opened again. Runs in a child process of its own, so a crash or a hang is the parent's to
// see; the result comes back as one line.
#pragma once

#include <string>

namespace endurance {

struct DamageTotals {
  long stores = 0;
  long crashes = 0;
  long hangs = 0;
  long notPlayed = 0;     // the game never reached a level, or could not finish one
  long lost = 0;          // readable values (not written by the game since) that changed or went
  long movedAside = 0;    // stores the game found damaged and moved aside
  long damagedKeys = 0;   // values of the wrong kind or out of range
  long unwarnedKeys = 0;  // of those, ignored or repaired with no warning naming the key
  std::string unwarnedExamples;
};

// Builds, damages and plays store `index` under dir/<index>; the result line. With
// `saneLevelNumbers` an out-of-range saved level is at most 100000.
std::string RunDamagedStore(const std::string& dir, long index, unsigned long long seed,
                            bool saneLevelNumbers);
void AddDamageResult(long index, const std::string& line, DamageTotals& totals);
void PrintDamageTotals(const DamageTotals& totals);

}  // namespace endurance
