// GameObject: a named node of the scene tree with a transform and components.
//
//   eng::GameObject& paper = world.CreateObject("Paper");
//   eng::GameObject& flap = world.CreateObject("Flap", &paper);
//   flap.AddComponent<eng::SpriteRenderer>();
//   flap.SetActive(false);          // the whole subtree stops updating and drawing
//   world.Destroy(paper);           // at the end of the frame, with its children
//
// Objects are created and destroyed only through the World, which owns them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/transform.h"

namespace eng {

class World;

// Scenes an object can belong to besides the loaded scene indices 0, 1, ...
constexpr int kPersistentScene = -1;  // survives scene loads
constexpr int kTemplateScene = -2;    // stored templates: never awake, never found, never drawn

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  int scene() const { return scene_; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  // Keeps the world placement when worldPositionStays, else the local values.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  GameObject* FindChild(std::string_view name) const;  // direct children only

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyRequested_) continue;
      if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
      if (T* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) found.push_back(t);
    }
    return found;
  }
  // This object first, then its subtree depth-first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  GameObject(World* world, std::string name);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();

  World* world_;
  std::string name_;
  ObjectId id_{};
  int scene_ = 0;
  uint64_t sequence_ = 0;  // creation order, the tie-breaker of draw and hit order
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
