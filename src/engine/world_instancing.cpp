// Templates and their copies: Instantiate copies a tree with its components and points every
// reference inside the copied tree at the copies; stored templates are found by resource path.
#include "engine/world.h"

namespace eng {

// The originals of a copied tree, by handle, and what each became.
struct World::CopyMap {
  std::map<ObjectId, GameObject*> objects;
  std::map<ComponentId, Component*> components;
};

namespace {

// Collects the references of the copied components, to be pointed at the copies afterwards.
class RefCollector : public RefVisitor {
 public:
  explicit RefCollector(std::vector<RefBase*>& refs) : refs_(refs) {}
  void Visit(RefBase& ref) override { refs_.push_back(&ref); }

 private:
  std::vector<RefBase*>& refs_;
};

}  // namespace

GameObject& World::CloneTree(const GameObject& original, GameObject* parent, int scene, CopyMap& copies) {
  GameObject& copy = NewObject(original.name_, parent, scene);
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
  copy.transform_.SetLocalPosition(original.transform_.localPosition_);
  copy.transform_.SetLocalRotation(original.transform_.localRotation_);
  copy.transform_.SetLocalScale(original.transform_.localScale_);
  copies.objects[original.id_] = &copy;
  for (const auto& c : original.components_) {
    if (c->destroyRequested_) continue;
    std::unique_ptr<Component> clone = c->Clone();
    Component* raw = clone.get();
    copy.Attach(std::move(clone));
    copies.components[c->id_] = raw;
  }
  for (const GameObject* child : original.children_) {
    if (!child->destroyRequested_) CloneTree(*child, &copy, scene, copies);
  }
  return copy;
}

void World::PointRefsAtCopies(const CopyMap& copies) {
  std::vector<RefBase*> refs;
  RefCollector collector(refs);
  for (const auto& entry : copies.components) entry.second->VisitRefs(collector);
  for (RefBase* ref : refs) {
    if (ref->world() != this || ref->IsNone()) continue;
    // Only references into the copied tree move; the handle's generation tells an original
    // from whatever took its slot since.
    if (ref->kind() == RefBase::Kind::Object) {
      auto it = copies.objects.find(ref->objectId());
      if (it != copies.objects.end()) ref->Rebind(this, it->second->id());
    } else {
      auto it = copies.components.find(ref->componentId());
      if (it != copies.components.end()) ref->Rebind(this, it->second->id());
    }
  }
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  ++suspendLifecycle_;
  CopyMap copies;
  GameObject& copy = CloneTree(original, parent, buildScene_, copies);
  copy.name_ = original.name_ + "(Clone)";
  PointRefsAtCopies(copies);
  --suspendLifecycle_;
  if (suspendLifecycle_ == 0 && IsLive(copy) && copy.activeInHierarchy_) ActivateTree(copy);
  return copy;
}

void World::RegisterResource(std::string path, GameObject& templateRoot) {
  resources_[std::move(path)] = &templateRoot;
}

void World::SetResourceProvider(std::function<GameObject*(World&, std::string_view)> provider) {
  resourceProvider_ = std::move(provider);
}

GameObject* World::LoadResource(std::string_view path) {
  auto it = resources_.find(path);
  if (it != resources_.end()) {
    if (ResolveObject(it->second->id_) == it->second) return it->second;
    resources_.erase(it);
  }
  if (!resourceProvider_) return nullptr;
  GameObject* loaded = resourceProvider_(*this, path);
  if (loaded) resources_[std::string(path)] = loaded;
  return loaded;
}

void World::SetResourcePrefetcher(ResourcePrefetcher prefetcher) {
  resourcePrefetcher_ = std::move(prefetcher);
}

bool World::PrefetchResource(std::string_view path) {
  if (resources_.count(path)) return true;
  return resourcePrefetcher_ ? resourcePrefetcher_(*this, path) : false;
}

void World::SetResourceReadiness(ResourceReadiness readiness) {
  resourceReadiness_ = std::move(readiness);
}

bool World::IsResourceReady(std::string_view path) {
  if (resources_.count(path) || !resourceReadiness_) return true;
  return resourceReadiness_(*this, path);
}

}  // namespace eng
