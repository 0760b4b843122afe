/*
 * Turns a stored world and id back into a pointer by asking the world on each call; without a
 * world the result is null.
 */
#include "engine/ref.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace eng {

GameObject* RefBase::ResolveObject() const {
  return world() ? world()->ResolveObject(object_) : nullptr;
}

Component* RefBase::ResolveComponent() const {
  return world() ? world()->ResolveComponent(component_) : nullptr;
}

ObjectRef::ObjectRef(GameObject* object) : RefBase(Kind::Object) {
  if (object) Rebind(&object->world(), object->id());
}

}  // namespace eng
