// Transform: local position, rotation (quaternion) and scale relative to the parent object, with
// world getters and setters. The world is 3D and the camera looks along +z, so a part that turns
// about a line in the paper's plane foreshortens as a real sheet would.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
  void SetLocalRotation(glm::quat q) { localRotation_ = q; }
  void SetLocalScale(glm::vec3 s) { localScale_ = s; }

  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 position() const;     // world
  glm::quat rotation() const;     // world
  glm::vec3 lossyScale() const;   // world, ignoring skew
  void SetPosition(glm::vec3 world);
  void SetRotation(glm::quat world);

  // Degrees about world z of the world rotation, in (-180, 180].
  float EulerZ() const;
  void SetEulerZ(float degrees);

  // Rotates position and orientation about the world line through `point` with direction `axis`
  // by `degrees` (right-handed about the axis).
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);

  glm::vec3 TransformPoint(glm::vec3 local) const;

  Transform* parent() const;
  GameObject& gameObject() const { return *owner_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

}  // namespace eng
