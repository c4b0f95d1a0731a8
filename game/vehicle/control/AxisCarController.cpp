/*
 * Supplies the inputs CarController::Update asks for, from a replay when one overrides them,
 * otherwise from the named actions. The gear is only a target: Update calls Shift when it differs
 * from the current one.
 */
#include "game/vehicle/control/AxisCarController.h"

#include "game/vehicle/drivetrain/Drivetrain.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/VehicleServices.h"

namespace game {

void AxisCarController::Awake() {
  // The base class's blow-off sound needs this body and stays silent without it.
  playerRigidbody = GetComponent<engine::Rigidbody>();
  CarController::Awake();
}

void AxisCarController::GetInput(float& throttleOut, float& brakeOut, float& steerOut, float& handbrakeOut,
                                 float& clutchOut, int& targetGear) {
  const VehicleServices& services = Services();
  const Drivetrain* d = drivetrain.get();
  ReplayInputs recorded;
  if (services.OverrideInputForPlayback(recorded)) {
    throttleOut = recorded.throttle;
    brakeOut = recorded.brake;
    steerOut = recorded.steering;
    handbrakeOut = recorded.handbrake;
    targetGear = recorded.gear;
    clutchOut = 0.0f;
    return;
  }
  throttleOut = services.ActionValue(throttleAxis);
  brakeOut = services.ActionValue(brakeAxis);
  steerOut = services.ActionValue(steerAxis);
  handbrakeOut = services.ActionValue(handbrakeAxis);
  clutchOut = services.ActionValue(clutchAxis);
  targetGear = d ? d->gear : 0;
  // An automatic gearbox ignores the shift buttons; pressing both in one frame cancels out.
  if (d && !d->automatic) {
    if (services.ActionPressed(shiftUpButton)) targetGear += 1;
    if (services.ActionPressed(shiftDownButton)) targetGear -= 1;
  }
}

float AxisCarController::GetNormalizedRightTriggerInputForMac(const std::string& axis) const {
  float r = Services().RawAxis(axis);
  // Exactly 0 reads as released; otherwise 1 maps to 0 and -1 to 1, so -0.5 gives 0.75.
  return r == 0.0f ? 0.0f : (1.0f - r) / 2.0f;
}

float AxisCarController::GetNormalizedLeftTriggerInputForMac(const std::string& axis) const {
  float r = Services().RawAxis(axis);
  return r == 0.0f ? 0.0f : (r + 1.0f) / 2.0f;
}

}  // namespace game
