/*
 * Gives game code one view of a body whether or not Bullet holds it yet. With a body, motion calls
 * go straight to it; without one, velocities wait in the pending fields and forces are dropped.
 * Getters of computed mass values flush the physics world first, while the setters store a value
 * and ask the world to update mass, frame or the whole body. Drawing leaves the simulation alone
 * and blends the poses from before and after the last step.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {
// Bullet takes a mass of zero to mean a static body, so zero and negative masses are raised to
// this.
constexpr float kMinMass = 1e-7f;   // kg
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
  // Joints on this object find the body at the next flush.
  world().GetOrCreateSystem<PhysicsWorld>().AddBody(this);
}

void Rigidbody::OnDisable() {
  if (physics_) physics_->RemoveBody(this);
}

// Although const, this can change the fields the getters are about to return, because the flush
// builds waiting bodies. Call it before reading them.
void Rigidbody::Sync() const {
  if (physics_) physics_->Flush();
}

// --- Mass ---

void Rigidbody::SetMass(float kg) {
  float m = std::max(kg, kMinMass);
  if (m == mass_) return;
  mass_ = m;
  if (physics_) physics_->ApplyMassProps(this);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
  // Set before the equality test, so that passing the value already computed still pins it against
  // later recomputing.
  centerOfMassSet_ = true;
  if (local == centerOfMass_) return;
  centerOfMass_ = local;
  if (physics_) physics_->ApplyBodyFrame(this);
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  // The old centre stays in the field until the next flush, which the getter forces through Sync.
  if (physics_) physics_->BodyChanged(this);
}

Vec3 Rigidbody::centerOfMass() const {
  Sync();
  return centerOfMass_;
}

Quat Rigidbody::inertiaTensorRotation() const {
  Sync();
  return inertiaRotation_;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  Sync();
  if (body_) return FromBt(body_->getCenterOfMassPosition());
  return transform().TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::inertiaTensor() const {
  Sync();
  // The computed tensor follows the mass: 0.4 per kg at 10 kg gives 4. A set tensor is returned as
  // given.
  return inertiaSet_ ? inertia_ : unitInertia_ * mass_;
}

void Rigidbody::SetInertiaTensor(const Vec3& diagonal) {
  inertiaSet_ = true;
  // Bullet reads a zero component as no rotation about that axis, hence the small floor.
  inertia_ = glm::max(diagonal, Vec3(1e-9f));
  if (physics_) physics_->ApplyMassProps(this);
}

void Rigidbody::SetInertiaTensorRotation(const Quat& q) {
  inertiaRotationSet_ = true;
  inertiaRotation_ = glm::normalize(q);
  if (physics_) physics_->ApplyBodyFrame(this);
}

void Rigidbody::ResetInertiaTensor() {
  inertiaSet_ = false;
  inertiaRotationSet_ = false;
  if (physics_) physics_->BodyChanged(this);
}

// --- Motion ---

Vec3 Rigidbody::velocity() const { return body_ ? FromBt(body_->getLinearVelocity()) : pendingVelocity_; }

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  if (isKinematic_) return;
  body_->setLinearVelocity(ToBt(v));
  // Bullet does not move a sleeping body, so a new speed must wake it; setting zero lets it sleep
  // on.
  if (v != Vec3(0.0f)) body_->activate();
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!body_) {
    pendingAngularVelocity_ = w;
    return;
  }
  if (isKinematic_) return;
  body_->setAngularVelocity(ToBt(w));
  if (w != Vec3(0.0f)) body_->activate();
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  if (!body_) return pendingVelocity_ + glm::cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
  // Despite its name, the Bullet call takes an offset from the centre of mass in world axes.
  return FromBt(body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

Vec3 Rigidbody::GetRelativePointVelocity(const Vec3& localPoint) const {
  return GetPointVelocity(transform().TransformPoint(localPoint));
}

Vec3 Rigidbody::position() const {
  // Bullet's pose sits at the centre of mass. With the centre at (0, 1, 0), no rotation and
  // Bullet's pose at (5, 3, 0), the object is at (5, 2, 0).
  if (!body_ || !holder_) return transform().position();
  // The origin of the body's pose times the inverse frame, without the rotation part.
  return FromBt(body_->getWorldTransform()(holder_->frameInverse.getOrigin()));
}

Quat Rigidbody::rotation() const {
  if (!body_ || !holder_) return transform().rotation();
  return FromBt((body_->getWorldTransform() * holder_->frameInverse).getRotation());
}

// --- Drawing ---

float Rigidbody::StepFraction() const {
  float dt = Time::fixedDeltaTime();
  // Written as a negation so that NaN also ends here, drawing the pose after the step.
  if (!(dt > 0.0f)) return 1.0f;
  // With steps of 0.02 s, a frame at 1.03 s after a step at 1.02 s gives 0.5.
  float k = static_cast<float>((Time::time() - Time::fixedTime()) / dt);
  return std::isfinite(k) ? std::clamp(k, 0.0f, 1.0f) : 1.0f;
}

// Drawn as stepped: no interpolation, no step yet, or a pose game code set after the step.
static bool DrawnAsStepped(const Transform& t, bool interpolate, bool stepped, const Vec3& p, const Quat& q) {
  return !interpolate || !stepped || t.position() != p || t.rotation() != q;
}

Vec3 Rigidbody::drawPosition() const {
  const Transform& t = transform();
  if (DrawnAsStepped(t, interpolation_ == RigidbodyInterpolation::Interpolate, stepped_, writtenPosition_,
                     writtenRotation_)) {
    return t.position();
  }
  return glm::mix(stepStartPosition_, writtenPosition_, StepFraction());
}

Quat Rigidbody::drawRotation() const {
  const Transform& t = transform();
  if (DrawnAsStepped(t, interpolation_ == RigidbodyInterpolation::Interpolate, stepped_, writtenPosition_,
                     writtenRotation_)) {
    return t.rotation();
  }
  return glm::slerp(stepStartRotation_, writtenRotation_, StepFraction());
}

Mat4 Rigidbody::drawCorrection() const {
  if (interpolation_ != RigidbodyInterpolation::Interpolate) return Mat4(1.0f);
  const Transform& t = transform();
  Mat4 stepped = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  Mat4 drawn = glm::translate(Mat4(1.0f), drawPosition()) * glm::mat4_cast(drawRotation());
  // The inverse cancels the step's pose and the drawn one replaces it. Stepped at x = 2 and drawn
  // at x = 1.75, unrotated, this is a shift of -0.25. Scale is in neither matrix, so the world
  // matrices keep theirs.
  return drawn * glm::inverse(stepped);
}

void Rigidbody::SetPosition(const Vec3& p) {
  transform().SetPosition(p);
  // Teleport takes a whole pose, so the rotation goes along unchanged.
  if (physics_ && holder_ && !holder_->kinematic) physics_->Teleport(this, transform().position(), transform().rotation());
}

void Rigidbody::SetRotation(const Quat& q) {
  transform().SetRotation(q);
  if (physics_ && holder_ && !holder_->kinematic) physics_->Teleport(this, transform().position(), transform().rotation());
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (!isKinematic_) {
    SetPosition(p);
    return;
  }
  // Only noted here for the next step; a second call before it replaces the target. Rotation has
  // its own flag, so either can be given alone.
  hasMoveTarget_ = true;
  moveTarget_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  if (!isKinematic_) {
    SetRotation(q);
    return;
  }
  hasRotateTarget_ = true;
  rotateTarget_ = glm::normalize(q);
}

// --- Forces ---

void Rigidbody::ApplyForce(const Vec3& force, const Vec3* worldPoint, ForceMode mode) {
  if (!body_ || !holder_ || holder_->kinematic) return;
  btVector3 f = ToBt(force);
  // Cancels Bullet's division by mass: 2 m/s^2 on 5 kg is applied as 10 N.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
  bool impulse = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  if (worldPoint) {
    btVector3 rel = ToBt(*worldPoint) - body_->getCenterOfMassPosition();
    if (impulse) body_->applyImpulse(f, rel);
    else body_->applyForce(f, rel);
  } else {
    if (impulse) body_->applyCentralImpulse(f);
    else body_->applyCentralForce(f);
  }
  body_->activate();
}

void Rigidbody::ApplyTorque(const Vec3& torque, ForceMode mode) {
  if (!body_ || !holder_ || holder_->kinematic) return;
  btVector3 t = ToBt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // An angular acceleration (or velocity change): times the world inertia tensor.
    btMatrix3x3 r = body_->getWorldTransform().getBasis();
    btVector3 i = ToBt(inertiaTensor());
    // Turns the torque into the principal axes, scales each by its inertia and turns it back. With
    // inertia (1, 2, 3) and the body turned 90 degrees about z, a request of (1, 0, 0) lies along
    // the body's y axis and becomes (2, 0, 0).
    t = r * (i * (r.transpose() * t));
  }
  if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) body_->applyTorqueImpulse(t);
  else body_->applyTorque(t);
  body_->activate();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) { ApplyForce(force, nullptr, mode); }
// Uses the object's rotation, not Bullet's basis, which is also turned by the principal axes.
void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { ApplyForce(rotation() * force, nullptr, mode); }
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) { ApplyTorque(torque, mode); }
void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { ApplyTorque(rotation() * torque, mode); }
void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  ApplyForce(force, &worldPoint, mode);
}

// --- Settings ---

void Rigidbody::SetDrag(float drag) { drag_ = std::max(drag, 0.0f); }
void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(drag, 0.0f); }

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (physics_) physics_->ApplyGravityFlag(this);
}

void Rigidbody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Cleared here and on the body, so no old speed is left in either place.
  pendingVelocity_ = Vec3(0.0f);
  pendingAngularVelocity_ = Vec3(0.0f);
  hasMoveTarget_ = hasRotateTarget_ = false;
  if (body_) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
  }
  if (physics_) {
    physics_->BodyChanged(this);
    // Rebuilt at once because SetPosition and the force calls test the holder's kinematic flag,
    // which is fixed when the body is built.
    physics_->Flush();
  }
}

// --- Sleep ---

bool Rigidbody::IsSleeping() const {
  Sync();
  return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  // A body added this frame is made first, so it can be put to sleep as it starts.
  Sync();
  if (!body_ || isKinematic_) return;
  // Stopped first, so a later wake-up starts from rest.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  Sync();
  // Activating also restarts Bullet's stillness timer, so the body does not doze off again
  // immediately.
  if (body_ && !isKinematic_) body_->activate(true);
}

}  // namespace engine
