// A component that writes every hook it receives into a shared list, for the engine's tests.
//
//   HookTrace trace;
//   Traced& t = object.AddComponent<Traced>();
//   t.Watch(trace, "a");            // hooks appear as "a:awake", "a:enable", ...
//
// Awake runs inside AddComponent, before Watch can be called, so a component that should trace
// its Awake gets its trace at construction: AddComponent<Traced>(&trace, "a").
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

using HookTrace = std::vector<std::string>;

class Traced : public eng::ComponentOf<Traced> {
 public:
  Traced() = default;
  Traced(HookTrace* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}

  void Watch(HookTrace& trace, std::string tag) {
    trace_ = &trace;
    tag_ = std::move(tag);
  }
  int updates = 0;

 protected:
  void Awake() override { Say("awake"); }
  void OnEnable() override { Say("enable"); }
  void Start() override { Say("start"); }
  void Update() override {
    ++updates;
    Say("update");
  }
  void OnDisable() override { Say("disable"); }
  void OnDestroy() override { Say("destroy"); }
  void OnApplicationQuit() override { Say("quit"); }

 private:
  void Say(const char* hook) {
    if (trace_) trace_->push_back(tag_ + ":" + hook);
  }
  HookTrace* trace_ = nullptr;
  std::string tag_;
};
