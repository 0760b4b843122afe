// Weak references between scene objects and components.
//
//   eng::Ref<Part> part = somePart;   // from a live component
//   if (Part* p = part.get()) ...      // none once the part's object is destroyed
//   eng::ObjectRef obj = gameObject;   // the same for scene objects
//
// A reference is a world and a typed handle (an object's or a component's id); it never
// dangles. Template instancing finds every reference of a copied component through VisitRefs
// and points the ones that lead into the copied tree at the copies (only the world rebinds).
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/handle.h"

namespace eng {

class World;
class GameObject;
class Component;

class RefBase {
 public:
  enum class Kind : uint8_t { Object, Component };

  bool IsNone() const { return kind_ == Kind::Object ? object_.IsNone() : component_.IsNone(); }
  Kind kind() const { return kind_; }
  ObjectId objectId() const { return object_; }           // none for a component reference
  ComponentId componentId() const { return component_; }  // none for an object reference
  World* world() const { return world_; }
  void Reset() {
    world_ = nullptr;
    object_ = {};
    component_ = {};
  }

 protected:
  explicit RefBase(Kind kind) : kind_(kind) {}
  GameObject* ResolveObject() const;
  Component* ResolveComponent() const;
  void Rebind(World* world, ObjectId id) {
    world_ = world;
    object_ = id;
  }
  void Rebind(World* world, ComponentId id) {
    world_ = world;
    component_ = id;
  }
  bool SameAs(const RefBase& other) const {
    return world_ == other.world_ && object_ == other.object_ && component_ == other.component_;
  }

 private:
  friend class World;  // instancing points copied references at the copies
  World* world_ = nullptr;
  ObjectId object_{};
  ComponentId component_{};
  Kind kind_;
};

class ObjectRef : public RefBase {
 public:
  ObjectRef() : RefBase(Kind::Object) {}
  ObjectRef(GameObject* object);                         // NOLINT: implicit from a live object
  ObjectRef(GameObject& object) : ObjectRef(&object) {}  // NOLINT

  GameObject* get() const { return ResolveObject(); }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.SameAs(b); }
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() : RefBase(Kind::Component) {}
  Ref(T* component) : RefBase(Kind::Component) { Bind(component); }  // NOLINT
  Ref(T& component) : Ref(&component) {}                             // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(Kind::Component) {  // NOLINT: up-cast
    Rebind(other.world(), other.componentId());
  }

  T* get() const { return static_cast<T*>(ResolveComponent()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.SameAs(b); }

 private:
  void Bind(Component* component);
};

class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void Visit(RefBase& ref) = 0;
};

}  // namespace eng
