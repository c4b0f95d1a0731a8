#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

FixedJoint::~FixedJoint() = default;

void FixedJoint::OnEnable() {
  anchored_ = false;
  world().GetOrCreateSystem<PhysicsWorld>().AddJoint(this);
}

void FixedJoint::OnDisable() {
  if (physics_) physics_->RemoveJoint(this);
}

void FixedJoint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  anchored_ = false;
  // The next flush rebuilds the joint for the new body.
  if (physics_) physics_->JointChanged();
}

}  // namespace engine
