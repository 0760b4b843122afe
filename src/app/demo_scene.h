// A small scene for the headless demo: a card that a routine flips and a tween slides, with a
// line printed for every frame, so a run shows what the engine does frame by frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class World;
}

// Builds the demo into the world; returns nothing, the trace goes to `trace`.
void BuildDemoScene(eng::World& world, std::vector<std::string>& trace);
