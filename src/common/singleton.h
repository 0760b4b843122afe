// Singleton<T>: the base of scene components of which the game wants exactly one, reachable
// from anywhere and kept alive across scene loads.
//
//   class GameServices : public Singleton<GameServices> {
//    public:
//     static constexpr const char* kTypeName = "GameServices";   // used in messages and names
//   };
//   GameServices* services = GameServices::Instance();             // none once quitting
//
// Instance() answers the registered instance; without one it takes the first live T in the
// loaded scenes of the current world, or creates an object "(singleton) <kTypeName>" holding a
// new T. Whatever it answers is kept across scene loads. An instance also registers itself when
// it wakes, replacing an earlier one (neither is destroyed). After the application-quit
// notification Instance() creates nothing and answers none with a warning.
//
// The look-up runs under a per-type lock. The lock is re-entrant because the T created inside
// it wakes at once, and its hooks may ask for Instance() again on the same thread.
//
// A derived class that overrides Awake, OnApplicationQuit or OnDestroy must call this base's.
// The static state belongs to the run, not to a world: the quitting flag is never reset.
#pragma once

#include <mutex>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/world.h"

template <class T>
class Singleton : public eng::ComponentOf<T> {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      eng::LogWarning(std::string("[Singleton] Instance '") + T::kTypeName +
                      "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> hold(lock_);
    eng::World* world = eng::World::Current();
    if (!world) {
      eng::LogError(std::string("[Singleton] no world to look for '") + T::kTypeName + "' in");
      return nullptr;
    }
    T* instance = Registered(*world);
    if (!instance) {
      instance = world->FindObjectOfType<T>();
      if (instance) {
        Register(*instance);
        world->DontDestroyOnLoad(instance->gameObject());
      }
      if (world->FindObjectsOfType<T>().size() > 1) {
        eng::LogError(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopening the "
            "scene might fix it.");
      } else if (!instance && !applicationIsQuitting) {
        eng::GameObject& holder = world->CreateObject("");
        // Kept across loads before the component comes, so that it wakes at once even when
        // this runs while a scene is being built in the background.
        world->DontDestroyOnLoad(holder);
        instance = &holder.AddComponent<T>();  // wakes and registers itself
        Register(*instance);
        holder.SetName(std::string("(singleton) ") + T::kTypeName);
      }
    }
    return instance;
  }

  // The quit hook: from now on Instance() creates nothing.
  void OnApplicationQuit() override { applicationIsQuitting = true; }

 protected:
  // The wake hook: registers the T on this object (this component) and keeps it across loads.
  void Awake() override {
    T* own = this->gameObject().template GetComponent<T>();
    if (!own) return;
    Register(*own);
    this->world().DontDestroyOnLoad(this->gameObject());
  }

  // A destroyed instance reads as none, so the next Instance() looks again. Clearing it here
  // also covers a world that is torn down, which a handle alone could not tell apart from a new
  // world built at the same address.
  void OnDestroy() override {
    if (instance_.get() == this) instance_.Reset();
  }

  static inline bool applicationIsQuitting = false;

 private:
  static void Register(T& instance) { instance_ = eng::Ref<eng::Component>(&instance); }
  static T* Registered(const eng::World& world) {
    if (instance_.world() != &world) return nullptr;
    return dynamic_cast<T*>(instance_.get());
  }

  static inline eng::Ref<eng::Component> instance_;
  static inline std::recursive_mutex lock_;
};
