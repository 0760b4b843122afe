/*
 * Keeps an object's place in the tree, its activity and its component list in step with the World.
 * Structural changes are announced through NoteStructureChange, while a change of effective
 * activity goes to ActivateTree or DeactivateTree for the subtree. Both routes to that call first
 * compare with the cached activeInHierarchy_, so an unchanged state triggers nothing.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/world.h"

namespace eng {

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

// The owner is set before registration, and the component is stored before ComponentAttached runs,
// so GetComponent can already find it by then.
void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  world_->RegisterComponent(c);
  components_.push_back(std::move(component));
  world_->NoteStructureChange();
  world_->ComponentAttached(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_->NoteStructureChange();
  // Switching on a child of an inactive parent records activeSelf_ but leaves this false, so
  // nothing wakes until the parent does.
  const bool inHierarchy = active && (!parent_ || parent_->activeInHierarchy_);
  if (inHierarchy == activeInHierarchy_) return;
  if (inHierarchy) {
    world_->ActivateTree(*this);
  } else {
    world_->DeactivateTree(*this);
  }
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  world_->NoteStructureChange();
  // World placement is read while the old parent is still linked, because relinking changes what
  // these getters give.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.Changed();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    // Division is per axis: a world scale of 2 under a parent scale of 4 becomes a local 0.5.
    transform_.SetLocalScale(worldScale / parentScale);
  }
  // Runs after relinking, since the new parent's activity may differ from the old one's.
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const bool inHierarchy = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (inHierarchy == activeInHierarchy_) return;
  if (inHierarchy) {
    world_->ActivateTree(*this);
  } else {
    world_->DeactivateTree(*this);
  }
}

int GameObject::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (GameObject* child : children_) {
    // With duplicate names the earliest child wins, and one awaiting destruction is passed over.
    if (child->name_ == name && !child->destroyRequested_) return child;
  }
  return nullptr;
}

}  // namespace eng
