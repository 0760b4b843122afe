// Tweens: animate one value of an object to a target over a duration.
//
//   world.tweens().MoveX(paper, -0.2f, 0.1f).OnComplete([this] { Next(); });
//   world.tweens().Move(picture, {0.0f, 0.5f}, 1.0f).SetEase(eng::Ease::OutExpo);
//
// Each tween reads its start value when it begins (at creation, or when its delay has passed),
// advances in the frame's tween step by game time, and on its last step sets the target exactly
// and then runs its completion action once. A tween whose object has been destroyed ends
// silently. Completion actions may start new tweens; those take their first step next frame.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/handle.h"
#include "engine/ref.h"
#include "engine/slot_pool.h"

namespace eng {

class CanvasGroup;
class GameObject;
class World;

// Instant: the value is at its target from the first frame on (the tween still lasts its
// duration, so what waits for its end waits as long).
enum class Ease : uint8_t { Linear, OutExpo, Instant };

// The player asks for calmer motion: the game's own moves of the view use Ease::Instant
// (CalmEase) and its shakes swing less; false by default.
bool ReduceMotion();
void SetReduceMotion(bool on);
// `ease`, or Instant while motion is reduced.
inline Ease CalmEase(Ease ease) {
  return ReduceMotion() ? Ease::Instant : ease;
}

enum class TweenProperty : uint8_t { WorldX, WorldY, WorldXY, RotationZ, LocalScale, LocalX, LocalY, Alpha };

// Ease-out-exponential: 1 - 2^(-10 t), landing exactly on 1 at t = 1.
float EaseValue(Ease ease, float t);

class Tweener;

class TweenHandle {
 public:
  TweenHandle(Tweener* tweener, TweenId id) : tweener_(tweener), id_(id) {}
  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& OnComplete(std::function<void()> action);
  TweenId id() const { return id_; }

 private:
  Tweener* tweener_;
  TweenId id_;
};

class Tweener {
 public:
  TweenHandle MoveX(GameObject& object, float x, float seconds);
  TweenHandle MoveY(GameObject& object, float y, float seconds);
  TweenHandle Move(GameObject& object, glm::vec2 xy, float seconds);  // keeps z
  TweenHandle RotateZ(GameObject& object, float degrees, float seconds);
  TweenHandle Scale(GameObject& object, glm::vec3 scale, float seconds);
  TweenHandle MoveLocalX(GameObject& object, float x, float seconds);
  TweenHandle MoveLocalY(GameObject& object, float y, float seconds);
  TweenHandle Alpha(CanvasGroup& group, float alpha, float seconds);

  bool IsRunning(TweenId id) const;
  void Kill(TweenId id);  // ends now, without its action
  void KillAll();
  size_t RunningCount() const { return active_; }

  // Frame step 5.
  void Advance(double time);

 private:
  friend class TweenHandle;
  // Everything a step reads, in one cache line; the target is a handle (an object's, or the
  // canvas group's for Alpha), checked once per step. Completion actions live apart.
  struct alignas(64) Record {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    double created = 0.0;
    float delay = 0.0f;
    float duration = 0.0f;
    World* world = nullptr;
    uint32_t targetIndex = 0;
    uint32_t targetGeneration = 0;
    uint32_t generation = 1;
    TweenProperty property = TweenProperty::WorldX;
    Ease ease = Ease::Linear;
    bool begun = false;
    bool live = false;
  };

  TweenHandle Add(TweenProperty property, GameObject* object, CanvasGroup* group, glm::vec3 to,
                  float seconds);
  Record* Find(TweenId id);
  bool Begin(Record& r);
  bool Apply(Record& r, float eased);  // false when the target is gone
  GameObject* TargetObject(const Record& r) const;
  CanvasGroup* TargetGroup(const Record& r) const;
  // Every way a tween ends (done, killed, target gone) goes through here; the caller decides
  // whether the returned completion action runs.
  std::function<void()> End(uint32_t index);

  SlotPool<Record> records_;
  std::vector<std::function<void()>> actions_;  // per record slot: the completion action
  std::vector<uint32_t> order_;                 // live records in creation order
  double now_ = 0.0;
  size_t active_ = 0;
  uint64_t ended_ = 0;        // tweens ended so far
  uint64_t compactedAt_ = 0;  // ended_ when order_ was last compacted
};

}  // namespace eng
