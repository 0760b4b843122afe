/*
 * Copies the live controller's parts and groups into a model of plain indices, asks
 * fold_rules::NextHint about it with the fold history turned into the same indices, and shows the
 * answer as a glow hung on the part. _modelOf ties the model to one controller, so the indices
 * hold for that level alone. Update reads the model and takes the glow away when the paper
 * changes; otherwise the Pulse routine destroys it after its last pulse.
 */
#include "level/hint_control.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/game_object.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "fold/fold_group.h"
#include "fold/game_controller.h"
#include "fold/part.h"
#include "level/game_manager.h"

namespace {
// Alpha starts at 0 because Pulse alone raises it.
constexpr glm::vec4 kGlowColor{1.0f, 0.86f, 0.35f, 0.0f};

template <class T>
int IndexOf(const std::vector<eng::Ref<T>>& list, const T* item) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == item) return static_cast<int>(i);
  }
  return -1;
}

// Indices of `refs` in `list`; false when one is missing or not in the list.
template <class T>
bool Indices(const std::vector<eng::Ref<T>>& list, const std::vector<eng::Ref<T>>& refs,
             std::vector<int>& out) {
  out.clear();
  for (const auto& ref : refs) {
    const int i = IndexOf(list, ref.get());
    // `out` may be left part filled here; ReadLevel then returns with the model not ready.
    if (i < 0) return false;
    out.push_back(i);
  }
  return true;
}
}  // namespace

void HintControl::VisitRefs(eng::RefVisitor& visitor) {
  visitor.Visit(gameManager);
  visitor.Visit(_modelOf);
  for (auto& part : _parts) visitor.Visit(part);
  visitor.Visit(_glow);
  visitor.Visit(_pulsing);
}

void HintControl::ReadLevel(GameController& controller) {
  // Claimed before the reading can fail, so a level with a missing ref is tried once and not again
  // each frame; _modelReady stays false and no hint is given for it.
  _modelOf = controller;
  _modelReady = false;
  _level = {};
  _parts.clear();
  for (const auto& ref : controller.partList) {
    const Part* part = ref.get();
    if (!part) return;
    // Pushed in partList order, so _parts, startOrders and the part indices from Indices agree.
    _parts.push_back(ref);
    _level.startOrders.push_back(part->GetSortingOrder());
  }
  for (const auto& ref : controller.foldGroups) {
    const FoldGroup* group = ref.get();
    if (!group) return;
    fold_rules::GroupDef def;
    if (!Indices(controller.partList, group->foldParts, def.parts) ||
        !Indices(controller.foldGroups, group->prevFoldGroups, def.prev) ||
        !Indices(controller.foldGroups, group->nextFoldGroups, def.next) ||
        !Indices(controller.partList, group->overlapParts, def.overlap)) {
      return;
    }
    _level.groups.push_back(std::move(def));
  }
  if (!Indices(controller.partList, controller.winCondition, _level.winCondition)) return;
  _modelReady = true;
}

void HintControl::Update() {
  GameManager* manager = gameManager.get();
  GameController* controller = manager ? manager->Controller() : nullptr;
  if (!controller) return;
  // A level unfolded and at rest lies at its starting orders: the moment to read its model.
  if (!(_modelOf.get() == controller) && controller->HistorySize() == 0 && controller->IsCoroutineAllow()) {
    ReadLevel(*controller);
  }
  if (_glow && (!controller->IsCoroutineAllow() || controller->HistorySize() != _historyAtHint ||
                !(_modelOf.get() == controller))) {
    StopPulse();
  }
}

fold_rules::Hint HintControl::CurrentHint() {
  GameManager* manager = gameManager.get();
  GameController* controller = manager ? manager->Controller() : nullptr;
  if (!controller || manager->IsEnding() || !controller->IsCoroutineAllow()) return {};
  if (!(_modelOf.get() == controller)) {
    // Reached when a hint is asked for before Update has read this level; once folds are made the
    // sorting orders may no longer be the starting ones, so there is no hint.
    if (controller->HistorySize() != 0) return {};
    ReadLevel(*controller);
  }
  if (!_modelReady) return {};
  std::vector<int> history;
  for (const auto& ref : controller->GetHistory()) {
    const int g = IndexOf(controller->foldGroups, ref.get());
    if (g < 0) return {};
    history.push_back(g);
  }
  return fold_rules::NextHint(_level, history);
}

Part* HintControl::PulsingPart() const {
  // Pulse ends without clearing _pulsing, so the glow decides whether a part counts as pulsing.
  return _glow ? _pulsing.get() : nullptr;
}

void HintControl::ShowHint() {
  const fold_rules::Hint hint = CurrentHint();
  // The old glow goes even when no new hint follows; a second press starts the pulses afresh.
  StopPulse();
  if (hint.kind == fold_rules::Hint::Kind::None) return;
  Part* part = _parts[static_cast<size_t>(hint.part)].get();
  const eng::SpriteRenderer* face = part ? part->renderer() : nullptr;
  if (!face || !face->sprite) return;
  // The glow: the part's outline in plain colour, over the paper, following the part.
  auto outline = std::make_shared<eng::Sprite>(*face->sprite);
  // The sprite was copied above, so blanking it leaves the part's own face as it is.
  outline->texture.clear();
  outline->edges.clear();  // a glow of one colour: the paper's edge lines would only thicken it
  eng::GameObject& glow = world().CreateObject(GLOW_OBJECT_NAME, &part->gameObject());
  auto& renderer = glow.AddComponent<eng::SpriteRenderer>();
  renderer.sprite = std::move(outline);
  renderer.color = kGlowColor;
  renderer.SetSortingLayer("Overlay");
  _glow = glow;
  _pulsing = part;
  // Manager and controller are present here: CurrentHint gives None without them.
  _historyAtHint = gameManager->Controller()->HistorySize();
  _pulse = StartRoutine(Pulse(_glow), "HintControl::Pulse");
}

void HintControl::StopPulse() {
  if (!_pulse.IsNone()) world().routines().Kill(_pulse);
  _pulse = {};
  if (eng::GameObject* glow = _glow.get()) world().Destroy(*glow);
  _glow = eng::ObjectRef();
  _pulsing = nullptr;
}

eng::Routine HintControl::Pulse(eng::ObjectRef glow) {
  const float total = PULSE_SECONDS * PULSES;
  for (float t = 0.0f; t < total; t += world().deltaTime()) {
    // Looked up again after each wait, since the glow may be destroyed between frames.
    eng::GameObject* object = glow.get();
    if (!object) co_return;
    if (auto* renderer = object->GetComponent<eng::SpriteRenderer>()) {
      const float phase = 6.2831853f * t / PULSE_SECONDS;
      // A raised cosine: alpha is 0 at t = 0, 0.55 at 0.4 s and 0 again at 0.8 s, so the pulses
      // join without a jump and end at 2.4 s.
      renderer->color.a = PULSE_ALPHA * (0.5f - 0.5f * std::cos(phase));
    }
    co_await eng::NextFrame{};
  }
  if (eng::GameObject* object = glow.get()) world().Destroy(*object);
  _pulse = {};
}
