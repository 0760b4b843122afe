// Level templates from level files: the object tree the fold components and the level manager
// expect, built from a parsed LevelFile (level_file.h).
//
//   eng::GameObject& dash = levels::BuildDashedLineTemplate(world);      // once per world
//   eng::GameObject& lv = levels::BuildLevelTemplate(world, level, "Lv3", dash);
//   world.RegisterResource("Prefabs/Level/Lv3", lv);                      // or a provider
//   eng::GameObject& play = world.Instantiate(lv);                        // the level in play
//
// The tree of a template (names in quotes are the objects' names):
//   "Lv3"                    the level root (a stored template)
//     "Paper"                the paper's root, at world x 0; the controller's shake moves it
//       "GameController"     GameController: partList, foldGroups, winCondition, centerPart
//       "Part <id>"          one per part, placed at its polygon's bounding-box centre:
//                            SpriteRenderer (layer "Paper", starting order, back face),
//                            PolygonHitArea (the outline), Part (front, back, gameController)
//       "Line <id>"          one per fold line: LineRenderer (its two world points, not drawn:
//                            the dashed copy shows the line), RotationAxis (dashedLine)
//       "Group <id>"         one per group, in file order: FoldGroup
//     "Image"                SpriteRenderer (layer "Image"): the finished picture
//
// Faces become polygon sprites in the part's local units. A texture face maps its world
// rectangle onto the texture; a plain-colour face is a sprite whose texture name is the colour
// itself, "#rrggbbaa" (see ColorTextureName), which the renderer draws as that solid colour.
#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/sprite.h"
#include "level/level_file.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace levels {

inline constexpr const char* kPaperObjectName = "Paper";
inline constexpr const char* kControllerObjectName = "GameController";
inline constexpr const char* kImageObjectName = "Image";
inline constexpr const char* kPartsLayer = "Paper";
inline constexpr const char* kLineLayer = "Line";
inline constexpr const char* kImageLayer = "Image";

std::string PartObjectName(const std::string& id);   // "Part <id>"
std::string LineObjectName(const std::string& id);   // "Line <id>"
std::string GroupObjectName(const std::string& id);  // "Group <id>"

// "#rrggbbaa", lower-case hex: the texture name of a plain-colour sprite.
std::string ColorTextureName(glm::vec4 color);

// A face's sprite for an outline given in local units; `origin` is where local (0, 0) lies in
// the world, so a texture face's world rectangle lands on the right part of the texture.
eng::SpritePtr MakeFaceSprite(const Face& face, const std::vector<glm::vec2>& localOutline, glm::vec2 origin,
                              std::string name);

// The dashed line a fold group shows while it can be folded: a thin row of dashes along its
// local x axis on layer "Line", drawn only inside the parts' masks, so it shows on the paper only.
eng::GameObject& BuildDashedLineTemplate(eng::World& world);

// The level's template, named `templateName`; its fold lines copy `dashedLineTemplate`.
eng::GameObject& BuildLevelTemplate(eng::World& world, const LevelFile& level,
                                    const std::string& templateName, eng::GameObject& dashedLineTemplate);

}  // namespace levels
