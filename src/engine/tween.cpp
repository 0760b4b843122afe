/*
 * Runs timed changes of transforms and canvas group alpha. Add takes a pooled record, appends its
 * index to order_ and reads the start value; Advance then steps the live records in creation order
 * and writes each eased value through Apply. Handles name their tween, and records their target,
 * by index and generation, so one that is gone is noticed at lookup. Ending a tween only marks its
 * record dead, and the slot is released at the end of Advance, which keeps the indices in order_
 * valid during the walk.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace eng {

float EaseValue(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::OutExpo:
      // At t = 0.5 this is already 1 - 2^-5 = 0.96875. At t = 1 it would give only about 0.999,
      // hence the early return above.
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::Instant:
      // The value jumps at the first step past the start, but the tween still lasts its full
      // duration before its action runs.
      return 1.0f;
  }
  return t;
}

namespace {
bool g_reduceMotion = false;
}  // namespace

bool ReduceMotion() {
  return g_reduceMotion;
}
void SetReduceMotion(bool on) {
  g_reduceMotion = on;
}

// Once the tween has ended Find gives null, so the setters of an old handle change nothing and can
// still be chained.
TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto* r = tweener_->Find(id_)) r->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (auto* r = tweener_->Find(id_)) {
    r->delay = std::max(0.0f, seconds);
    // Add has already read the start value. With a delay it is read again when the delay runs out,
    // so the tween starts from wherever the target is by then.
    r->begun = r->delay <= 0.0f ? r->begun : false;
  }
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  if (tweener_->Find(id_)) tweener_->actions_[id_.index] = std::move(action);
  return *this;
}

Tweener::Record* Tweener::Find(TweenId id) {
  Record* r = records_.Find(id.index, id.generation);
  // The generation alone is not enough: an ended record keeps its slot until Advance releases it.
  return (r && r->live) ? r : nullptr;
}

bool Tweener::IsRunning(TweenId id) const {
  return const_cast<Tweener*>(this)->Find(id) != nullptr;
}

// Exactly one of `object` and `group` must be given: the group for Alpha, the object for the other
// properties.
TweenHandle Tweener::Add(TweenProperty property, GameObject* object, CanvasGroup* group, glm::vec3 to,
                         float seconds) {
  const uint32_t index = records_.Acquire();
  Record& r = records_[index];
  r.property = property;
  r.world = object ? &object->world() : &group->world();
  if (object) {
    r.targetIndex = object->id().index;
    r.targetGeneration = object->id().generation;
  } else {
    r.targetIndex = group->id().index;
    r.targetGeneration = group->id().generation;
  }
  r.to = to;
  // Advance subtracts this from the time it is given, so both must come from the same clock.
  r.created = object ? object->world().time() : (group ? group->world().time() : now_);
  r.delay = 0.0f;
  r.duration = std::max(0.0f, seconds);
  r.ease = Ease::Linear;
  r.begun = false;
  r.live = true;
  if (actions_.size() <= index) actions_.resize(index + 1);
  actions_[index] = nullptr;
  order_.push_back(index);
  ++active_;
  const TweenId id{index, r.generation};
  // The result can be ignored: if the target is already gone, Apply finds that out at the first
  // step and the tween ends.
  Begin(r);  // without a delay the start value is the value now
  return TweenHandle(this, id);
}

// The target's object, or null once it is destroyed or asked to be.
GameObject* Tweener::TargetObject(const Record& r) const {
  GameObject* o = r.world->ResolveObject(ObjectId{r.targetIndex, r.targetGeneration});
  return o && !o->IsDestroyRequested() ? o : nullptr;
}

// The cast relies on Add having taken this id from a CanvasGroup.
CanvasGroup* Tweener::TargetGroup(const Record& r) const {
  auto* g =
      static_cast<CanvasGroup*>(r.world->ResolveComponent(ComponentId{r.targetIndex, r.targetGeneration}));
  return g && !g->gameObject().IsDestroyRequested() ? g : nullptr;
}

// Reads the start value; false when the target is gone.
bool Tweener::Begin(Record& r) {
  r.begun = true;
  if (r.property == TweenProperty::Alpha) {
    CanvasGroup* g = TargetGroup(r);
    if (!g) return false;
    r.from = glm::vec3(g->alpha, 0.0f, 0.0f);
    return true;
  }
  GameObject* o = TargetObject(r);
  if (!o) return false;
  const Transform& t = o->transform();
  switch (r.property) {
    case TweenProperty::WorldX:
    case TweenProperty::WorldY:
    case TweenProperty::WorldXY:
      // The whole position is kept, but Apply uses only the lanes its property names, so the zeros
      // in the other lanes of `to` have no effect.
      r.from = t.position();
      break;
    case TweenProperty::RotationZ:
      // Angles are blended as plain numbers, not by the shorter way round: from 170 to -170 turns
      // back through 0, while a target of 190 turns just 20 degrees.
      r.from = glm::vec3(t.EulerZ(), 0.0f, 0.0f);
      break;
    case TweenProperty::LocalScale:
      r.from = t.localScale();
      break;
    case TweenProperty::LocalX:
    case TweenProperty::LocalY:
      r.from = t.localPosition();
      break;
    case TweenProperty::Alpha:
      break;
  }
  return true;
}

bool Tweener::Apply(Record& r, float eased) {
  // The last step sets the target itself: from + (to - from) * 1 can miss it by a rounding.
  const glm::vec3 v = eased >= 1.0f ? r.to : r.from + (r.to - r.from) * eased;
  if (r.property == TweenProperty::Alpha) {
    CanvasGroup* g = TargetGroup(r);
    if (!g) return false;
    g->alpha = v.x;
    return true;
  }
  GameObject* o = TargetObject(r);
  if (!o) return false;
  Transform& t = o->transform();
  // Each new vector is built whole from its parts: writing one lane of a vector just returned
  // and reading it back as a whole stalls the store-to-load forwarding on every step. A root
  // object's world position is its local one, written without the parent's matrix.
  const bool root = o->parent() == nullptr;
  switch (r.property) {
    case TweenProperty::WorldX: {
      // The other lanes are read at each step, not at the start, so a MoveX and a MoveY can run on
      // one object together.
      const glm::vec3 p = root ? t.localPosition() : t.position();
      root ? t.SetLocalPosition({v.x, p.y, p.z}) : t.SetPosition({v.x, p.y, p.z});
      break;
    }
    case TweenProperty::WorldY: {
      const glm::vec3 p = root ? t.localPosition() : t.position();
      root ? t.SetLocalPosition({p.x, v.y, p.z}) : t.SetPosition({p.x, v.y, p.z});
      break;
    }
    case TweenProperty::WorldXY: {
      const glm::vec3 p = root ? t.localPosition() : t.position();
      root ? t.SetLocalPosition({v.x, v.y, p.z}) : t.SetPosition({v.x, v.y, p.z});
      break;
    }
    case TweenProperty::RotationZ:
      // Sets the whole world rotation, so a tilt about x or y is lost.
      t.SetEulerZ(v.x);
      break;
    case TweenProperty::LocalScale:
      t.SetLocalScale(v);
      break;
    case TweenProperty::LocalX: {
      const glm::vec3 p = t.localPosition();
      t.SetLocalPosition({v.x, p.y, p.z});
      break;
    }
    case TweenProperty::LocalY: {
      const glm::vec3 p = t.localPosition();
      t.SetLocalPosition({p.x, v.y, p.z});
      break;
    }
    case TweenProperty::Alpha:
      break;
  }
  return true;
}

TweenHandle Tweener::MoveX(GameObject& o, float x, float s) {
  return Add(TweenProperty::WorldX, &o, nullptr, {x, 0, 0}, s);
}
TweenHandle Tweener::MoveY(GameObject& o, float y, float s) {
  return Add(TweenProperty::WorldY, &o, nullptr, {0, y, 0}, s);
}
TweenHandle Tweener::Move(GameObject& o, glm::vec2 xy, float s) {
  return Add(TweenProperty::WorldXY, &o, nullptr, {xy.x, xy.y, 0}, s);
}
TweenHandle Tweener::RotateZ(GameObject& o, float deg, float s) {
  return Add(TweenProperty::RotationZ, &o, nullptr, {deg, 0, 0}, s);
}
TweenHandle Tweener::Scale(GameObject& o, glm::vec3 scale, float s) {
  return Add(TweenProperty::LocalScale, &o, nullptr, scale, s);
}
TweenHandle Tweener::MoveLocalX(GameObject& o, float x, float s) {
  return Add(TweenProperty::LocalX, &o, nullptr, {x, 0, 0}, s);
}
TweenHandle Tweener::MoveLocalY(GameObject& o, float y, float s) {
  return Add(TweenProperty::LocalY, &o, nullptr, {0, y, 0}, s);
}
TweenHandle Tweener::Alpha(CanvasGroup& g, float alpha, float s) {
  return Add(TweenProperty::Alpha, nullptr, &g, {alpha, 0, 0}, s);
}

// Hands the action back instead of running it, so the caller decides: Advance calls it on
// completion, while Kill and KillAll drop it.
std::function<void()> Tweener::End(uint32_t index) {
  Record& r = records_[index];
  std::function<void()> action = std::move(actions_[index]);
  actions_[index] = nullptr;
  r.live = false;
  --active_;
  ++ended_;
  return action;
}

void Tweener::Kill(TweenId id) {
  if (Find(id)) End(id.index);
}

void Tweener::KillAll() {
  for (uint32_t i : order_) {
    if (records_[i].live) End(i);
  }
}

void Tweener::Advance(double time) {
  now_ = time;
  // Absorbs rounding in the times: with a duration of 0.5, a step at 0.4999995 already counts as
  // the last.
  constexpr double kEpsilon = 1e-6;
  // Tweens added by an action during this walk land past `count` and are first stepped by the next
  // call.
  const size_t count = order_.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = order_[i];
    Record* r = &records_[index];
    if (!r->live) continue;
    const double sinceStart = time - r->created - static_cast<double>(r->delay);
    if (sinceStart < -kEpsilon) continue;  // still in its delay
    // Begin runs here just for tweens that had a delay.
    bool alive = r->begun || Begin(*r);
    float t = r->duration <= 0.0f ? 1.0f : static_cast<float>(sinceStart / static_cast<double>(r->duration));
    if (sinceStart + kEpsilon >= static_cast<double>(r->duration)) t = 1.0f;
    if (alive) alive = Apply(*r, t >= 1.0f ? 1.0f : EaseValue(r->ease, t));
    if (!alive) {
      End(index);  // the target is gone: end without the action
      continue;
    }
    if (t >= 1.0f) {
      // The record is closed before the action runs, so inside the action this tween no longer
      // counts as running.
      std::function<void()> action = End(index);
      if (action) action();  // may add tweens: records_ can move
    }
  }
  // Drop finished records (ended here, or killed since the last step), keeping creation order.
  if (ended_ == compactedAt_) return;
  // End raises ended_ each time, so equal counters mean nothing has ended since the last pass.
  compactedAt_ = ended_;
  size_t kept = 0;
  for (size_t i = 0; i < order_.size(); ++i) {
    const uint32_t index = order_[i];
    Record& r = records_[index];
    if (r.live) {
      // Packs in place, as `kept` never passes `i`: with 4, 7, 9 and 7 dead, 9 moves to the second
      // place and the size becomes 2.
      order_[kept++] = index;
    } else {
      // Releasing earlier would let an action's new tween reuse the index while its old entry is
      // still in order_, listing it twice.
      records_.Release(index);
    }
  }
  order_.resize(kept);
}

}  // namespace eng
