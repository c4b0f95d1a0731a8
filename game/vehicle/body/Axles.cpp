/*
 * Builds the wheel lists that the other car parts walk, from the left and right wheel links of
 * each axle. SetWheels numbers the corner wheels, fills each axle's list and then joins them.
 * Changing a wheel link afterwards has no effect on the lists until SetWheels runs again.
 */
#include "game/vehicle/body/Axles.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

void FillAxle(Axle& axle) {
  // Clearing first keeps a repeated call from listing wheels twice. An absent wheel leaves no gap,
  // so the first entry can be the right wheel.
  axle.wheels.clear();
  if (axle.leftWheel) axle.wheels.push_back(axle.leftWheel);
  if (axle.rightWheel) axle.wheels.push_back(axle.rightWheel);
  axle.camber = std::clamp(axle.camber, -10.0f, 10.0f);
}

}  // namespace

void Axles::SetWheels() {
  if (Wheel* w = frontAxle.leftWheel.get()) w->wheelPos = WheelPos::FRONT_LEFT;
  if (Wheel* w = frontAxle.rightWheel.get()) w->wheelPos = WheelPos::FRONT_RIGHT;
  if (Wheel* w = rearAxle.leftWheel.get()) w->wheelPos = WheelPos::REAR_LEFT;
  if (Wheel* w = rearAxle.rightWheel.get()) w->wheelPos = WheelPos::REAR_RIGHT;
  FillAxle(frontAxle);
  FillAxle(rearAxle);
  otherWheels.clear();
  // Wheels of the other axles get no wheelPos here, so CarDynamics finds their right side by
  // comparing links.
  for (Axle& axle : otherAxles) {
    FillAxle(axle);
    otherWheels.insert(otherWheels.end(), axle.wheels.begin(), axle.wheels.end());
  }
  allWheels.clear();
  allWheels.insert(allWheels.end(), frontAxle.wheels.begin(), frontAxle.wheels.end());
  allWheels.insert(allWheels.end(), rearAxle.wheels.begin(), rearAxle.wheels.end());
  allWheels.insert(allWheels.end(), otherWheels.begin(), otherWheels.end());
}

void Axles::CheckWheels() {
  const char* missing = nullptr;
  if (!frontAxle.leftWheel) {
    missing = "front left";
  } else if (!frontAxle.rightWheel) {
    missing = "front right";
  } else if (!rearAxle.leftWheel) {
    missing = "rear left";
  } else if (!rearAxle.rightWheel) {
    missing = "rear right";
  }
  if (missing) {
    engine::Log::Warning(std::string("Rolvex: ") + missing + " wheel not assigned  (" + gameObject()->name + ")");
  }
}

}  // namespace game
