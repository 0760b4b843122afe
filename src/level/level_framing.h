// LevelFraming: the world camera framed on the level in play, inside the part of the screen
// that no control covers. On the object named "Game Manager"; the level manager hands it each
// level it builds, and it frames again whenever the screen changes size.
//
//   Scene: `canvas` (the HUD canvas), `topControls` (the settings row, the level label, the
//   progress bar), `bottomControls` (the music sidebar, the shop button) and `margin`.
//
// The free area is the screen between the lowest edge of the active top controls and the
// highest edge of the active bottom controls, `margin` canvas units in from those edges and
// from both sides. The level's reach (LevelReach) is every place its paper can be drawn: each
// part as laid out and reflected over the lines of its groups in any order, since a part turning
// about a line is seen between its place and its reflection; and the picture copy of the
// end-of-level sequence, grown by its 0.15 and landed at FINISH_POSITION. The camera puts
// FINISH_POSITION at the free area's centre and takes the scale that keeps the reach inside
// the free area, never closer than the authored scale (the default camera on this screen), so
// small levels keep their size and large ones shrink to fit.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/rect.h"
#include "engine/ref.h"

namespace eng {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace eng

// A world-space box; empty until something was added.
struct LevelReach {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool empty = true;
  void Add(glm::vec2 p);
};

// Where the level's paper and its finished picture can be drawn, in world units (see the top).
LevelReach MeasureLevelReach(const eng::GameObject& level);

class LevelFraming : public eng::ComponentOf<LevelFraming> {
 public:
  static constexpr glm::vec2 FINISH_POSITION{0.0f, 0.5f};  // where the picture copy lands
  static constexpr float FINISH_GROWTH = 0.15f;            // the copy's largest growth
  static constexpr int MAX_REFLECTIONS = 4;                // groups of one part tried in sequence

  eng::Ref<eng::Canvas> canvas;
  std::vector<eng::Ref<eng::RectTransform>> topControls;
  std::vector<eng::Ref<eng::RectTransform>> bottomControls;
  float margin = 40.0f;  // canvas units

  // Measures `level` (null: none, the camera keeps the default framing) and frames it now.
  void FrameLevel(const eng::GameObject* level);
  // The free area on the present screen, in screen pixels (origin top left, y down).
  eng::Rect FreeScreenRect() const;
  const LevelReach& reach() const { return _reach; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  void Apply();

  LevelReach _reach;
  glm::ivec2 _framedSize{0, 0};
};
