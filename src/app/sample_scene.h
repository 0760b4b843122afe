// A small playable scene built in code, for the desktop window when no level file is given: a
// sheet with one flap that folds over its line when pressed (twelve 15° steps, shaded 0.85
// while it rises, its other face shown from half way), a picture clipped to a round mask, a
// title and an "Unfold" button over the paper.
//
// Its places, in world units (camera half height 5), are public so screenshot tests can look
// at them.
#pragma once

#include <glm/glm.hpp>

namespace eng {
class World;
}

namespace sample_scene {

inline constexpr glm::vec2 kBaseCenter{0.0f, -0.5f};  // 3 x 3, blue
inline constexpr glm::vec2 kFlapCenter{0.0f, 1.75f};  // 3 x 1.5 above the fold line
inline constexpr float kFoldLineY = 1.0f;             // the flap turns about y = 1
inline constexpr glm::vec2 kWindowCenter{0.0f, -3.4f};
inline constexpr float kWindowRadius = 0.7f;  // the mask; the picture is 2.4 x 1.0
inline constexpr glm::vec4 kBaseColor{0.30f, 0.55f, 0.85f, 1.0f};
inline constexpr glm::vec4 kFlapBackColor{0.95f, 0.60f, 0.20f, 1.0f};
inline constexpr glm::vec4 kFlapFrontColor{0.30f, 0.75f, 0.40f, 1.0f};
inline constexpr glm::vec4 kPictureColor{0.85f, 0.20f, 0.25f, 1.0f};
inline constexpr float kTurnShade = 0.85f;
// UI, in canvas units (1080 x 1920 reference, origin bottom left): centres and sizes.
inline constexpr glm::vec2 kTitleCenter{540.0f, 1720.0f};
inline constexpr glm::vec2 kTitleSize{900.0f, 160.0f};
inline constexpr glm::vec2 kButtonCenter{540.0f, 672.0f};  // over the lower half of the sheet
inline constexpr glm::vec2 kButtonSize{400.0f, 130.0f};

void Build(eng::World& world);

}  // namespace sample_scene
