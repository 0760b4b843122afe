/*
 * Derives world placement from local values through the parent chain, and turns world-space writes
 * back into local ones. The world matrix is a cache: setters mark it stale through Changed, and
 * the next WorldMatrix call rebuilds it, the parent's first. World rotation and scale are composed
 * up the chain on each call instead of being read from that matrix.
 */
#include "engine/transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"

namespace eng {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

void Transform::Recompute() const {
  const Transform* p = parent();
  world_ = p ? p->WorldMatrix() * LocalMatrix() : LocalMatrix();
  worldStale_ = false;
}

// Stopping at a child already stale is enough because Recompute refreshes the parent before it
// clears its own flag.
void Transform::MarkSubtree() {
  worldStale_ = true;
  for (GameObject* child : owner_->children()) child->transform().Changed();
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? glm::vec3(p->WorldMatrix() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? glm::vec3(glm::inverse(p->WorldMatrix()) * glm::vec4(world, 1.0f)) : world;
  Changed();
}

void Transform::SetRotation(glm::quat world) {
  const Transform* p = parent();
  // Solves parent * local = world for local; normalising removes the rounding error of the
  // product.
  localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * world) : world;
  Changed();
}

// Measures where the rotated x axis points in the xy plane.
float Transform::EulerZ() const {
  const glm::vec3 x = rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const float degrees = glm::degrees(std::atan2(x.y, x.x));
  return degrees <= -180.0f ? 180.0f : degrees;  // a half turn reads as +180, never -180
}

void Transform::SetEulerZ(float degrees) {
  SetRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  if (glm::dot(axis, axis) == 0.0f) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  const glm::vec3 p = position();
  SetPosition(point + q * (p - point));
  // `q` stands on the left so that it turns about the world axis, not the object's own.
  SetRotation(glm::normalize(q * rotation()));
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
  return glm::vec3(WorldMatrix() * glm::vec4(local, 1.0f));
}

}  // namespace eng
