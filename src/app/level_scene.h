// The level screen as the window opens it until the game's own scenes take over: a level
// template loaded (a shipped level through the resource provider, or an author's file), then
// put in play the way the level manager does it.
//
//   eng::GameObject* lv = app::LoadShippedLevel(world, "content/levels", 3);
//   if (lv) app::ShowLevel(world, *lv);
//
// ShowLevel instances the level and places its picture: the "Image" inside the level stays
// hidden until the win, while a copy of it waits on the "Default" layer, under the paper, so
// the finished picture never shows over the sheet during play.
#pragma once

#include <string>

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace app {

// Level n of a levels folder, through the world's resource provider (which this installs);
// null, with the reason logged, when it cannot be opened.
eng::GameObject* LoadShippedLevel(eng::World& world, const std::string& levelsDir, int levelNumber);
// An author's level file; null, with the reason logged, when it cannot be opened.
eng::GameObject* LoadLevelFile(eng::World& world, const std::string& path);
// The level a level link carries (level/level_link.h); null, with the reason logged, when the
// link is refused.
eng::GameObject* LoadLevelLink(eng::World& world, const std::string& link);
// The level in play; returns its instance.
eng::GameObject& ShowLevel(eng::World& world, eng::GameObject& levelTemplate);

}  // namespace app
