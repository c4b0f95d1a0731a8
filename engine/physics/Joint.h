#pragma once
// A joint that locks all six motions: the object's body keeps the pose relative to
// `connectedBody` (or to the world, without one) that it had when the joint was made. The two
// bodies of a joint do not collide with each other.

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

class btTypedConstraint;

namespace engine {

class PhysicsWorld;

class FixedJoint final : public Component {
 public:
  ~FixedJoint() override;
  Rigidbody* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody* body);          // Re-anchors at the current poses

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  Ref<Rigidbody> connected_;
  PhysicsWorld* physics_ = nullptr;
  btTypedConstraint* constraint_ = nullptr;
  Rigidbody* builtA_ = nullptr;
  Rigidbody* builtB_ = nullptr;
  unsigned versionA_ = 0, versionB_ = 0;
  // Pose of the body relative to the connected one (or to the world), taken at anchoring.
  Vec3 relPosition_{0.0f};
  Quat relRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool anchored_ = false;
};

}  // namespace engine
