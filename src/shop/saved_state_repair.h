// The start-up repair of the saved shop state: what an older build killed between two writes,
// or a damaged store, may have left half changed.
//
//   SavedStateRepair::Run();   // once, before the shop, the music and the background read it
//
// After it the store holds:
// - every track or theme whose offer level lies below the saved level revealed, at least
//   Locked (a reveal lost when the level was saved and the status was not);
// - exactly one Selected track and one Selected theme, the current index naming it. The index
//   wins when it names an unlocked item (it is what the player hears and sees); else the first
//   Selected item; else the default item 0.
// Each repaired key is logged once as a warning naming it, with the value it held and the one
// written; all repairs are one batch. A store that needs nothing is left untouched.
#pragma once

class SavedStateRepair {
 public:
  SavedStateRepair() = delete;

  // Returns the number of keys repaired.
  static int Run();
};
