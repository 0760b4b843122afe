// Component: a behaviour attached to a scene object.
//
//   class Spinner : public eng::ComponentOf<Spinner> {
//    protected:
//     void Update() override { transform().SetEulerZ(transform().EulerZ() + 1.0f); }
//   };
//   Spinner& s = object.AddComponent<Spinner>();
//
// Hooks run at fixed moments (see world.h for the frame order):
//   Awake      once, when the component is added to an active object or its object first becomes
//              active (also on instancing a template);
//   OnEnable   each time the component becomes enabled and active in the hierarchy;
//   Start      once, before the component's first Update;
//   Update     each frame while enabled and active in the hierarchy;
//   OnDisable  each time it stops being enabled and active, and before destruction;
//   OnDestroy  once, when its object (or the component) is destroyed at the end of the frame;
//   OnApplicationQuit  when the application quits;
//   OnPress    when the pointer goes down over the object's polygon hit area.
// Routines started with StartRoutine belong to the component and stop when it or its object is
// destroyed. Components are copied by template instancing; a component with references to other
// objects lists them in VisitRefs so that the copies point into the copied tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace eng {

class GameObject;
class Transform;
class World;

// What a component is to the engine's own walks (the render list, the UI draws, GetComponent of
// an engine type), so that they read a tag instead of asking the run-time type; game components
// are Other. A subclass of a tagged kind keeps its base's tag.
enum class ComponentKind : uint8_t {
  Other,
  SpriteRenderer,
  LineRenderer,
  SpriteMask,
  Graphic,  // Image and Text are Graphics too
  Image,
  Text,
  Button,
  Canvas,
  RectTransform,
  CanvasGroup,
  PolygonHitArea,
};

// The tag of an engine component type (Other for the rest); each tagged type names its own.
template <class T>
struct ComponentKindOf {
  static constexpr ComponentKind value = ComponentKind::Other;
};

// Whether a component of kind `actual` is a `wanted` (its class or a subclass of it).
constexpr bool KindIsA(ComponentKind actual, ComponentKind wanted) {
  return actual == wanted || (wanted == ComponentKind::Graphic &&
                              (actual == ComponentKind::Image || actual == ComponentKind::Text));
}

class Component {
 public:
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  ComponentId id() const { return id_; }
  ComponentKind kind() const { return kind_; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // Runs the routine at once up to its first wait; it then belongs to this component.
  RoutineId StartRoutine(Routine routine, const char* name = nullptr);
  void KillAllRoutines();

  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual void VisitRefs(RefVisitor&) {}

 protected:
  Component() = default;
  // Copies carry the authored fields only; the engine's bookkeeping starts fresh.
  Component(const Component& other) : enabled_(other.enabled_), kind_(other.kind_) {}
  Component& operator=(const Component&) = delete;
  void SetKind(ComponentKind kind) { kind_ = kind; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnPress() {}

 private:
  friend class World;
  friend class GameObject;
  GameObject* owner_ = nullptr;
  ComponentId id_{};
  bool enabled_ = true;
  ComponentKind kind_ = ComponentKind::Other;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledHookCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyRequested_ = false;
};

// Gives a component type its copy for template instancing.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace eng

namespace eng {
template <class T>
void Ref<T>::Bind(Component* component) {
  if (!component) {
    Reset();
    return;
  }
  Rebind(&component->world(), component->id());
}
}  // namespace eng
