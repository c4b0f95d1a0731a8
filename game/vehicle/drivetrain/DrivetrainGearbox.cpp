// The gearbox: shift requests, the shift sequence, the automatic gearbox and the automatic clutch.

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
  // The automatic gearbox waits for the driver to lift before the shift begins; once the clutch
  // has opened the shift runs through, or a throttle coming back (as after the rev limiter's cut)
  // would leave the clutch to close on the old gear.
  if (automatic && lastShiftTime == 0.0f && throttle > 1.1f * idlethrottle) return;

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
    // The closed clutch ends a shift only once its gear is in: a shift still waiting for the
    // driver to lift stays asked for.
    if (gear == nextGear) changingGear = false;
  }
}

void Drivetrain::DisengageClutch() { SetClutch(0.0f); }

void Drivetrain::AutoClutch() {
  CarController* controller = carController.get();
  float pedal = controller ? controller->clutchInput : 0.0f;
  float handbrakeInput = controller ? controller->handbrakeInput : 0.0f;
  if (autoClutch && (rpm >= engageRPM || engaging) && pedal == 0.0f && handbrakeInput == 0.0f &&
      clutch->GetClutchPosition() != 1.0f && ratio != 0.0f) {
    EngageClutch();
  }
  if (autoClutch && !engaging && rpm <= disengageRPM) SetClutch(0.0f);
}

void Drivetrain::AutoGearbox(float now) {
  autoClutch = true;
  if (!CanShiftAgain) {
    float t = (now - ShiftDelay) / (1.5f * shiftTime);
    TimeToShiftAgain = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) CanShiftAgain = true;
  }
  if (changingGear) return;
  if (rpm >= shiftUpRPM) ShiftUpWhenDue(now);
  if (rpm <= shiftDownRPM) ShiftDownWhenDue(now);
}

// The hold-off restarts with each upshift asked for. (Restarting it on every step above the shift
// point while the shift was not yet allowed kept an engine held on the rev limiter in its gear
// for good.)
void Drivetrain::ShiftUpWhenDue(float now) {
  int last = static_cast<int>(gearRatios.size()) - 1;
  // A zero ideal slip counts as no slip.
  float normalisedSlip = idealSlipRatio != 0.0f ? slipRatio / idealSlipRatio : 0.0f;
  // Spinning wheels put the upshift off, except on the rev limiter: there the engine has nothing
  // left to give in this gear, and waiting for grip would hold it there.
  bool onLimiter = revLimiterTriggered || rpm >= maxRPM;
  if (gear >= 0 && gear < last && (std::fabs(normalisedSlip) <= 1.0f || onLimiter) &&
      clutch->GetClutchPosition() != 0.0f &&
      clutch->speedDiff < 50.0f && !engaging) {
    if (CanShiftAgain && OnGround()) {
      Shift(GearRatio(gear) > 0.0f ? gear + 1 : gear - 1);
      CanShiftAgain = false;
      ShiftDelay = now;
    }
  }
}

void Drivetrain::ShiftDownWhenDue(float now) {
  int last = static_cast<int>(gearRatios.size()) - 1;
  if (gear != first && gear != firstReverse && gear >= 1 && gear != neutral && gear <= last &&
      clutch->GetClutchPosition() != 0.0f && std::fabs(clutch->speedDiff) < 50.0f && !engaging && CanShiftAgain &&
      OnGround()) {
    if (velo < 3.0f) {
      Shift(first);
    } else {
      Shift(GearRatio(gear) > 0.0f ? gear - 1 : gear + 1);
    }
    CanShiftAgain = false;
    ShiftDelay = now;
  }
}

}  // namespace game
