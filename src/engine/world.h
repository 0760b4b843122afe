// World: the engine instance. It owns the scene objects, their components, the routines and
// tweens, the scenes and stored templates, and runs the frame.
//
//   eng::World world;
//   eng::GameObject& root = world.CreateObject("Root");
//   root.AddComponent<Spinner>();
//   world.Frame(1.0 / 60.0);       // one frame, in the order below
//
// The frame, in one place (Frame()):
//   1. the platform has written pointer and key events into input();
//   2. press dispatch: the UI hit test first; if no widget is under the pointer, the topmost
//      polygon hit area under it gets its OnPress;
//   3. Start of components that have not started, then Update of every active component;
//   4. routines waiting one frame or a due time resume;
//   5. tweens advance and run their completion actions;
//   6. end-of-frame routines; deferred destruction; one step of a background scene load;
//   7. (the platform) builds the render list and draws it when it changed.
//
// The wake rule: the world rests (IsIdle) only after a frame in which nothing changed, and a
// change keeps it awake until every component that reads it has run. The world sees the changes
// it makes itself: input, a routine step, a tween, an object created, destroyed, activated or
// enabled, a start. A component that changes state of its own that another component reads
// (a flag set in its Update, a counter, a cache) calls NoteStateChange(): that frame counts as
// busy, so the next frame runs every Update again and each reader sees the change, whether it
// updates before or after the writer; a reader that changes something in turn notes it the
// same way. The call is a store to a flag, so a component may make it every time it changes
// something; a world at rest pays nothing for the rule. A change noted between frames (a
// service's callback) keeps the next frame awake too.
//
// Destroy() is deferred to the end of the frame; routines owned by the destroyed objects stop at
// once, and handles to them read as none from the end of the frame on.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/key_focus.h"
#include "engine/routine_scheduler.h"
#include "engine/slot_pool.h"
#include "engine/sorting_layers.h"
#include "engine/tween.h"

namespace eng {

class UiSystem;
class PolygonHitArea;

class BackgroundJob;

// A scene is built by steps on the main thread. A background load first runs `prepare`, when
// given, on a worker thread (reading and decoding files: it must not touch the world), while
// the running scene keeps drawing; then it runs one step per frame, the first in the frame in
// which the preparation is seen done. LoadScene runs both at once.
struct SceneDef {
  std::function<void()> prepare;
  std::vector<std::function<void(World&)>> steps;
};

class SceneLoad {
 public:
  // 0 to 0.9 while loading; it holds at 0.9 until activation is allowed; 1 when done.
  float progress() const;
  bool IsDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class World;
  std::shared_ptr<BackgroundJob> prepare_;  // running or done; none when the scene has none
  bool prepared_ = false;
  int sceneIndex_ = 0;
  size_t stepsDone_ = 0;
  size_t stepCount_ = 0;
  bool done_ = false;
};

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects ---------------------------------------------------------------------------
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  void DontDestroyOnLoad(GameObject& object);
  // The first active object of that name in the loaded scenes.
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& slot : objects_) {
      GameObject* o = slot.object.get();
      if (!o || !IsLive(*o) || o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& slot : objects_) {
      GameObject* o = slot.object.get();
      if (!o || !IsLive(*o) || o->destroyRequested_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (T* t : o->GetComponents<T>()) found.push_back(t);
    }
    return found;
  }
  // Objects in creation order (stored templates included); for systems that walk everything.
  template <class F>
  void ForEachObject(F&& f) const {
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
      // Objects and their components live apart on the heap: while this object runs, ask for
      // what the walk reads a few objects ahead (the object, its component list, the first
      // component), each step once the one before has arrived.
      if (i + 48 < count) __builtin_prefetch(objects_[static_cast<uint32_t>(i + 48)].object.get());
      if (i + 32 < count) {
        if (const GameObject* ahead = objects_[static_cast<uint32_t>(i + 32)].object.get()) {
          __builtin_prefetch(ahead->components_.data());
        }
      }
      if (i + 16 < count) {
        const GameObject* ahead = objects_[static_cast<uint32_t>(i + 16)].object.get();
        if (ahead && !ahead->components_.empty()) __builtin_prefetch(ahead->components_.front().get());
      }
      if (GameObject* o = objects_[static_cast<uint32_t>(i)].object.get()) f(*o);
    }
  }
  size_t ObjectCount() const { return liveObjects_; }

  // The object or component a handle names; null for a stale or empty handle.
  GameObject* ResolveObject(ObjectId id) const {
    const ObjectSlot* slot = objects_.Find(id.index, id.generation);
    return slot ? slot->object.get() : nullptr;
  }
  Component* ResolveComponent(ComponentId id) const {
    const ComponentSlot* slot = components_.Find(id.index, id.generation);
    return slot ? slot->component : nullptr;
  }
  // In a loaded scene (not a template, not staging).
  bool IsLive(const GameObject& object) const {
    const int s = object.scene_;
    if (s == kPersistentScene) return true;
    if (s < 0) return false;
    return static_cast<size_t>(s) < sceneLive_.size() && sceneLive_[static_cast<size_t>(s)];
  }

  // --- templates and resources -------------------------------------------------------------
  // A stored template root: its tree never wakes, updates, draws or is found.
  GameObject& CreateTemplate(std::string name);
  // A copy of `original` (a template or a scene object) with its subtree and components; the
  // copy keeps the original's local placement, now relative to `parent`. References inside the
  // copied tree point at the copies. The root of the copy is named "<name>(Clone)".
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  void RegisterResource(std::string path, GameObject& templateRoot);
  // Called for a path that is not registered; it may build and register the template.
  void SetResourceProvider(std::function<GameObject*(World&, std::string_view path)> provider);
  // The template at `path`, or nullptr when there is none.
  GameObject* LoadResource(std::string_view path);
  // A hint that `path` will be loaded soon: a prefetcher may start reading it in the background.
  // True when the prefetcher knows something at `path` (registered, being read or readable);
  // false without a prefetcher or when there is nothing there.
  using ResourcePrefetcher = std::function<bool(World&, std::string_view path)>;
  void SetResourcePrefetcher(ResourcePrefetcher prefetcher);
  bool PrefetchResource(std::string_view path);
  // Whether LoadResource(path) would find everything it reads at hand now: a host whose content
  // arrives after start answers false while files are still on their way (asking for them),
  // so a caller can wait a frame instead of getting nothing. True without a readiness hook.
  using ResourceReadiness = std::function<bool(World&, std::string_view path)>;
  void SetResourceReadiness(ResourceReadiness readiness);
  bool IsResourceReady(std::string_view path);

  // --- scenes --------------------------------------------------------------------------------
  void RegisterScene(int index, SceneDef scene);
  void LoadScene(int index);  // at once
  // In the background, one step per frame; activation replaces the active scene. When the
  // scene's preparation was started ahead and is done, the first build step is taken in this
  // call, so the progress may read 0.9 at once.
  std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  // Starts the scene's preparation (its file reading) now, on a worker, so the load that comes
  // later finds it running or done instead of starting it then; the scene is still loaded and
  // activated only when asked. Once per call: the next load of the scene takes the job.
  void PrepareSceneAhead(int index);
  // Where there is no worker thread (the web build), runs the preparation PrepareSceneAhead
  // started for `index` now, between frames (while the running scene waits on a timer, say),
  // rather than in the frame that loads the scene. Elsewhere the worker goes on: no wait.
  void RunPreparationAheadHere(int index);
  // Headless runs: a background load's preparation is waited for in the frame after it starts,
  // so a run's frames do not depend on how fast the worker thread reads (off by default).
  void SetWaitForPreparation(bool wait) { waitForPreparation_ = wait; }
  int activeScene() const { return activeScene_; }
  // Application quit: OnApplicationQuit on every live component.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  // --- the frame -----------------------------------------------------------------------------
  void Frame(double deltaSeconds);
  uint64_t frameCount() const { return frame_; }
  double time() const { return time_; }
  float deltaTime() const { return deltaTime_; }
  // True when a next frame would change nothing, unless an event comes or game time reaches a
  // timed routine's wait: the last frame moved nothing (no input, no routine step, no tween, no
  // object created, destroyed, activated or enabled, no change noted by NoteStateChange) and
  // nothing waits for the next frame. A
  // platform may then sleep until an event or SecondsUntilDue(). Components that cannot start
  // yet (disabled, inactive) do not keep the world awake.
  bool IsIdle() const;
  // Game seconds until the earliest timed routine wait ends or a WakeAt of the last frame falls
  // due (0 when one is due now); infinity when nothing waits on time.
  double SecondsUntilDue() const;
  // True while a live, enabled component on an active object has not run Start yet: what it
  // draws is not set up until the next frame's starts (a scene just activated, a level built).
  bool HasUnstartedComponents() const { return HasStartablePending(); }
  // Which objects and components are live, active or enabled, or where they stand in the tree,
  // changed: the updaters list is rebuilt and the next frame is busy. A component whose own
  // state changed calls NoteStateChange instead.
  void NoteStructureChange() {
    ++changes_;
    ++structure_;
  }
  // Goes up with every change of which objects and components are live, active or enabled, and
  // where they are in the tree: a cache of a walk over them is good while it stays the same.
  uint64_t structureVersion() const { return structure_; }
  // The wake rule's call (above): state that another component reads changed in this frame
  // (or since the last frame), so the next frame runs every Update before the world may rest.
  void NoteStateChange() { busyThisFrame_ = true; }
  // A component whose own animation runs without routines or tweens (particles) keeps the
  // frame loop awake for this frame.
  void MarkBusy() { busyThisFrame_ = true; }
  // A change that only the screen shows (a meter's bars moved) and no other component reads:
  // this frame is drawn, but the world may rest after it without running another frame.
  void RequestDraw() { drawRequested_ = true; }
  // Whether RequestDraw was called since the last take; clears the request.
  bool TakeDrawRequest() { return std::exchange(drawRequested_, false); }
  // A component with a timer of its own (a service's answer due at a game time) asks, each
  // frame, for a frame by then: SecondsUntilDue counts it, so a resting loop wakes in time.
  void WakeAt(double gameTime) { wakeAt_ = std::min(wakeAt_, gameTime); }

  Input& input() { return input_; }
  const Input& input() const { return input_; }
  Camera& camera() { return camera_; }
  const Camera& camera() const { return camera_; }
  RoutineScheduler& routines() { return routines_; }
  Tweener& tweens() { return tweens_; }
  SortingLayers& sortingLayers() { return sortingLayers_; }
  const SortingLayers& sortingLayers() const { return sortingLayers_; }
  // The keys' and controller's focus (key_focus.h).
  KeyFocus& keyFocus() { return keyFocus_; }
  const KeyFocus& keyFocus() const { return keyFocus_; }
  // The topmost polygon hit area under a screen point (widgets aside), as a press picks it.
  PolygonHitArea* HitAreaAt(glm::vec2 screen) const;
  UiSystem& ui() { return *ui_; }
  const UiSystem& ui() const { return *ui_; }

  // Calls a component's press hook (for the UI system, which does not own the hook).
  void DeliverPress(Component& component) { component.OnPress(); }

  // The world most recently constructed and still alive: for the game's static look-ups.
  static World* Current();

 private:
  friend class GameObject;
  friend class Component;
  friend class RefBase;
  struct ObjectSlot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };
  struct ComponentSlot {
    Component* component = nullptr;
    uint32_t generation = 1;
  };

  GameObject& NewObject(std::string name, GameObject* parent, int scene);
  void RegisterComponent(Component& component);
  void ComponentAttached(Component& component);
  void ActivateTree(GameObject& object);    // awake/enable what became active
  void DeactivateTree(GameObject& object);  // disable what stopped being active
  void WakeIfActive(Component& component);
  void DisableIfEnabled(Component& component);
  void DestroyNow(GameObject& object);
  void FlushDestroyed();
  void DispatchPress();
  void RunStartsAndUpdates();
  void RebuildUpdaters();
  void UpdateFrom(size_t begin, size_t end);
  // The component at `position` in the update order if it is to be updated this frame: alive,
  // started, enabled, not being destroyed, on an active, live object; else null.
  Component* UpdatableAt(size_t position) const;
  // Who updates, where, or whether a component lives changed: the updaters list is rebuilt.
  void Restructured() { ++structure_; }
  bool HasStartablePending() const;
  void StepSceneLoad();
  // Whether the load's preparation is over (taking it as its first step when it just ended).
  bool TakeFinishedPreparation(SceneLoad& load);
  void BuildNextStep(SceneLoad& load);
  std::shared_ptr<BackgroundJob> TakePreparedAhead(int index);
  void ActivateLoadedScene(int index);
  struct CopyMap;
  GameObject& CloneTree(const GameObject& original, GameObject* parent, int scene, CopyMap& copies);
  void PointRefsAtCopies(const CopyMap& copies);

  SlotPool<ObjectSlot> objects_;
  SlotPool<ComponentSlot> components_;
  std::vector<ComponentId> updateOrder_;  // every component in creation order
  // The components that update this frame, in update order, with their place in updateOrder_:
  // valid while structure_ stays where it was when the list was built.
  struct Updater {
    Component* component;
    size_t position;
  };
  std::vector<Updater> updaters_;
  uint64_t updatersBuiltAt_ = ~uint64_t{0};
  uint64_t structure_ = 0;
  std::vector<ComponentId> pendingStart_;
  double wakeAt_ = std::numeric_limits<double>::infinity();  // asked for during the last frame
  std::vector<ObjectId> pendingDestroy_;
  std::vector<ComponentId> pendingComponentDestroy_;
  size_t liveObjects_ = 0;
  uint64_t nextSequence_ = 1;
  int suspendLifecycle_ = 0;  // > 0 while a copy is being built

  std::map<std::string, GameObject*, std::less<>> resources_;
  std::function<GameObject*(World&, std::string_view)> resourceProvider_;
  ResourcePrefetcher resourcePrefetcher_;
  ResourceReadiness resourceReadiness_;

  std::map<int, SceneDef> scenes_;
  std::vector<bool> sceneLive_;
  int activeScene_ = 0;
  int buildScene_ = 0;
  std::shared_ptr<SceneLoad> sceneLoad_;
  std::map<int, std::shared_ptr<BackgroundJob>> preparedAhead_;  // PrepareSceneAhead's jobs
  bool waitForPreparation_ = false;
  bool quitRequested_ = false;

  uint64_t frame_ = 0;
  double time_ = 0.0;
  float deltaTime_ = 0.0f;
  bool lastFrameBusy_ = true;
  uint64_t changes_ = 0;      // tree and component changes, counted by NoteStructureChange
  uint64_t changesSeen_ = 0;  // changes_ at the end of the last frame
  bool busyThisFrame_ = false;
  bool drawRequested_ = false;

  Input input_;
  KeyFocus keyFocus_;
  Camera camera_;
  RoutineScheduler routines_;
  Tweener tweens_;
  SortingLayers sortingLayers_;
  std::unique_ptr<UiSystem> ui_;
};

}  // namespace eng
