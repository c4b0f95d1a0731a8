#pragma once
// A fuel tank: its own small rigid body on one of the car's children, held to the car by a joint
// that locks every motion. Its mass is the empty tank plus the fuel it holds, so the car gets
// lighter as the engine burns; every tank of the car gives the same share of the consumption.
// Volumes in litres, masses in kg.
// Unused by the game: no car it builds carries a fuel tank.

#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
class BoxCollider;
}  // namespace engine

namespace game {

class Drivetrain;

class FuelTank : public engine::Behaviour {
 public:
  void Start() override;
  void FixedUpdate() override;

  // Properties: the setters clamp.
  float tankCapacity() const { return _tankCapacity; }
  void SetTankCapacity(float v);    // At least 0; fuel above it is cut to it
  float currentFuel() const { return _currentFuel; }
  void SetCurrentFuel(float v);     // Clamped to 0..tankCapacity
  float tankWeight() const { return _tankWeight; }
  void SetTankWeight(float v);      // Above 0, else 0.001
  float fuelDensity() const { return _fuelDensity; }
  void SetFuelDensity(float v);     // At least 0

  engine::Ref<engine::Rigidbody> fuelTank;      // The tank object's own body
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Ref<Drivetrain> drivetrain;           // First one from the tank's parent upwards
  engine::Transform* myTransform = nullptr;
  float _tankCapacity = 50.0f;   // l
  float _currentFuel = 50.0f;    // l
  float _tankWeight = 10.0f;     // kg, empty
  float _fuelDensity = 0.73722f; // kg/l
};

}  // namespace game
