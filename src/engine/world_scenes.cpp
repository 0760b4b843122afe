// The world's scenes: registration, loading at once or in the background (a preparation on a
// worker thread, then one step per frame), activation, and the application quit.
#include "engine/background_job.h"
#include "engine/log.h"
#include "engine/world.h"

namespace eng {

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  // Exactly 0.9 once every step is done: 0.9f * n / n need not round back to 0.9f.
  if (stepsDone_ >= stepCount_) return 0.9f;
  return 0.9f * static_cast<float>(stepsDone_) / static_cast<float>(stepCount_);
}

void World::RegisterScene(int index, SceneDef scene) {
  if (index < 0) return;
  Restructured();
  scenes_[index] = std::move(scene);
  if (sceneLive_.size() <= static_cast<size_t>(index))
    sceneLive_.resize(static_cast<size_t>(index) + 1, false);
  if (index != activeScene_) sceneLive_[static_cast<size_t>(index)] = false;
}

void World::PrepareSceneAhead(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end() || !it->second.prepare || preparedAhead_.count(index)) return;
  preparedAhead_[index] = std::make_shared<BackgroundJob>(it->second.prepare);
}

void World::RunPreparationAheadHere(int index) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  auto it = preparedAhead_.find(index);
  if (it != preparedAhead_.end()) it->second->done();  // without threads, done() runs the work
#else
  (void)index;
#endif
}

std::shared_ptr<BackgroundJob> World::TakePreparedAhead(int index) {
  auto it = preparedAhead_.find(index);
  if (it == preparedAhead_.end()) return nullptr;
  std::shared_ptr<BackgroundJob> job = std::move(it->second);
  preparedAhead_.erase(it);
  return job;
}

void World::LoadScene(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) {
    LogError("no scene with index " + std::to_string(index));
    return;
  }
  if (sceneLive_.size() <= static_cast<size_t>(index))
    sceneLive_.resize(static_cast<size_t>(index) + 1, false);
  if (index != activeScene_) sceneLive_[static_cast<size_t>(index)] = false;
  if (std::shared_ptr<BackgroundJob> ahead = TakePreparedAhead(index)) {
    ahead->Wait();
  } else if (it->second.prepare) {
    it->second.prepare();
  }
  Restructured();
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
  bool readAhead = false;
  if (std::shared_ptr<BackgroundJob> ahead = TakePreparedAhead(index)) {
    load->prepare_ = std::move(ahead);
    ++load->stepCount_;
    readAhead = true;
  } else if (it->second.prepare) {
    load->prepare_ = std::make_shared<BackgroundJob>(it->second.prepare);
    ++load->stepCount_;  // the preparation counts as the first step of the progress
  } else {
    load->prepared_ = true;
  }
  Restructured();
  sceneLoad_ = load;
  // Files read ahead put the load where the reading ends: it takes its first build step now,
  // as it would at the end of the frame the reading ended in. A caller that reads the progress
  // right away (the splash) may then allow a one-step scene to activate at the end of this
  // frame rather than the next.
  if (readAhead && TakeFinishedPreparation(*load)) BuildNextStep(*load);
  return load;
}

bool World::TakeFinishedPreparation(SceneLoad& load) {
  if (load.prepared_) return true;
  if (waitForPreparation_) load.prepare_->Wait();
  if (!load.prepare_->done()) return false;
  load.prepare_.reset();
  load.prepared_ = true;
  ++load.stepsDone_;
  return true;
}

void World::BuildNextStep(SceneLoad& load) {
  if (load.stepsDone_ >= load.stepCount_) return;
  const SceneDef& scene = scenes_.at(load.sceneIndex_);
  const int saved = buildScene_;
  buildScene_ = load.sceneIndex_;
  const size_t step = scene.prepare ? load.stepsDone_ - 1 : load.stepsDone_;
  scene.steps[step](*this);
  buildScene_ = saved;
  ++load.stepsDone_;
}

void World::StepSceneLoad() {
  if (!sceneLoad_) return;
  SceneLoad& load = *sceneLoad_;
  // The worker reads and decodes; the running scene goes on drawing until it is done. The
  // first build step follows in the same frame: the reading cost this frame nothing.
  if (!TakeFinishedPreparation(load)) return;
  if (load.stepsDone_ < load.stepCount_) {
    // Low priority: one step per frame, so the running scene keeps its frame rate.
    BuildNextStep(load);
    return;
  }
  if (!load.allowSceneActivation) return;
  std::shared_ptr<SceneLoad> keep = sceneLoad_;
  sceneLoad_.reset();
  ActivateLoadedScene(load.sceneIndex_);
  load.done_ = true;
}

void World::ActivateLoadedScene(int index) {
  Restructured();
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
    GameObject* o = ResolveObject(id);
    if (o && o->activeSelf_ && IsLive(*o)) ActivateTree(*o);
  }
}

void World::Quit() {
  quitRequested_ = true;
  for (size_t i = 0; i < updateOrder_.size(); ++i) {
    const ComponentId id = updateOrder_[i];
    Component* c = ResolveComponent(id);
    if (c && c->awoken_ && IsLive(*c->owner_)) c->OnApplicationQuit();
  }
}

}  // namespace eng
