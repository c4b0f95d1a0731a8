/*
 * Drains a tank as the engine runs and keeps its rigid body's mass in step with the fuel. Start
 * finds the drivetrain, settles the volumes, then sets up body, collider and joint; each physics
 * step takes this tank's share of the consumption and rewrites the mass.
 */
#include "game/vehicle/body/FuelTank.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/drivetrain/Drivetrain.h"

namespace game {

void FuelTank::SetTankCapacity(float v) {
  _tankCapacity = std::max(v, 0.0f);
  if (_currentFuel > _tankCapacity) _currentFuel = _tankCapacity;
}

void FuelTank::SetCurrentFuel(float v) { _currentFuel = std::clamp(v, 0.0f, _tankCapacity); }

// Zero or negative input becomes 0.001, so the body keeps some mass even with no fuel.
void FuelTank::SetTankWeight(float v) { _tankWeight = v > 0.0f ? v : 0.001f; }

void FuelTank::SetFuelDensity(float v) { _fuelDensity = std::max(v, 0.0f); }

void FuelTank::Start() {
  myTransform = &transform();
  engine::Transform* parent = transform().parent();
  Drivetrain* d = parent ? parent->gameObject()->GetComponentInParent<Drivetrain>() : nullptr;
  drivetrain = d;
  if (!d) {
    // Nothing to burn for and nothing to hold on to: a loose tank would fall off the car.
    engine::Log::Warning("Rolvex: fuel tank without a drivetrain above it is disabled (" + gameObject()->name + ")");
    SetEnabled(false);
    return;
  }
  // Capacity goes first because the fuel is clamped to it; the fields are public and may hold
  // values that bypassed the setters.
  SetTankCapacity(_tankCapacity);
  SetCurrentFuel(_currentFuel);
  SetFuelDensity(_fuelDensity);
  gameObject()->layer = d->gameObject()->layer;

  engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
  if (!rb) rb = gameObject()->AddComponent<engine::Rigidbody>();
  fuelTank = rb;
  engine::BoxCollider* box = GetComponent<engine::BoxCollider>();
  if (!box) {
    box = gameObject()->AddComponent<engine::BoxCollider>();
    box->SetSize({0.7f, 0.25f, 0.6f});
  }
  boxCollider = box;
  rb->SetDrag(0.0f);
  rb->SetAngularDrag(0.0f);
  rb->SetUseGravity(true);
  rb->SetKinematic(false);
  // With the default values, 10 + 0.73722 * 50 gives about 46.9 kg.
  rb->SetMass(_tankWeight + _fuelDensity * _currentFuel);

  engine::FixedJoint* joint = GetComponent<engine::FixedJoint>();
  if (!joint) joint = gameObject()->AddComponent<engine::FixedJoint>();
  joint->SetConnectedBody(d->GetComponent<engine::Rigidbody>());
}

void FuelTank::FixedUpdate() {
  const Drivetrain* d = drivetrain.get();
  if (!d) return;
  if (_tankCapacity > 0.0f && _currentFuel >= 0.0f && d->rpm >= 20.0f) {
    // The floor of 1 avoids a division by zero when the drivetrain lists no tanks. With two tanks,
    // a consumption of 0.01 and a 0.02 s step, each loses 0.0001 l.
    float tanks = std::max(static_cast<float>(d->fuelTanks.size()), 1.0f);
    SetCurrentFuel(_currentFuel - d->istantConsumption * engine::Time::fixedDeltaTime() / tanks);
  }
  if (engine::Rigidbody* rb = fuelTank.get()) rb->SetMass(_tankWeight + _fuelDensity * _currentFuel);
}

}  // namespace game
