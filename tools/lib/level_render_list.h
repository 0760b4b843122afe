// A level's paper as the game's renderer draws it: the render list of every part at its pose
// after the first `folds` folds of a fold order (all of them for the solved sheet), with the
// faces the level builder makes (level_builder.h) and the solved pose of each part as the
// mirror image its turns end in, stacked by the game's own sorting orders; or the level's
// "Image" alone. For contact sheets and seam tests in the GL renderer.
#pragma once

#include <vector>

#include "engine/camera.h"
#include "engine/render_list.h"
#include "level/level_file.h"

namespace level_tools {

eng::RenderList PaperRenderList(const levels::LevelFile& level, const std::vector<int>& groupOrder, int folds,
                                const eng::Camera& camera, glm::vec4 background);
eng::RenderList ImageRenderList(const levels::LevelFile& level, const eng::Camera& camera,
                                glm::vec4 background);

}  // namespace level_tools
