// LevelFraming: the world camera framed on the level in play, inside the part of the screen
// that no control covers. On the object named "Game Manager"; the level manager hands it each
// level it builds, and it frames again whenever the screen changes size.
//
//   Scene: `canvas` (the HUD canvas), `topControls` (the settings row, the level label, the
//   progress bar), `bottomControls` (the music sidebar), `bottomButtons` (the shop and daily
//   buttons) and `margin`.
//
// The free area is the screen between the lowest edge of the active top controls and the
// highest edge of the active bottom controls, `margin` canvas units in from those edges and
// from both sides. The camera keeps FINISH_POSITION, where the finished picture lands, at the
// free area's centre and takes the scale that keeps the level's reach (LevelReach) inside the
// free area: the paper as it lies now, where each group that can be folded now would lay its
// parts (a part turning about a line is seen between its place and its reflection, so the next
// fold stays in view), and the picture copy of the end-of-level sequence as it settles. A
// level so grows as it is folded. Once it is won only the finished picture is framed, centred
// on its own bounds, and it may pass over the `bottomButtons` (the small buttons above the
// music strip: nothing is pressed while the end-of-level sequence plays), so a tall picture is
// not held to the band between the bars.
//
// The camera moves only between turns: it is placed at once when a level is built or the
// screen changes, and eases to a new reach when the paper comes to rest (a fold or unfold
// ended, the level was won); while any part turns it holds still. An unfold back to a larger
// pose may pass over the controls until the camera has eased out again.
#pragma once

#include <glm/glm.hpp>
#include <vector>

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
// The reach once the level is won: the picture copy alone, as it settles.
LevelReach MeasureFinishedReach(const eng::GameObject& level);

class LevelFraming : public eng::ComponentOf<LevelFraming> {
 public:
  static constexpr glm::vec2 FINISH_POSITION{0.0f, 0.5f};  // where the picture copy lands
  static constexpr float FINISH_GROWTH = 0.15f;            // the copy's largest growth
  // The copy's growth once it settles. The framing holds that one: the brief peak above it
  // reaches less than `margin` further, so it never touches a control.
  static constexpr float FINISH_REST_GROWTH = 0.10f;
  static constexpr float EASE_PER_FRAME = 0.25f;  // share of the way the camera eases each frame

  eng::Ref<eng::Canvas> canvas;
  std::vector<eng::Ref<eng::RectTransform>> topControls;
  std::vector<eng::Ref<eng::RectTransform>> bottomControls;
  std::vector<eng::Ref<eng::RectTransform>> bottomButtons;
  float margin = 40.0f;  // canvas units

  // The scale (world units per screen pixel) that holds `reach` inside `free` (screen pixels)
  // with FINISH_POSITION at the free area's centre, and the camera centre that puts it there.
  // `anchor` is the world point kept at the free area's centre.
  static float UnitsPerPixelFor(const LevelReach& reach, const eng::Rect& free,
                                glm::vec2 anchor = FINISH_POSITION);
  static glm::vec2 CameraCenterFor(const eng::Rect& free, float unitsPerPixel, glm::ivec2 screen,
                                   glm::vec2 anchor = FINISH_POSITION);
  // The anchor of a reach: FINISH_POSITION while the level is played, the finished picture's
  // centre once it is won.
  static glm::vec2 AnchorFor(const LevelReach& reach, bool finished);

  // Measures `level` (null: none, the camera keeps the default framing) and frames it now.
  void FrameLevel(const eng::GameObject* level);
  // The free area on the present screen, in screen pixels (origin top left, y down); with
  // `finished`, the one the finished picture of a won level is framed in.
  eng::Rect FreeScreenRect() const { return FreeScreenRect(_finished); }
  eng::Rect FreeScreenRect(bool finished) const;
  const LevelReach& reach() const { return _reach; }
  // True when the camera shows the reach of the paper as it lies (no easing left).
  bool IsSettled() const { return _settled; }

  void VisitRefs(eng::RefVisitor& visitor) override;

 protected:
  void Update() override;

 private:
  bool AtRest() const;
  float TargetUnitsPerPixel(const eng::Rect& free) const;
  void Remeasure();
  void Place(float unitsPerPixel, glm::vec2 anchor);

  eng::ObjectRef _level;
  glm::mat4 _levelToWorld{1.0f};  // where the level lay when built: the end sequence moves it
  LevelReach _reach;
  bool _finished = false;  // the reach is the finished picture's: the level was won
  glm::ivec2 _framedSize{0, 0};
  float _target = 0.0f;                 // units per pixel the camera eases to
  glm::vec2 _anchor = FINISH_POSITION;  // the world point at the free area's centre, easing with the scale
  bool _settled = true;
  bool _wasAtRest = true;
  bool _wasPassed = false;
};
