// ParticleBurst: a one-shot confetti burst. Play() throws `count` small coloured quads out of
// the object's world position; they fly under gravity, spin, fade over the last quarter of their
// life and vanish when it ends.
//
//   auto& confetti = world.CreateObject("Confetti").AddComponent<eng::ParticleBurst>();
//   confetti.count = 120;
//   confetti.Play();                          // at each win
//   ...
//   eng::AppendParticleDraws(world, list);    // after BuildWorldDraws
//
// Every random choice (direction, speed, lifetime, size, spin, colour) comes from the engine's
// shared stream (random.h), so a run with the same seed throws the same confetti. Particles
// live in world space: moving the object later does not drag the flying ones along. They
// advance in the component's update by the frame's game time.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/component.h"

namespace eng {

class World;
struct RenderList;

class ParticleBurst : public ComponentOf<ParticleBurst> {
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec2 velocity{0.0f};  // world units per second
    float rotation = 0.0f;     // degrees about z
    float spin = 0.0f;         // degrees per second
    glm::vec2 size{0.0f};      // world units
    glm::vec4 color{1.0f};
    float age = 0.0f;  // seconds
    float lifetime = 0.0f;
  };

  int count = 80;                             // particles per Play
  float angleMin = 45.0f, angleMax = 135.0f;  // launch direction, degrees from +x (90 is up)
  float speedMin = 4.0f, speedMax = 9.0f;     // world units per second
  float lifetimeMin = 1.5f, lifetimeMax = 2.5f;
  float sizeMin = 0.08f, sizeMax = 0.16f;     // width in world units; height is half of it
  float spinMin = -540.0f, spinMax = 540.0f;  // degrees per second
  glm::vec2 gravity{0.0f, -9.0f};             // world units per second squared
  std::vector<glm::vec4> colors{{0.95f, 0.33f, 0.36f, 1.0f},
                                {0.99f, 0.78f, 0.25f, 1.0f},
                                {0.30f, 0.75f, 0.55f, 1.0f},
                                {0.33f, 0.56f, 0.95f, 1.0f},
                                {0.72f, 0.45f, 0.90f, 1.0f}};  // each particle takes one; none: white
  std::string sortingLayer = "Overlay";
  int sortingOrder = 0;

  // Adds a burst; particles of an earlier one keep flying.
  void Play();
  void Stop();  // removes every particle at once
  bool IsPlaying() const { return !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  int sortingLayerId() const { return layerId_; }

 protected:
  void Update() override;

 private:
  std::vector<Particle> particles_;
  int layerId_ = 1;
};

// Each live particle of the active bursts as a small sprite quad, merged into the sorted world
// draws of the list (call after BuildWorldDraws).
void AppendParticleDraws(const World& world, RenderList& list);

}  // namespace eng
