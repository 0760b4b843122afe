// LevelFraming: the world camera framed on the level in play, inside the part of the screen
// that no control covers. On the object named "Game Manager"; the level manager hands it each
// level it builds, and it frames again whenever the screen changes size.
//
//   Scene: `canvas` (the HUD canvas), `topControls` (the settings row, the level label, the
//   progress bar), `bottomControls` (the music sidebar, the shop button) and `margin`.
//
// The free area is the screen between the lowest edge of the active top controls and the
// highest edge of the active bottom controls, `margin` canvas units in from those edges and
// from both sides. The camera keeps FINISH_POSITION, where the finished picture lands, at the
// free area's centre and takes the scale that keeps the level's reach (LevelReach) inside the
// free area: the paper as it lies now, where each group that can be folded now would lay its
// parts (a part turning about a line is seen between its place and its reflection, so the next
// fold stays in view), and the picture copy of the end-of-level sequence as it settles. A
// level so grows as it is folded, and once it is won only the finished picture is framed.
//
// The camera moves only between turns: it is placed at once when a level is built or the
// screen changes, and eases to a new reach when the paper comes to rest (a fold or unfold
// ended, the level was won); while any part turns it holds still. An unfold back to a larger
// pose may pass over the controls until the camera has eased out again.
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

class GameController;

// A world-space box; empty until something was added.
struct LevelReach {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  bool empty = true;
  void Add(glm::vec2 p);
};

// Where the level's paper and its finished picture can be drawn before the paper next comes to
// rest, in world units where the level lies in play (see the top).
LevelReach MeasureLevelReach(const eng::GameObject& level);

class LevelFraming : public eng::ComponentOf<LevelFraming> {
 public:
  static constexpr glm::vec2 FINISH_POSITION{0.0f, 0.5f};  // where the picture copy lands
  static constexpr float FINISH_GROWTH = 0.15f;            // the copy's largest growth
  // The copy's growth once it settles. The framing holds that one: the brief peak above it
  // reaches less than `margin` further, so it never touches a control.
  static constexpr float FINISH_REST_GROWTH = 0.10f;
  static constexpr float EASE_PER_FRAME = 0.25f;           // share of the way the camera eases each frame

  eng::Ref<eng::Canvas> canvas;
  std::vector<eng::Ref<eng::RectTransform>> topControls;
  std::vector<eng::Ref<eng::RectTransform>> bottomControls;
  float margin = 40.0f;  // canvas units

  // Measures `level` (null: none, the camera keeps the default framing) and frames it now.
  void FrameLevel(const eng::GameObject* level);
  // The free area on the present screen, in screen pixels (origin top left, y down).
  eng::Rect FreeScreenRect() const;
  const LevelReach& reach() const { return _reach; }
  // True when the camera shows the reach of the paper as it lies (no easing left).
  bool IsSettled() const { return _settled; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  bool AtRest() const;
  float TargetUnitsPerPixel(const eng::Rect& free) const;
  void Place(float unitsPerPixel);

  eng::ObjectRef _level;
  glm::mat4 _levelToWorld{1.0f};  // where the level lay when built: the end sequence moves it
  LevelReach _reach;
  glm::ivec2 _framedSize{0, 0};
  float _target = 0.0f;  // units per pixel the camera eases to
  bool _settled = true;
  bool _wasAtRest = true;
  bool _wasPassed = false;
};
