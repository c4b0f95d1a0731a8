/*
 * Runs the shared part of a handling helper: linking the car's components, measuring speed and
 * slide each physics step, and passing them to the subclass's helpers. SetUpModifier must have
 * linked the body, or FixedUpdate does nothing. The measured values stay in fields between steps.
 */
#include "game/vehicle/assist/Modifier.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

void Modifier::SetUpModifier() {
  body = GetComponent<engine::Rigidbody>();
  carDynamics = GetComponent<CarDynamics>();
  axles = GetComponent<Axles>();
  services_ = &VehicleServices::Of(world());
  overallStrength = std::max(overallStrength, 0.0f);
  COGHelperStrength = std::max(COGHelperStrength, 0.0f);
  torqueHelperStrength = std::max(torqueHelperStrength, 0.0f);
  gripHelperStrength = std::max(gripHelperStrength, 0.0f);
  RefreshStabilityHelperStrength();
}

void Modifier::RefreshStabilityHelperStrength() {
  // Stored here and not read again each step, so a changed setting needs another call. The default
  // 5 gives 0.5.
  stabilityHelperStrength =
      static_cast<float>(VehicleServices::Get().GetInt("GAME_SETTINGS_STABILITY_ASSIST", 5)) / 10.0f;
}

float Modifier::MaxLateralSlip() const {
  float m = 0.0f;
  if (const Axles* a = axles.get()) {
    for (const auto& ref : a->allWheels) {
      const Wheel* w = ref.get();
      // Compares sizes but keeps the sign: slips of 0.8 and -1.2 give -1.2. On a tie the earlier
      // wheel wins.
      if (w && std::fabs(m) < std::fabs(w->lateralSlip)) m = w->lateralSlip;
    }
  }
  return m;
}

void Modifier::SetCOGYPosition(float shift) {
  CarDynamics* cd = carDynamics.get();
  if (!cd) return;
  // Starts from the stored position, so shifts do not add up from step to step. The marker must
  // move too, because CarDynamics::FixedUpdate copies it into the body.
  engine::Vec3 p{cd->xlocalPosition, cd->ylocalPosition - shift, cd->zlocalPosition};
  if (engine::GameObject* cog = cd->centerOfMassObject.get()) cog->transform().SetLocalPosition(p);
  if (engine::Rigidbody* rb = body.get()) rb->SetCenterOfMass(p);
}

void Modifier::FixedUpdate() {
  engine::Rigidbody* rb = body.get();
  if (!rb) return;
  overallStrength = std::clamp(overallStrength, 0.0f, 1.0f);
  veloKmh = std::fabs(glm::dot(rb->velocity(), transform().forward()) * 3.6f);
  if (veloKmh <= minVelocity) {
    ResetParameters();
    return;
  }
  lateralSlip = MaxLateralSlip();
  absLateralSlip = std::fabs(lateralSlip);
  COGHelper(COGYShift, absLateralSlip, overallStrength);
  TorqueHelper(torque, absLateralSlip, lateralSlip, overallStrength);
  GripHelper(gripSlip, gripVelo, absLateralSlip, gripHelperStrength);
  StabilityHelper(absLateralSlip, lateralSlip, stabilityHelperStrength);
}

}  // namespace game
