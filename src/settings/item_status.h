// The status of one music track or background theme, as its card shows it and as the saved
// state stores it (an int). Previewing exists only on a track card in memory and is never saved.
#pragma once

enum class ItemStatus : int { Unknown = -1, Locked = 0, Unlocked = 1, Selected = 2, Previewing = 3 };
