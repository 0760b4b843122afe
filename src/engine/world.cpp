// The world's construction and its frame. The rest of the world lives beside it, one concept a
// file: world_objects.cpp (objects, components, their hooks and destruction), world_instancing.cpp
// (templates, copies, resources), world_scenes.cpp (scenes, background loads, quit) and
// press_dispatch.cpp (which hit area a press reaches).
#include "engine/world.h"

#include <algorithm>
#include <limits>

#include "engine/ui.h"

namespace eng {
namespace {
// Live worlds in construction order; the newest is the current one. A list rather than a saved
// predecessor, so that worlds may end in any order without leaving a dangling current world.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

World::World() : ui_(std::make_unique<UiSystem>(*this)) {
  LiveWorlds().push_back(this);
  sceneLive_.assign(1, true);
}

World::~World() {
  routines_.KillAll();
  tweens_.KillAll();
  // Destroy hooks run for what is still alive, roots first in creation order. Index loop: a
  // hook may create objects, which grows objects_.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].object.get();
    if (o && !o->parent_) DestroyNow(*o);
  }
  auto& worlds = LiveWorlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

World* World::Current() {
  return LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

// --- the frame -------------------------------------------------------------------------------------

void World::RunStartsAndUpdates() {
  if (!pendingStart_.empty()) {
    std::vector<ComponentId> later;
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
      const ComponentId id = pendingStart_[i];
      Component* c = ResolveComponent(id);
      if (!c || c->started_ || c->destroyRequested_) continue;
      if (!c->awoken_ || !c->IsActiveAndEnabled()) {
        later.push_back(id);
        continue;
      }
      c->started_ = true;
      Restructured();
      c->Start();
    }
    pendingStart_.swap(later);
  }
  // The fast path calls the components listed when nothing has changed since the list was
  // built, so each update is a load and a call. Once an update changes who updates (enables,
  // activates, destroys, starts a scene), the rest of the frame goes back to asking each
  // component in updateOrder_, exactly as before the change.
  const size_t count = updateOrder_.size();
  if (updatersBuiltAt_ != structure_) RebuildUpdaters();
  const uint64_t built = structure_;
  size_t resumeAt = 0;
  for (const Updater& u : updaters_) {
    if (structure_ != built) break;
    resumeAt = u.position + 1;
    u.component->Update();
  }
  if (structure_ != built) UpdateFrom(resumeAt, count);
}

Component* World::UpdatableAt(size_t position) const {
  const ComponentId id = updateOrder_[position];
  const ComponentSlot& slot = components_[id.index];
  Component* c = slot.component;
  if (!c || slot.generation != id.generation || !c->started_ || !c->enabled_ || c->destroyRequested_)
    return nullptr;
  if (!c->owner_->activeInHierarchy_ || !IsLive(*c->owner_)) return nullptr;
  return c;
}

void World::RebuildUpdaters() {
  updaters_.clear();
  for (size_t i = 0; i < updateOrder_.size(); ++i) {
    if (Component* c = UpdatableAt(i)) updaters_.push_back({c, i});
  }
  updatersBuiltAt_ = structure_;
}

void World::UpdateFrom(size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    if (Component* c = UpdatableAt(i)) c->Update();
  }
}

void World::Frame(double deltaSeconds) {
  ++frame_;
  deltaTime_ = static_cast<float>(deltaSeconds);
  time_ += deltaSeconds;
  routines_.SetClock(frame_, time_);
  wakeAt_ = std::numeric_limits<double>::infinity();  // asked for again by this frame's timers
  const bool hadInput = input_.HasEvents();
  const uint64_t routineSteps = routines_.StepCount();
  const bool tweensRan = tweens_.RunningCount() > 0;

  DispatchPress();               // 2
  RunStartsAndUpdates();         // 3
  routines_.ResumeFrameWaits();  // 4
  tweens_.Advance(time_);        // 5
  routines_.ResumeEndOfFrame();  // 6
  FlushDestroyed();
  StepSceneLoad();

  input_.EndFrame();
  // Busy: something moved this frame, so the frame's own steps (the updates) must see the
  // result once more; or something will move in the next frame whatever the time.
  lastFrameBusy_ = busyThisFrame_ || hadInput || routines_.StepCount() != routineSteps || tweensRan ||
                   tweens_.RunningCount() > 0 || changes_ != changesSeen_ || routines_.HasFrameWaits() ||
                   HasStartablePending() || sceneLoad_ != nullptr;
  changesSeen_ = changes_;
  busyThisFrame_ = false;
}

bool World::HasStartablePending() const {
  // A component that cannot start yet (disabled, or on an inactive object) waits without
  // keeping the world awake: enabling or activating it is a change, which wakes it.
  for (const ComponentId id : pendingStart_) {
    const Component* c = ResolveComponent(id);
    if (c && !c->started_ && !c->destroyRequested_ && c->awoken_ && c->IsActiveAndEnabled()) return true;
  }
  return false;
}

bool World::IsIdle() const {
  // Also what happened since the last frame: a change, a tween or routine started, input.
  return !lastFrameBusy_ && !busyThisFrame_ && changes_ == changesSeen_ && tweens_.RunningCount() == 0 &&
         !routines_.HasFrameWaits() && !input_.HasEvents();
}

double World::SecondsUntilDue() const {
  const double due = std::min(routines_.EarliestDue(), wakeAt_);
  if (due == std::numeric_limits<double>::infinity()) return due;
  return std::max(0.0, due - time_);
}

}  // namespace eng
