// The level manager's unlock tables as the offers read them: the levels whose completion reveals
// a new track or theme (entry p reveals item p + 1).
#pragma once

#include <array>

inline constexpr std::array<int, 10> UNLOCK_MUSIC_LEVELS{7, 14, 28, 35, 49, 56, 70, 77, 91, 98};
inline constexpr std::array<int, 5> UNLOCK_THEMES_LEVELS{21, 42, 63, 84, 105};
