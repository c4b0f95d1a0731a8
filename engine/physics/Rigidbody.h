#pragma once
// A rigid body: the object moves by physics, carried by every collider on it and under it.
//
// Units: kg, m, s, N, N m; angular velocity in rad/s. The body's pose is its object's transform
// (position and rotation): after each step the engine writes it back, and moving the transform
// from game code teleports the body. The centre of mass and the principal axes of the inertia
// tensor are a frame inside the object; both are computed from the colliders (uniform density)
// until set, and setting them never moves the object. A kinematic body is moved by game code
// (MovePosition/MoveRotation, or its transform) and pushes dynamic bodies along its path.

#include <memory>

#include "engine/core/Object.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;
struct PhysicsObject;
class FixedJoint;

enum class ForceMode {
  Force,           // N, spread over the step, scaled by 1/mass
  Acceleration,    // m/s^2 over the step, mass ignored
  Impulse,         // N s, at once, scaled by 1/mass
  VelocityChange,  // m/s at once, mass ignored
};

// How a body is drawn between physics steps.
enum class RigidbodyInterpolation {
  None,         // At the pose of the last step
  Interpolate,  // Between the poses before and after the last step, by the frame's share of a step
};

class Rigidbody final : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  // Mass and its distribution.
  float mass() const { return mass_; }
  void SetMass(float kg);                          // Kept above 1e-7 kg
  Vec3 centerOfMass() const;                       // m, object-local
  void SetCenterOfMass(const Vec3& local);         // Keeps the pose; stays until Reset
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  Vec3 inertiaTensor() const;                      // kg m^2 about the principal axes
  void SetInertiaTensor(const Vec3& diagonal);     // Stays (through mass changes) until Reset
  Quat inertiaTensorRotation() const;              // Principal axes, object-local
  void SetInertiaTensorRotation(const Quat& q);
  void ResetInertiaTensor();

  // Motion.
  Vec3 velocity() const;                           // m/s of the centre of mass
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;                    // rad/s, world axes
  void SetAngularVelocity(const Vec3& w);
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;
  Vec3 GetRelativePointVelocity(const Vec3& localPoint) const;
  Vec3 position() const;                           // The object's pose as the body holds it
  Quat rotation() const;
  void SetPosition(const Vec3& p);                 // Teleports (body and transform)
  void SetRotation(const Quat& q);
  // Kinematic bodies glide to the target during the next step; dynamic ones teleport.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  // Forces, in world axes unless named relative (object axes).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);

  // Settings.
  float drag() const { return drag_; }             // 1/s; speed falls by drag x dt each step
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);               // Either way the velocities start at zero

  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation mode) { interpolation_ = mode; }
  // The pose the object is drawn at this frame. With interpolation: the pose before the last step
  // moved towards the pose after it by the share of a step that game time has gone past that step
  // (0..1), so it always lies between the two. Without, or when game code has moved the object
  // since the step: the object's pose. Physics, game code and recordings keep the step's pose.
  Vec3 drawPosition() const;
  Quat drawRotation() const;
  // The drawn pose relative to the step's: to be applied to the object's and its children's
  // world matrices when drawing (identity without interpolation).
  Mat4 drawCorrection() const;

  // Sleep: a body that has been nearly still for 2 s sleeps until something wakes it.
  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  friend class FixedJoint;
  void ApplyForce(const Vec3& force, const Vec3* worldPoint, ForceMode mode);
  void ApplyTorque(const Vec3& torque, ForceMode mode);
  void Sync() const;   // Computed values need the body built

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Vec3 centerOfMass_{0.0f};
  bool centerOfMassSet_ = false;
  Vec3 inertia_{1.0f};                 // Diagonal about inertiaRotation_
  Quat inertiaRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool inertiaSet_ = false;
  bool inertiaRotationSet_ = false;
  Vec3 unitInertia_{1.0f};             // Computed tensor per kg, for mass changes
  Vec3 pendingVelocity_{0.0f};         // Held until the body joins
  Vec3 pendingAngularVelocity_{0.0f};
  // Kept by PhysicsWorld.
  PhysicsWorld* physics_ = nullptr;
  PhysicsObject* holder_ = nullptr;
  btRigidBody* body_ = nullptr;
  bool hasMoveTarget_ = false, hasRotateTarget_ = false;
  Vec3 moveTarget_{0.0f};
  Quat rotateTarget_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 writtenPosition_{0.0f};         // The transform as the last step left it
  Quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 stepStartPosition_{0.0f};       // The pose the last step started from
  Quat stepStartRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool stepped_ = false;               // A step has run since the body joined
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  // The share of a step game time has gone past the last one, 0..1.
  float StepFraction() const;
  Vec3 stepVelocity_{0.0f};            // Velocity before this step's solver, for collision events
  int depth_ = 0;                      // Hierarchy depth; parents are written back first
  unsigned frameVersion_ = 0;          // Bumped when the centre-of-mass frame moves
};

}  // namespace engine
