/*
 * Simulates bursts on the CPU and turns them into sorted sprite draws. Play appends to particles_,
 * Update moves and ages the particles and drops the expired, and AppendParticleDraws only reads
 * what is left, so drawing does not advance the simulation. The list handed to it must already be
 * in draw order, because the new draws are merged in, not sorted together with the rest.
 */
#include "engine/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render_list.h"
#include "engine/sprite.h"
#include "engine/world.h"

namespace eng {
namespace {
// Fraction of a particle's life over which it fades out at the end.
constexpr float kFadeFraction = 0.25f;

const SpritePtr& UnitQuad() {
  static const SpritePtr quad = MakeRectSprite("", {1.0f, 1.0f}, "particle");
  return quad;
}
}  // namespace

void ParticleBurst::Play() {
  if (count < 0) {
    LogError("particle burst on '" + gameObject().name() + "': count " + std::to_string(count) +
             " is negative; nothing emitted");
    return;
  }
  // Looked up here, so a change to sortingLayer takes effect at the next Play, and then also for
  // particles still flying; sortingOrder is read at each draw.
  layerId_ = world().sortingLayers().IdOf(sortingLayer);
  const glm::vec3 origin = transform().position();
  particles_.reserve(particles_.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    // The order of these random calls is part of the result: swapping two gives different confetti
    // for the same seed.
    const float angle = glm::radians(RandomRange(angleMin, angleMax));
    const float speed = RandomRange(speedMin, speedMax);
    p.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speed;
    p.lifetime = RandomRange(lifetimeMin, lifetimeMax);
    const float width = RandomRange(sizeMin, sizeMax);
    p.size = {width, width * 0.5f};
    p.rotation = RandomRange(0.0f, 360.0f);
    p.spin = RandomRange(spinMin, spinMax);
    if (!colors.empty())
      p.color = colors[static_cast<size_t>(RandomRangeInt(0, static_cast<int>(colors.size())))];
    particles_.push_back(p);
  }
}

void ParticleBurst::Stop() {
  particles_.clear();
}

void ParticleBurst::Update() {
  if (particles_.empty()) return;
  world().MarkBusy();
  const float dt = world().deltaTime();
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position: at dt 0.1 and gravity -9, an upward speed of 5 becomes 4.1
    // and the particle rises 0.41.
    p.velocity += gravity * dt;
    p.position += glm::vec3(p.velocity * dt, 0.0f);
    p.rotation += p.spin * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return !(p.age < p.lifetime); }),
                   particles_.end());
}

void AppendParticleDraws(const World& world, RenderList& list) {
  const size_t before = list.world.size();
  for (const ParticleBurst* burst : world.FindObjectsOfType<ParticleBurst>()) {
    if (!burst->enabled()) continue;
    for (const ParticleBurst::Particle& p : burst->particles()) {
      const float left = p.lifetime > 0.0f ? 1.0f - p.age / p.lifetime : 0.0f;
      // With a lifetime of 2, alpha is full until age 1.5; at 1.8, left is 0.1 and fade is 0.1 /
      // 0.25 = 0.4.
      const float fade = std::clamp(left / kFadeFraction, 0.0f, 1.0f);
      WorldDraw d;
      d.kind = WorldDraw::Kind::Sprite;
      // Applied to the quad from the inside out: scale, turn, then move. Scaling after the turn
      // would skew it.
      d.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p.position), glm::radians(p.rotation),
                                       glm::vec3(0.0f, 0.0f, 1.0f)),
                           glm::vec3(p.size, 1.0f));
      d.sprite = UnitQuad();
      d.color = {p.color.r, p.color.g, p.color.b, p.color.a * fade};
      d.sort = {burst->sortingLayerId(), burst->sortingOrder};
      d.sequence = list.world.size();
      list.world.push_back(std::move(d));
    }
  }
  if (list.world.size() == before) return;
  // Both parts are sorted by (sorting, sequence); merging keeps the whole list so.
  const auto byDrawOrder = [](const WorldDraw& a, const WorldDraw& b) {
    if (!(a.sort == b.sort)) return a.sort < b.sort;
    return a.sequence < b.sequence;
  };
  // Taken only after the loop, since push_back may reallocate and invalidate iterators; the index
  // in before stays good.
  const auto middle = list.world.begin() + static_cast<long>(before);
  std::stable_sort(middle, list.world.end(), byDrawOrder);
  std::inplace_merge(list.world.begin(), middle, list.world.end(), byDrawOrder);
}

}  // namespace eng
