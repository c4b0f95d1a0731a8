#pragma once
// A handling helper on the car body. Above `minVelocity` it measures how far the car slides (the
// largest normalised lateral slip of its wheels) and hands that to its helpers every physics
// step; at or below it, and when the component is switched off, it resets them. `Arcader` is the
// game's drift assist built on it.

#include "engine/core/Object.h"
#include "game/vehicle/VehicleServices.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class CarDynamics;
class Axles;

class Modifier : public engine::Behaviour {
 public:
  void Awake() override { SetUpModifier(); }
  void FixedUpdate() override;
  void OnDisable() override { ResetParameters(); }

  // Creation-time set-up: links the car's parts.
  virtual void SetUpModifier();
  virtual void COGHelper(float& COGYShift, float absLateralSlip, float overallStrength) = 0;
  virtual void TorqueHelper(float& torque, float absLateralSlip, float lateralSlip, float overallStrength) = 0;
  virtual void GripHelper(float& gripSlip, float& gripVelo, float absLateralSlip, float strength) = 0;
  virtual void StabilityHelper(float absLateralSlip, float lateralSlip, float stabilityHelperStrength) = 0;
  virtual void ResetParameters() = 0;

  // The stability strength from the player's stability-assist setting (0..10 gives 0..1).
  void RefreshStabilityHelperStrength();
  // The wheels' lateral slip of the largest size, with its sign (0 without wheels).
  float MaxLateralSlip() const;
  // Lowers the centre of mass (and its "COG" marker) by `COGYShift` below its place on the car.
  void SetCOGYPosition(float COGYShift);

  float minVelocity = 35.0f;             // km/h; at or below it the helpers rest
  float overallStrength = 0.5f;          // 0..1, scales the centre-of-mass and torque helpers
  float COGHelperStrength = 1.0f;
  float torqueHelperStrength = 1.0f;
  float gripHelperStrength = 1.0f;
  float stabilityHelperStrength = 1.0f;  // From the stability-assist setting
  engine::Ref<CarDynamics> carDynamics;
  engine::Ref<Axles> axles;
  engine::Ref<engine::Rigidbody> body;
  float COGYShift = 0.0f;                // m, current lowering of the centre of mass
  float torque = 0.0f;                   // N m, computed slide torque; unused by the game
  float gripSlip = 0.0f, gripVelo = 0.0f;  // Last extra grip given to the wheels
  float lateralSlip = 0.0f, absLateralSlip = 0.0f;
  float veloKmh = 0.0f;                  // km/h, size of the forward speed

 protected:
  // The car's ties to input and settings: its own world's, kept at set-up; before set-up, the
  // current world's.
  const VehicleServices& Services() const { return services_ ? *services_ : VehicleServices::Get(); }

 private:
  const VehicleServices* services_ = nullptr;
};

}  // namespace game
