/*
 * Turns the slide measured by Modifier::FixedUpdate into changes to the car: a lower centre of
 * mass, yaw torques on the body and extra grip values on the wheels. Modifier calls the four
 * helpers in turn each physics step above the minimum speed, and ResetParameters otherwise.
 * Results go back through the reference parameters into Modifier's fields.
 */
#include "game/vehicle/assist/Arcader.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

// -1, 0 or 1.
float Sign0(float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; }

}  // namespace

void Arcader::COGHelper(float& shift, float slide, float overall) {
  // A slide beyond 1 lowers the centre no further. Slide 0.5 with overall 0.5 and strength 1 gives
  // 0.0875 m.
  shift = std::clamp(slide, 0.0f, 1.0f) * 0.35f * overall * COGHelperStrength;
  SetCOGYPosition(shift);
}

void Arcader::TorqueHelper(float& slideTorque, float slide, float signedSlide, float overall) {
  engine::Rigidbody* rb = body.get();
  const CarDynamics* cd = carDynamics.get();
  if (rb && cd && cd->AllWheelsOnGround()) {
    float vz = glm::dot(rb->velocity(), transform().forward());
    // The floor of 3900 holds up to about 21 m/s: 15 m/s would give 2750 and is raised to 3900,
    // while 24 m/s gives 4400.
    float k = std::clamp(std::fabs(vz / 30.0f) * TORQUE_VALUE, 3900.0f, TORQUE_VALUE);
    // The steering as the car's controller hands it to the wheels: smoothed and limited by the
    // steer assistance, so a tap of a key is a short, small turn and not a full-strength kick.
    // Without a controller, the input itself.
    const CarController* controller = cd->carController.get();
    const VehicleServices& services = Services();
    using Arrow = VehicleServices::Arrow;
    bool left = services.ArrowKey(Arrow::Left), right = services.ArrowKey(Arrow::Right);
    bool anyArrow = left || right || services.ArrowKey(Arrow::Up) || services.ArrowKey(Arrow::Down);
    if (controller) {
      float h = controller->steering;
      // Sign0 flips the yaw when the car rolls backwards, as steering does. The 0.1 threshold
      // ignores small steering values.
      if (std::fabs(h) > 0.1f) rb->AddRelativeTorque(engine::Vectors::up * k * h * Sign0(vz));
    } else if (anyArrow) {
      if (left) rb->AddRelativeTorque(engine::Vectors::up * k * -Sign0(vz));
      if (right) rb->AddRelativeTorque(engine::Vectors::up * k * (vz >= 0.0f ? 1.0f : -1.0f));
    } else {
      float h = services.ActionAxis("Horizontal");
      if (std::fabs(h) > 0.1f) rb->AddRelativeTorque(engine::Vectors::up * k * h * Sign0(vz));
    }
  }
  slideTorque = (signedSlide >= 0.0f ? 1.0f : -1.0f) * (slide - 1.0f) * 10000.0f * overall * torqueHelperStrength;
}

void Arcader::GripHelper(float& slip, float& velo, float slide, float strength) {
  slip = 0.0f;
  velo = 0.0f;
  Axles* a = axles.get();
  if (!a) return;
  for (const auto& ref : a->allWheels) {
    Wheel* w = ref.get();
    if (!w) continue;
    w->gripSlip = std::clamp(slide, 0.0f, 1.0f) * strength;
    // Positive only above minVelocity: at 100 km/h with the default 35 and both strengths at 1 it
    // is 0.0975.
    w->gripVelo = gripHelperStrength * (veloKmh - minVelocity) * 0.0015f * strength;
    slip = w->gripSlip;
    velo = w->gripVelo;
  }
}

void Arcader::StabilityHelper(float slide, float signedSlide, float strength) {
  engine::Rigidbody* rb = body.get();
  if (!rb || strength == 0.0f || slide <= 4.0f) return;
  float vz = glm::dot(rb->velocity(), transform().forward());
  if (vz <= 7.0f) return;
  // The torque opposes the sign of the slip. Strength 0.5 gives 1350 N m.
  if (signedSlide < 0.0f) rb->AddRelativeTorque(engine::Vectors::up * SPINOUT_HELPER_VALUE * strength);
  if (signedSlide > 0.0f) rb->AddRelativeTorque(engine::Vectors::up * -SPINOUT_HELPER_VALUE * strength);
}

void Arcader::ResetParameters() {
  // Zero slide gives zero shift, which puts the centre of mass back at the position stored in
  // CarDynamics.
  if (body) COGHelper(COGYShift, 0.0f, 0.0f);
}

}  // namespace game
