/*
 * Links a component to its owner's world: lookups go through the owner, and enabling or starting
 * routines is handed to the world.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace eng {

Transform& Component::transform() const {
  return owner_->transform();
}
World& Component::world() const {
  return owner_->world();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyRequested_ && owner_->activeInHierarchy() && owner_->world().IsLive(*owner_);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  World& w = world();
  w.NoteStructureChange();
  if (enabled) {
    // Under an inactive object only the flag changes.
    if (owner_->activeInHierarchy()) w.WakeIfActive(*this);
  } else {
    w.DisableIfEnabled(*this);
  }
}

RoutineId Component::StartRoutine(Routine routine, const char* name) {
  // Tagged with the component's id, by which KillAllRoutines finds it, and the object's.
  return world().routines().Start(std::move(routine), id_, owner_->id(), name);
}

void Component::KillAllRoutines() {
  world().routines().KillOwnedBy(id_);
}

}  // namespace eng
