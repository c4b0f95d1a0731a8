// The gearbox: shift requests, the shift sequence and the automatic clutch.

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/VehicleServices.h"

namespace game {

void Drivetrain::Shift(int m_gear) {
  if (m_gear < 0 || static_cast<size_t>(m_gear) >= gearRatios.size()) return;
  if (changingGear) return;
  // A manual clutch must be fully open.
  if (!autoClutch && clutch->GetClutchPosition() != 0.0f) return;
  soundPlayed = false;
  nextGear = m_gear;
  changingGear = true;
  shiftImmediately = VehicleServices::Get().ReplayIsPlayback() || m_gear == neutral ||
                     (gear == neutral && (m_gear == first || m_gear == firstReverse)) || shifter;
}

void Drivetrain::DoGearShifting() {
  if (shiftImmediately) {
    gear = nextGear;
    if (nextGear != neutral) shiftTriggered = true;
    changingGear = false;
    return;
  }
  // The automatic gearbox waits for the driver to lift.
  if (automatic && throttle > 1.1f * idlethrottle) return;

  float now = static_cast<float>(engine::Time::time());
  if (lastShiftTime == 0.0f) lastShiftTime = now;
  float t = (now - lastShiftTime) / shiftTime;
  shiftTimer = t;
  if (t < 1.0f) SetClutch(0.0f);
  if (t >= 0.33f) gear = neutral;
  if (t >= 0.66f) {
    gear = nextGear;
    if (!soundPlayed) shiftTriggered = true;
  }
  if (t >= 1.0f) {
    const CarController* controller = carController.get();
    bool pedalDown = controller && controller->clutchInput > 0.0f;
    // Otherwise the automatic clutch ends the shift once it has closed.
    if (rpm < engageRPM || pedalDown) changingGear = false;
  }
}

void Drivetrain::EngageClutch() {
  float dt = engine::Time::fixedDeltaTime();
  engaging = true;
  float direction = 1.0f;
  if (rpm >= 0.5f * maxPowerRPM) {
    clutchEngageSpeed = 0.1f;
  } else {
    // How much of the engine's torque the clutch passes sets the pace; a 0/0 counts as slowest.
    float q = clutchDragImpulse / netTorqueImpulse;
    if (!std::isfinite(q)) q = 1.0f;
    clutchEngageSpeed = std::max(std::min(q, 1.0f), 2.0f * dt);
    if (clutchDragImpulse >= netTorqueImpulse && netTorque >= 1.0f) direction = -1.0f;
  }
  float position = clutch->GetClutchPosition();
  if (clutchEngageSpeed != 0.0f) position += direction * dt / clutchEngageSpeed;
  position = std::clamp(position, 0.0f, 1.0f);
  SetClutch(position);
  if (position >= 1.0f) {
    engaging = false;
    changingGear = false;
  }
}

void Drivetrain::DisengageClutch() { SetClutch(0.0f); }

}  // namespace game
