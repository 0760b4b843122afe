// ShopStore: the shop's safe reading of the saved track and theme state.
//
//   int status = ShopStore::LoadTrackStatus(3);           // an ItemStatus value, never 3 or 7
//   int theme = ShopStore::LoadCurrentThemesIndex(6);      // in [0, 6)
//
// The game writes only in-range values, but a store edited by hand or damaged may hold anything.
// A status outside the stored ItemStatus values (Unknown, Locked, Unlocked, Selected; Previewing
// is never stored) reads as Unknown, and a current index outside its list reads as 0. Each such
// value is reported by one warning naming the key and the value, however often it is read; the
// store itself is left as it is here (defaults are never written). What a kill or damage left
// half changed across keys is mended once at start by SavedStateRepair (saved_state_repair.h).
#pragma once

#include <string>

class ShopStore {
 public:
  ShopStore() = delete;

  static int LoadTrackStatus(int index);
  static int LoadThemesStatus(int index);
  // The recorded index when it lies in [0, count), else 0. With count 0 (no list) it is 0.
  static int LoadCurrentTrackIndex(int count);
  static int LoadCurrentThemesIndex(int count);

  // Whether `status` is one of the values the store may hold.
  static bool IsStoredStatus(int status);
  // A status outside the known values reads as Unknown, with one warning for `key`.
  static int SafeStatus(int status, const std::string& key);
  // An index outside [0, count) reads as 0, with one warning for `key`.
  static int SafeIndex(int index, int count, const std::string& key);

  // Lets the next bad value of every key warn again (a new store, a test).
  static void ForgetWarnings();
};
