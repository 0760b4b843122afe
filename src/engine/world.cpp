#include "engine/world.h"

#include <algorithm>

#include "engine/background_job.h"

#include "engine/hit_area.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/sprite.h"
#include "engine/ui.h"

namespace eng {
namespace {
// Live worlds in construction order; the newest is the current one. A list rather than a saved
// predecessor, so that worlds may end in any order without leaving a dangling current world.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}

uint64_t SlotKey(uint32_t index, uint32_t generation) {
  return (static_cast<uint64_t>(index) << 32) | generation;
}
}  // namespace

World::World() : ui_(std::make_unique<UiSystem>(*this)) {
  LiveWorlds().push_back(this);
  sceneLive_.assign(1, true);
}

World::~World() {
  routines_.KillAll();
  tweens_.CancelAll();
  // Destroy hooks run for what is still alive, roots first in creation order. Index loop: a
  // hook may create objects, which grows objects_.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].object.get();
    if (o && !o->parent_) DestroyNow(*o);
  }
  auto& worlds = LiveWorlds();
  worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

World* World::Current() { return LiveWorlds().empty() ? nullptr : LiveWorlds().back(); }

Preferences& World::preferences() const { return preferences_ ? *preferences_ : CurrentPreferences(); }

// --- objects and components ----------------------------------------------------------------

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
  return o;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
  return NewObject(std::move(name), parent, buildScene_);
}

GameObject& World::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, kTemplateScene); }

GameObject* World::ResolveObject(uint32_t index, uint32_t generation) const {
  const ObjectSlot* slot = objects_.Find(index, generation);
  return slot ? slot->object.get() : nullptr;
}

Component* World::ResolveComponent(uint32_t index, uint32_t generation) const {
  const ComponentSlot* slot = components_.Find(index, generation);
  return slot ? slot->component : nullptr;
}

bool World::IsLive(const GameObject& object) const {
  const int s = object.scene_;
  if (s == kPersistentScene) return true;
  if (s < 0) return false;
  return static_cast<size_t>(s) < sceneLive_.size() && sceneLive_[static_cast<size_t>(s)];
}

void World::RegisterComponent(Component& component) {
  const uint32_t index = components_.Acquire();
  components_[index].component = &component;
  component.id_ = {index, components_[index].generation};
}

void World::ComponentAttached(Component& component) {
  if (suspendLifecycle_ == 0 && component.owner_->activeInHierarchy_ && IsLive(*component.owner_)) {
    WakeIfActive(component);
  }
}

void World::WakeIfActive(Component& c) {
  if (c.destroyRequested_ || suspendLifecycle_ > 0 || !IsLive(*c.owner_) || !c.owner_->activeInHierarchy_) return;
  const ComponentId id = c.id_;
  if (!c.awoken_) {
    c.awoken_ = true;
    // Only components that have woken are walked each frame; stored templates never are.
    updateOrder_.push_back(id);
    pendingStart_.push_back(id);
    c.Awake();
    if (!ResolveComponent(id.index, id.generation)) return;
  }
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

void World::ActivateTree(GameObject& object) {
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
  object.activeInHierarchy_ = false;
  for (size_t i = 0; i < object.components_.size(); ++i) DisableIfEnabled(*object.components_[i]);
  for (size_t i = 0; i < object.children_.size(); ++i) {
    GameObject* child = object.children_[i];
    if (child->activeInHierarchy_) DeactivateTree(*child);
  }
}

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
}

void World::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  routines_.KillOwnedBy(component.id_);
  pendingComponentDestroy_.push_back(component.id_);
}

void World::DontDestroyOnLoad(GameObject& object) {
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

void World::DestroyNow(GameObject& object) {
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

void World::FlushDestroyed() {
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
    const ComponentId id = pendingComponentDestroy_[i];
    Component* c = ResolveComponent(id.index, id.generation);
    if (!c) continue;
    DisableIfEnabled(*c);
    if (c->awoken_) c->OnDestroy();
    routines_.KillOwnedBy(id);
    GameObject& owner = *c->owner_;
    components_[id.index].component = nullptr;
    components_.Release(id.index);
    auto& list = owner.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
  }
  pendingComponentDestroy_.clear();
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    const ObjectId id = pendingDestroy_[i];
    if (GameObject* o = ResolveObject(id.index, id.generation)) DestroyNow(*o);
  }
  const bool destroyedAny = !pendingDestroy_.empty();
  pendingDestroy_.clear();
  if (destroyedAny || updateOrder_.size() > 2 * (components_.size() - components_.freeCount()) + 64) {
    updateOrder_.erase(std::remove_if(updateOrder_.begin(), updateOrder_.end(),
                                      [this](ComponentId c) { return !ResolveComponent(c.index, c.generation); }),
                       updateOrder_.end());
  }
}

// --- templates and resources -----------------------------------------------------------------

GameObject& World::CloneTree(const GameObject& original, GameObject* parent, int scene,
                             std::map<uint32_t, GameObject*>& objectMap,
                             std::map<uint32_t, Component*>& componentMap) {
  GameObject& copy = NewObject(original.name_, parent, scene);
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  objectMap[original.id_.index] = &copy;
  for (const auto& c : original.components_) {
    if (c->destroyRequested_) continue;
    std::unique_ptr<Component> clone = c->Clone();
    Component* raw = clone.get();
    copy.Attach(std::move(clone));
    componentMap[c->id_.index] = raw;
  }
  for (const GameObject* child : original.children_) {
    if (!child->destroyRequested_) CloneTree(*child, &copy, scene, objectMap, componentMap);
  }
  return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  ++suspendLifecycle_;
  std::map<uint32_t, GameObject*> objectMap;
  std::map<uint32_t, Component*> componentMap;
  // Remember the generations of the originals so that only references to them are remapped.
  std::map<uint64_t, bool> originals;
  std::vector<const GameObject*> stack{&original};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    originals[SlotKey(o->id_.index, o->id_.generation) ^ (1ull << 63)] = true;
    for (const auto& c : o->components_) originals[SlotKey(c->id_.index, c->id_.generation)] = true;
    for (const GameObject* child : o->children_) stack.push_back(child);
  }
  GameObject& copy = CloneTree(original, parent, buildScene_, objectMap, componentMap);
  copy.name_ = original.name_ + "(Clone)";

  class Remap : public RefVisitor {
   public:
    Remap(World* w, std::map<uint64_t, bool>& o, std::map<uint32_t, GameObject*>& om,
          std::map<uint32_t, Component*>& cm)
        : world_(w), originals_(o), objects_(om), components_(cm) {}
    void Visit(RefBase& ref) override {
      if (ref.world() != world_ || ref.IsNone()) return;
      if (ref.kind() == RefBase::Kind::Object) {
        if (!originals_.count(SlotKey(ref.index(), ref.generation()) ^ (1ull << 63))) return;
        auto it = objects_.find(ref.index());
        if (it == objects_.end()) return;
        ref.Rebind(world_, it->second->id().index, it->second->id().generation);
      } else {
        if (!originals_.count(SlotKey(ref.index(), ref.generation()))) return;
        auto it = components_.find(ref.index());
        if (it == components_.end()) return;
        ref.Rebind(world_, it->second->id().index, it->second->id().generation);
      }
    }

   private:
    World* world_;
    std::map<uint64_t, bool>& originals_;
    std::map<uint32_t, GameObject*>& objects_;
    std::map<uint32_t, Component*>& components_;
  } remap(this, originals, objectMap, componentMap);
  for (auto& entry : componentMap) entry.second->VisitRefs(remap);

  --suspendLifecycle_;
  if (suspendLifecycle_ == 0 && IsLive(copy) && copy.activeInHierarchy_) ActivateTree(copy);
  return copy;
}

void World::RegisterResource(std::string path, GameObject& templateRoot) { resources_[std::move(path)] = &templateRoot; }

void World::SetResourceProvider(std::function<GameObject*(World&, std::string_view)> provider) {
  resourceProvider_ = std::move(provider);
}

GameObject* World::LoadResource(std::string_view path) {
  auto it = resources_.find(path);
  if (it != resources_.end()) {
    if (ResolveObject(it->second->id_.index, it->second->id_.generation) == it->second) return it->second;
    resources_.erase(it);
  }
  if (!resourceProvider_) return nullptr;
  GameObject* loaded = resourceProvider_(*this, path);
  if (loaded) resources_[std::string(path)] = loaded;
  return loaded;
}

void World::SetResourcePrefetcher(ResourcePrefetcher prefetcher) { resourcePrefetcher_ = std::move(prefetcher); }

bool World::PrefetchResource(std::string_view path) {
  if (resources_.count(path)) return true;
  return resourcePrefetcher_ ? resourcePrefetcher_(*this, path) : false;
}

// --- scenes --------------------------------------------------------------------------------------

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  if (stepCount_ == 0) return 0.9f;
  return 0.9f * static_cast<float>(stepsDone_) / static_cast<float>(stepCount_);
}

void World::RegisterScene(int index, SceneDef scene) {
  if (index < 0) return;
  scenes_[index] = std::move(scene);
  if (sceneLive_.size() <= static_cast<size_t>(index)) sceneLive_.resize(static_cast<size_t>(index) + 1, false);
  if (index != activeScene_) sceneLive_[static_cast<size_t>(index)] = false;
}

void World::LoadScene(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    LogError("no scene with index " + std::to_string(index));
    return;
  }
  if (sceneLive_.size() <= static_cast<size_t>(index)) sceneLive_.resize(static_cast<size_t>(index) + 1, false);
  if (index != activeScene_) sceneLive_[static_cast<size_t>(index)] = false;
  if (it->second.prepare) it->second.prepare();
  const int saved = buildScene_;
  buildScene_ = index;
  for (auto& step : it->second.steps) step(*this);
  buildScene_ = saved;
  ActivateLoadedScene(index);
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int index) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneIndex_ = index;
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    LogError("no scene with index " + std::to_string(index));
    return load;
  }
  load->stepCount_ = it->second.steps.size();
  if (index != activeScene_) sceneLive_[static_cast<size_t>(index)] = false;
  if (it->second.prepare) {
    load->prepare_ = std::make_shared<BackgroundJob>(it->second.prepare);
    ++load->stepCount_;  // the preparation counts as the first step of the progress
  } else {
    load->prepared_ = true;
  }
  sceneLoad_ = load;
  return load;
}

void World::StepSceneLoad() {
  if (!sceneLoad_) return;
  SceneLoad& load = *sceneLoad_;
  auto it = scenes_.find(load.sceneIndex_);
  if (!load.prepared_) {
    // The worker reads and decodes; the running scene goes on drawing until it is done.
    if (!load.prepare_->done()) return;
    load.prepare_.reset();
    load.prepared_ = true;
    ++load.stepsDone_;
    return;
  }
  if (load.stepsDone_ < load.stepCount_) {
    // Low priority: one step per frame, so the running scene keeps its frame rate.
    const int saved = buildScene_;
    buildScene_ = load.sceneIndex_;
    const size_t step = it->second.prepare ? load.stepsDone_ - 1 : load.stepsDone_;
    it->second.steps[step](*this);
    buildScene_ = saved;
    ++load.stepsDone_;
    return;
  }
  if (!load.allowSceneActivation) return;
  std::shared_ptr<SceneLoad> keep = sceneLoad_;
  sceneLoad_.reset();
  ActivateLoadedScene(load.sceneIndex_);
  load.done_ = true;
}

void World::ActivateLoadedScene(int index) {
  const int previous = activeScene_;
  if (previous != index) {
    // Index loop: destroy hooks may create objects.
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].object.get();
      if (o && o->scene_ == previous && !o->parent_) DestroyNow(*o);
    }
    if (previous >= 0) sceneLive_[static_cast<size_t>(previous)] = false;
  }
  activeScene_ = index;
  buildScene_ = index;
  sceneLive_[static_cast<size_t>(index)] = true;
  // The roots are listed before any wakes: a wake hook may move an object out of the scene
  // (DontDestroyOnLoad) before its turn, and it must still wake.
  std::vector<ObjectId> roots;
  for (size_t i = 0; i < objects_.size(); ++i) {
    const GameObject* o = objects_[i].object.get();
    if (o && o->scene_ == index && !o->parent_) roots.push_back(o->id_);
  }
  for (const ObjectId id : roots) {
    GameObject* o = ResolveObject(id.index, id.generation);
    if (o && o->activeSelf_ && IsLive(*o)) ActivateTree(*o);
  }
}

void World::Quit() {
  quitRequested_ = true;
  for (size_t i = 0; i < updateOrder_.size(); ++i) {
    const ComponentId id = updateOrder_[i];
    Component* c = ResolveComponent(id.index, id.generation);
    if (c && c->awoken_ && IsLive(*c->owner_)) c->OnApplicationQuit();
  }
}

// --- the frame -------------------------------------------------------------------------------------

void World::DispatchPress() {
  if (!input_.pointerWentDown()) return;
  const glm::vec2 screen = input_.pressPosition();
  if (ui_->PressAt(screen)) return;
  const glm::vec2 point = camera_.ScreenToWorld(screen);
  PolygonHitArea* best = nullptr;
  std::pair<int, int> bestSort{0, 0};
  uint64_t bestSequence = 0;
  for (PolygonHitArea* area : FindObjectsOfType<PolygonHitArea>()) {
    if (!area->enabled() || !area->ContainsWorldPoint(point)) continue;
    const SpriteRenderer* sprite = area->gameObject().GetComponent<SpriteRenderer>();
    const std::pair<int, int> sort = sprite ? std::make_pair(sprite->sortingLayer(), sprite->sortingOrder())
                                            : std::make_pair(-1, 0);
    const uint64_t sequence = area->gameObject().sequence_;
    if (!best || sort > bestSort || (sort == bestSort && sequence > bestSequence)) {
      best = area;
      bestSort = sort;
      bestSequence = sequence;
    }
  }
  if (!best) return;
  GameObject& target = best->gameObject();
  const ObjectId id = target.id_;
  for (size_t i = 0; i < target.components_.size(); ++i) {
    if (!ResolveObject(id.index, id.generation)) return;
    Component& c = *target.components_[i];
    if (c.isActiveAndEnabled()) c.OnPress();
  }
}

void World::RunStartsAndUpdates() {
  std::vector<ComponentId> later;
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    const ComponentId id = pendingStart_[i];
    Component* c = ResolveComponent(id.index, id.generation);
    if (!c || c->started_ || c->destroyRequested_) continue;
    if (!c->awoken_ || !c->isActiveAndEnabled()) {
      later.push_back(id);
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  pendingStart_.swap(later);
  const size_t count = updateOrder_.size();
  for (size_t i = 0; i < count; ++i) {
    const ComponentId id = updateOrder_[i];
    const ComponentSlot& slot = components_[id.index];
    Component* c = slot.component;
    if (!c || slot.generation != id.generation || !c->started_ || !c->enabled_ || c->destroyRequested_) continue;
    if (!c->owner_->activeInHierarchy_ || !IsLive(*c->owner_)) continue;
    c->Update();
  }
}

void World::Frame(double deltaSeconds) {
  ++frame_;
  deltaTime_ = static_cast<float>(deltaSeconds);
  time_ += deltaSeconds;
  routines_.SetClock(frame_, time_);
  const bool hadInput = input_.HasEvents();

  DispatchPress();                 // 2
  RunStartsAndUpdates();           // 3
  routines_.ResumeFrameWaits();    // 4
  tweens_.Advance(time_);          // 5
  routines_.ResumeEndOfFrame();    // 6
  FlushDestroyed();
  StepSceneLoad();

  input_.EndFrame();
  lastFrameBusy_ = busyThisFrame_ || hadInput || routines_.RunningCount() > 0 || tweens_.RunningCount() > 0 ||
                   !pendingStart_.empty() || sceneLoad_ != nullptr;
  busyThisFrame_ = false;
}

bool World::IsIdle() const { return !lastFrameBusy_; }

}  // namespace eng
