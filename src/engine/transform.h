// Transform: local position, rotation (quaternion) and scale relative to the parent object, with
// world getters and setters. The world is 3D and the camera looks along +z, so a part that turns
// about a line in the paper's plane foreshortens as a real sheet would.
//
// The world matrix is kept: it is recomputed only after this transform or an ancestor changed
// (a change marks the subtree; a marked transform's whole subtree is marked, so marking stops at
// the first transform already marked), so a screen where little moves reads its matrices for
// the price of a load.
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
  void SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(glm::quat q) {
    localRotation_ = q;
    Changed();
  }
  void SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Changed();
  }

  glm::mat4 LocalMatrix() const;
  const glm::mat4& WorldMatrix() const {
    if (worldStale_) Recompute();
    return world_;
  }
  glm::vec3 position() const;    // world
  glm::quat rotation() const;    // world
  glm::vec3 lossyScale() const;  // world, ignoring skew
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
  void Changed() {
    if (!worldStale_) MarkSubtree();
  }
  void MarkSubtree();
  void Recompute() const;

  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable bool worldStale_ = true;
  mutable glm::mat4 world_{1.0f};
};

}  // namespace eng
