// The world's objects and components: creation, handles, waking and disabling as activity
// changes, deferred destruction.
#include <algorithm>

#include "engine/world.h"

namespace eng {

// Gives the object its slot, handle and place in the tree but runs no hooks; waking is left to
// ComponentAttached and ActivateTree. A parent's scene wins over `scene`, so a child made under a
// stored template belongs to the template too and stays asleep.
GameObject& World::NewObject(std::string name, GameObject* parent, int scene) {
  const uint32_t index = objects_.Acquire();
  ObjectSlot& slot = objects_[index];
  slot.object.reset(new GameObject(this, std::move(name)));
  GameObject& o = *slot.object;
  o.id_ = {index, slot.generation};
  o.sequence_ = nextSequence_++;
  o.scene_ = parent ? parent->scene_ : scene;
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  ++liveObjects_;
  NoteStructureChange();
  return o;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, buildScene_);
}

GameObject& World::CreateTemplate(std::string name) {
  return NewObject(std::move(name), nullptr, kTemplateScene);
}

void World::RegisterComponent(Component& component) {
  const uint32_t index = components_.Acquire();
  components_[index].component = &component;
  component.id_ = {index, components_[index].generation};
}

// While a copy is being built nothing wakes here: Instantiate calls ActivateTree once the
// references point at the copies, so Awake already sees the copied tree.
void World::ComponentAttached(Component& component) {
  if (suspendLifecycle_ == 0 && component.owner_->activeInHierarchy_ && IsLive(*component.owner_)) {
    WakeIfActive(component);
  }
}

// Safe to call repeatedly: awoken_ lets Awake run once, and enabledHookCalled_ pairs each OnEnable
// with one OnDisable. Both flags are set before their hook, so a nested call from inside the hook
// does not run it again.
void World::WakeIfActive(Component& c) {
  if (c.destroyRequested_ || suspendLifecycle_ > 0 || !IsLive(*c.owner_) || !c.owner_->activeInHierarchy_)
    return;
  // Copied before Awake runs, because the hook may end with the component gone; then `c` must not
  // be read, and only the handle can tell.
  const ComponentId id = c.id_;
  if (!c.awoken_) {
    c.awoken_ = true;
    // Only components that have woken are walked each frame; stored templates never are.
    updateOrder_.push_back(id);
    pendingStart_.push_back(id);
    c.Awake();
    if (!ResolveComponent(id)) return;
  }
  // Activity is checked again because Awake may have switched its own object off; OnEnable then
  // waits for the next ActivateTree.
  if (c.enabled_ && !c.enabledHookCalled_ && c.owner_->activeInHierarchy_) {
    c.enabledHookCalled_ = true;
    c.OnEnable();
  }
}

void World::DisableIfEnabled(Component& c) {
  if (!c.enabledHookCalled_) return;
  c.enabledHookCalled_ = false;
  c.OnDisable();
}

// Does not look at the ancestors: the caller must know that they are active.
void World::ActivateTree(GameObject& object) {
  Restructured();
  object.activeInHierarchy_ = true;
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < object.components_.size(); ++i) WakeIfActive(*object.components_[i]);
  // Every switched-on child, even one already marked active: a tree built while it could not
  // wake (a copy being made, a scene still loading) is marked active but has not woken yet.
  // Waking is idempotent, so children that did wake are left as they are.
  for (size_t i = 0; i < object.children_.size(); ++i) {
    GameObject* child = object.children_[i];
    if (child->activeSelf_) ActivateTree(*child);
  }
}

void World::DeactivateTree(GameObject& object) {
  Restructured();
  object.activeInHierarchy_ = false;
  for (size_t i = 0; i < object.components_.size(); ++i) DisableIfEnabled(*object.components_[i]);
  for (size_t i = 0; i < object.children_.size(); ++i) {
    GameObject* child = object.children_[i];
    if (child->activeInHierarchy_) DeactivateTree(*child);
  }
}

// The whole subtree is flagged and its routines stopped now, but only the root is queued, since
// DestroyNow takes the children with it. A tree of three objects adds one entry to
// pendingDestroy_.
void World::Destroy(GameObject& object) {
  if (object.destroyRequested_) return;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroyRequested_ = true;
    routines_.KillOwnedByObject(o->id_);
    for (GameObject* child : o->children_) stack.push_back(child);
  }
  pendingDestroy_.push_back(object.id_);
  NoteStructureChange();
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  routines_.KillOwnedBy(component.id_);
  pendingComponentDestroy_.push_back(component.id_);
  NoteStructureChange();
}

// Moves the whole tree, from its topmost ancestor down, even when `object` is a deep child.
// Templates keep their scene, so they stay asleep.
void World::DontDestroyOnLoad(GameObject& object) {
  Restructured();
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (o->scene_ != kTemplateScene) o->scene_ = kPersistentScene;
    for (GameObject* child : o->children_) stack.push_back(child);
  }
}

GameObject* World::Find(std::string_view name) const {
  for (const auto& slot : objects_) {
    const GameObject* o = slot.object.get();
    if (o && o->name_ == name && o->activeInHierarchy_ && !o->destroyRequested_ && IsLive(*o)) {
      return slot.object.get();
    }
  }
  return nullptr;
}

// The object's own hooks run before its children's, while its parent link and handles are still
// intact; slots are released only after the subtree is gone.
void World::DestroyNow(GameObject& object) {
  Restructured();
  object.destroyRequested_ = true;
  routines_.KillOwnedByObject(object.id_);
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    DisableIfEnabled(c);
    if (c.awoken_) c.OnDestroy();
  }
  while (!object.children_.empty()) DestroyNow(*object.children_.back());
  routines_.KillOwnedByObject(object.id_);  // any started by the destroy hooks
  if (object.parent_) {
    // This unlinking also ends the caller's loop over children_, which runs until that list is
    // empty.
    auto& siblings = object.parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
    object.parent_ = nullptr;
  }
  for (auto& c : object.components_) {
    components_[c->id_.index].component = nullptr;
    components_.Release(c->id_.index);
  }
  const uint32_t index = object.id_.index;
  objects_.Release(index);
  --liveObjects_;
  objects_[index].object.reset();  // last: `object` dies here
}

// Hooks may call Destroy and lengthen these lists, hence the index loops and the ids copied by
// value. A component queued by a hook in the first loop goes in the same pass; one queued while
// objects are being destroyed waits for the next flush.
void World::FlushDestroyed() {
  if (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) Restructured();
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
    const ComponentId id = pendingComponentDestroy_[i];
    Component* c = ResolveComponent(id);
    if (!c) continue;
    DisableIfEnabled(*c);
    if (c->awoken_) c->OnDestroy();
    routines_.KillOwnedBy(id);
    GameObject& owner = *c->owner_;
    components_[id.index].component = nullptr;
    components_.Release(id.index);
    auto& list = owner.components_;
    // Erasing the owning pointer deletes the component, so this comes after the last use of `c`.
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
               list.end());
  }
  pendingComponentDestroy_.clear();
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    const ObjectId id = pendingDestroy_[i];
    // The handle may be stale by now: a child added to an already doomed parent and then destroyed
    // itself is queued after that parent, and went with it.
    if (GameObject* o = ResolveObject(id)) DestroyNow(*o);
  }
  const bool destroyedAny = !pendingDestroy_.empty();
  pendingDestroy_.clear();
  // Dead handles in updateOrder_ resolve to null, so after component-only destruction they may
  // pile up for a while. With 100 components in use the limit is 2 * 100 + 64 = 264, and the 265th
  // entry triggers the sweep.
  if (destroyedAny || updateOrder_.size() > 2 * (components_.size() - components_.freeCount()) + 64) {
    Restructured();  // the updaters list names places in updateOrder_
    // remove_if keeps the survivors in their relative order, so the update order does not change.
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(),
                                      [this](ComponentId c) { return !ResolveComponent(c); }),
                       updateOrder_.end());
  }
}

}  // namespace eng
