#include "engine/ref.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace eng {

GameObject* RefBase::ResolveObject() const {
  return world_ ? world_->ResolveObject(index_, generation_) : nullptr;
}

Component* RefBase::ResolveComponent() const {
  return world_ ? world_->ResolveComponent(index_, generation_) : nullptr;
}

ObjectRef::ObjectRef(GameObject* object) : RefBase(Kind::Object) {
  if (object) Rebind(&object->world(), object->id().index, object->id().generation);
}

}  // namespace eng
