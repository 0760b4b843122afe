// Weak references between scene objects and components.
//
//   eng::Ref<Part> part = somePart;   // from a live component
//   if (Part* p = part.get()) ...      // none once the part's object is destroyed
//   eng::ObjectRef obj = gameObject;   // the same for scene objects
//
// A reference is a world, a slot and a generation; it never dangles. Template instancing finds
// every reference of a copied component through VisitRefs and points the ones that lead into
// the copied tree at the copies.
#pragma once

#include <cstdint>
#include <type_traits>

namespace eng {

class World;
class GameObject;
class Component;

class RefBase {
 public:
  enum class Kind : uint8_t { Object, Component };

  bool IsNone() const { return generation_ == 0; }
  Kind kind() const { return kind_; }
  uint32_t index() const { return index_; }
  uint32_t generation() const { return generation_; }
  World* world() const { return world_; }
  void Rebind(World* world, uint32_t index, uint32_t generation) {
    world_ = world;
    index_ = index;
    generation_ = generation;
  }
  void Reset() { Rebind(nullptr, 0, 0); }

 protected:
  explicit RefBase(Kind kind) : kind_(kind) {}
  GameObject* ResolveObject() const;
  Component* ResolveComponent() const;

  World* world_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
  Kind kind_;
};

class ObjectRef : public RefBase {
 public:
  ObjectRef() : RefBase(Kind::Object) {}
  ObjectRef(GameObject* object);  // NOLINT: implicit from a live object
  ObjectRef(GameObject& object) : ObjectRef(&object) {}  // NOLINT

  GameObject* get() const { return ResolveObject(); }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_ && a.world_ == b.world_;
  }
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() : RefBase(Kind::Component) {}
  Ref(T* component) : RefBase(Kind::Component) { Bind(component); }  // NOLINT
  Ref(T& component) : Ref(&component) {}                              // NOLINT
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : RefBase(Kind::Component) {  // NOLINT: up-cast
    Rebind(other.world(), other.index(), other.generation());
  }

  T* get() const { return static_cast<T*>(ResolveComponent()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_ && a.world_ == b.world_;
  }

 private:
  void Bind(Component* component);
};

class RefVisitor {
 public:
  virtual ~RefVisitor() = default;
  virtual void Visit(RefBase& ref) = 0;
};

}  // namespace eng
