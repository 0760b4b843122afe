// Questions the browser tests ask the running game through window.creaselyTest (set up by
// InstallTestHooks):
//   creaselyTest.pressPoint("flap")  -> {x, y} in CSS pixels of the page, or null: a point where
//                                       a tap reaches part "flap" (its hit area is the topmost
//                                       one there), nearest the part's centre;
//   creaselyTest.levelPassed()       -> whether the level's controller reports it won;
//   creaselyTest.ready()             -> the level's controller would take a press now (no fold or
//                                       unfold running);
//   creaselyTest.online()            -> what the game's reachability service answers;
//   creaselyTest.setInt(key, value), creaselyTest.getInt(key, default)
//                                    -> the game's preferences store, as the game uses it;
//   creaselyTest.openUrl(address)    -> hands the address to the platform's opener;
//   creaselyTest.uiPoint("Rate")     -> {x, y} in CSS pixels of the centre of the active interface
//                                       object of that name, or null;
//   creaselyTest.active("Popup Rate") -> whether an active object of that name exists;
//   creaselyTest.text("Level Label") -> the text the active object of that name shows, or null;
//   creaselyTest.picture("Background") -> the texture of the picture it shows, or null;
//   creaselyTest.level()             -> the level manager's level number (0 without one);
//   creaselyTest.template()          -> the template the level in play was built from (0: none);
//   creaselyTest.ending()            -> the level manager is playing the end-of-level sequence;
//   creaselyTest.track()             -> the music player's track index (-1 without one), and
//   creaselyTest.trackPlaying()      -> whether its source holds a track;
//   creaselyTest.edges()             -> the points along the paper's visible edge lines
//                                       (level/edge_samples.h) in canvas pixels: [{line, x, y,
//                                       inX, inY, width, background}], inX/inY towards the paper.
// Only setInt and openUrl act, and only on the page's own services; a page that never calls them
// is unaffected.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace eng {
class World;
}

namespace web {

void InstallTestHooks();

// The world point where a press reaches the part named "Part <partId>", nearest its centre;
// nullopt when there is no such part or it is covered everywhere.
std::optional<glm::vec2> FindPressPoint(const eng::World& world, std::string_view partId);

}  // namespace web
