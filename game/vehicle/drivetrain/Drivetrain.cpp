// The drivetrain's set-up and its physics step.

#include "game/vehicle/drivetrain/Drivetrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/body/FuelTank.h"
#include "game/vehicle/setup/Setup.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

// Only the rear axle's wheels are powered. Without Axles the list stays as it was, and an empty
// list makes Couple let the engine turn free.
void Drivetrain::Awake() {
  body = GetComponent<engine::Rigidbody>();
  myTransform = &transform();
  clutch = std::make_unique<Clutch>();
  carController = GetComponent<CarController>();
  setup = GetComponent<Setup>();
  axles = GetComponent<Axles>();
  fuelTanks.clear();
  for (FuelTank* tank : gameObject()->GetComponentsInChildren<FuelTank>(true)) fuelTanks.emplace_back(tank);
  if (Axles* a = axles.get()) poweredWheels = a->rearAxle.wheels;
}

void Drivetrain::Start() { StartRoutine(SetUpRoutine()); }

// Runs as a routine so that it can wait across frames. The derived figures build on each other, so
// the order matters, and `setUpDone_` is set last, when all of them are in place.
engine::Routine Drivetrain::SetUpRoutine() {
  // The setup text may change every figure below: wait until it has been applied.
  for (;;) {
    Setup* s = setup.get();
    if (!s || !s->enabled() || !s->loadingSetup) break;
    co_await engine::WaitSeconds{0.02f};
  }

  CalcValues(1.0f, engineTorqueFromFile);
  // Zero means "not set" for the shift-up speed, the clutch torque and the shift time below; each
  // then gets a derived or default value.
  if (shiftUpRPM == 0.0f) shiftUpRPM = maxPowerRPM;

  bool foundNeutral = false;
  // Ratios of {-3, 0, 3} give neutral 1, first 2 and firstReverse 0. The loop doesn't stop at a
  // match, so with several zeros the last one counts.
  for (size_t k = 0; k < gearRatios.size(); ++k) {
    if (gearRatios[k] == 0.0f) {
      neutral = static_cast<int32_t>(k);
      first = neutral + 1;
      firstReverse = neutral - 1;
      foundNeutral = true;
    }
  }
  if (!foundNeutral) {
    engine::Log::Error("Rolvex: Neutral gear (a gear with value 0) is missing in gearRatios array. Neutral gear is "
                       "mandatory (" +
                       gameObject()->name + ")");
  }

  SetTransmission(transmission);
  if (clutch->maxTorque == 0.0f) CalcClutchTorque();
  if (shiftTime == 0.0f) shiftTime = 0.5f;

  SetFuelConsumptionAtCostantSpeed(_fuelConsumptionAtCostantSpeed);
  SetFuelConsumptionSpeed(_fuelConsumptionSpeed);
  lastGearRatio = (gearRatios.empty() ? 0.0f : gearRatios.back()) * finalDriveRatio;
  RPMAtSpeedInLastGear = CalcRPMAtSpeedInLastGear(fuelConsumptionSpeed());
  // Seconds to drive 100 km at the reference speed in km/h: 100 km/h gives 3600.
  secondsToCover100Km = 100.0f / fuelConsumptionSpeed() * 3600.0f;

  CalcIdleThrottle();
  SetClutch(0.0f);
  StartEngine();

  automatic = VehicleServices::Get().GetInt("GAME_SETTINGS_AUTOMATIC_TRANSMISSION", 1) == 1;
  setUpDone_ = true;
}

// Position is held both here and in the clutch; set it through this method so the two stay equal.
// The clutch must exist already.
void Drivetrain::SetClutch(float position) {
  clutchPosition = position;
  clutch->SetClutchPosition(position);
}

// A gear outside the table reads as ratio 0, which Couple treats like neutral.
float Drivetrain::GearRatio(int index) const {
  return index >= 0 && static_cast<size_t>(index) < gearRatios.size() ? gearRatios[static_cast<size_t>(index)] : 0.0f;
}

// One physics step, in a fixed order: gear and clutch first, then engine torque, then the speed
// limit, then the clutch impulse, which has to see the limited speed. Only after that are both
// sides turned and the differential run.
void Drivetrain::FixedUpdate() {
  float dt = engine::Time::fixedDeltaTime();
  float now = static_cast<float>(engine::Time::time());

  if (!clutch) {
    clutch = std::make_unique<Clutch>();
    CalcClutchTorque();
  }
  // Repeated each step, so a fitted shifter overrides the automatic setting read during set-up.
  if (shifter) automatic = false;
  ratio = GearRatio(gear) * finalDriveRatio;
  IdleThrottle();
  LogInfiniteRpm();

  currentPower = CalcEnginePower(rpm, true, powerMultiplier);
  float Ie = engineInertia * powerMultiplier * externalMultiplier;
  float Id = drivetrainInertia * powerMultiplier * externalMultiplier;
  if (engine::Rigidbody* b = body.get()) velo = std::fabs(glm::dot(b->velocity(), transform().forward()));

  AutoClutch();
  if (changingGear) {
    DoGearShifting();
  } else {
    lastShiftTime = 0.0f;
  }
  if (automatic) AutoGearbox(now);

  float W = SumPoweredWheels();
  float Iw = Id + rotationalInertia;
  float avg = W * drivetrainFraction;
  // A stopped engine that the starter is not turning neither drives the wheels nor feels them.
  if (rpm < 20.0f && startTorque == 0.0f) {
    differentialSpeed = 0.0f;
    wheelImpulse = 0.0f;
  }

  clutchSpeed = differentialSpeed * ratio;
  MeterFuel();
  EngineTorque();
  Starter(now);
  netTorqueImpulse = (netTorque + startTorque) * dt;
  LimitEngineSpeed();
  Couple(avg, Ie, Iw);
  TurnEngineAndDrive(Ie, Iw);
  RunDifferential(avg, Id);
  RevLimiter(dt);
}

// A little more throttle the further the engine drops towards idle.
void Drivetrain::IdleThrottle() {
  // With minRPM 1000 and maxRPM 8000 this starts at 1400 rpm with a factor of 0.2 and grows to 1
  // at 1000 rpm. The max() holds it there below minRPM.
  if (rpm <= minRPM + 0.05f * maxRPM) {
    idlethrottle = ((minRPM + 500.0f) - std::max(rpm, minRPM)) * 0.002f * idlethrottleMinRPMDown;
  } else {
    idlethrottle = 0.0f;
  }
}

void Drivetrain::LogInfiniteRpm() const {
  if (std::isinf(rpm)) {
    engine::Log::Info("infinity");
    engine::Log::Info(rpm > 0.0f ? "+infinity" : "-infinity");
  }
}

void Drivetrain::MeterFuel() {
  // A car without tanks counts as always fuelled.
  fuel = true;
  if (fuelTanks.empty()) return;
  if (RPMAtSpeedInLastGear != 0.0f) {
    // Consumption grows with the square of speed, but never counts less than 50 km/h: at 200 km/h
    // with a reference of 100 the factor is 4.
    istantConsumption = Sqr(std::max(3.6f * velo, 50.0f) / fuelConsumptionSpeed()) *
                        (rpm * throttle * fuelConsumptionAtCostantSpeed()) /
                        (RPMAtSpeedInLastGear * secondsToCover100Km);
  }
  // Dividing a rate per second by m/s gives use per metre, scaled here to 100 km. At 1 m/s or less
  // it reads 0, which avoids dividing by almost nothing.
  currentConsumption = velo > 1.0f ? istantConsumption / velo * 100000.0f : 0.0f;
  fuel = false;
  for (const auto& tank : fuelTanks) {
    if (const FuelTank* t = tank.get(); t && t->currentFuel() != 0.0f) fuel = true;
  }
}

// Uses the `startThrottle` left by the previous step's Starter, then clears both starter values.
// The new starter torque therefore acts in this step, the new starter throttle in the next. Below
// 20 rpm neither combustion nor friction counts, so only the starter can turn the engine.
void Drivetrain::EngineTorque() {
  torque = (fuel ? 1.0f : 0.0f) * CalcEngineTorque(powerMultiplier, rpm) * (throttle + startThrottle);
  frictionTorque = CalcEngineFrictionTorque(powerMultiplier, rpm);
  netTorque = rpm >= 20.0f ? torque - frictionTorque : 0.0f;
  startTorque = startThrottle = 0.0f;
}

// Pulses of 0.1 s every 0.3 s while the engine is below idle.
void Drivetrain::Starter(float now) {
  if (rpm < minRPM) {
    startThrottle = 1.0f - rpm / minRPM;
    if (startEngine) {
      if (now >= nextStartImpulse) {
        // `duration` is the time at which the pulse ends, not its length. Starting at 10.0 s, the
        // pulse ends at 10.1 and the next may begin at 10.3; the wait resets it to 0 so that the
        // next pulse gets a new end.
        if (duration == 0.0f) duration = now + 0.1f;
        if (now >= duration) {
          nextStartImpulse = now + 0.2f;  // The pulse is over: wait 0.2 s
        } else {
          startThrottle = 1.0f;
          startTorque = idleNetTorque * (fuel ? 1.0f : 0.0f);
        }
      } else {
        duration = 0.0f;
      }
    }
  }
}

// At the red line either a hard clamp or the rev limiter's fuel cut; above 8300 rpm the engine is
// set back to the red line whatever is fitted.
void Drivetrain::LimitEngineSpeed() {
  float wmax = maxRPM * RPM2angularVelo;
  if (engineAngularVelo >= wmax) {
    // A limiter time of 0 selects the hard clamp. Otherwise only the flag is raised, and
    // RevLimiter times it, or clears it when no limiter is fitted.
    if (revLimiter && revLimiterTime == 0.0f) {
      engineAngularVelo = wmax;
    } else {
      revLimiterTriggered = true;
    }
  } else if (engineAngularVelo <= minRPM * RPM2angularVelo && !canStall) {
    engineAngularVelo = minRPM * RPM2angularVelo;
  } else if (engineAngularVelo < 0.0f) {
    engineAngularVelo = 0.0f;
  }
  rpm = engineAngularVelo * angularVelo2RPM;
  if (rpm > 8300.0f) engineAngularVelo = wmax;
}

// Without powered wheels the engine turns free, as in neutral.
void Drivetrain::Couple(float avg, float Ie, float Iw) {
  bool coupled = ratio != 0.0f && clutch->GetClutchPosition() != 0.0f && !poweredWheels.empty();
  if (coupled) {
    clutchDragImpulse =
        clutch->GetDragImpulse(engineAngularVelo, clutchSpeed, Ie, Iw, ratio, wheelImpulse, netTorqueImpulse);
    return;
  }
  clutchDragImpulse = 0.0f;
  // With nothing coupled, the drive side follows the powered wheels' average speed, so the clutch
  // meets a matching speed when it engages again.
  differentialSpeed = avg;
  if (autoClutch) SetClutch(0.0f);
  // The body twists against the engine's torque.
  if (engine::Rigidbody* b = body.get()) {
    float sign = netTorque >= 0.0f ? 1.0f : -1.0f;
    engine::Vec3 reaction = -engineOrientation * std::min(std::fabs(netTorque), 2000.0f) * sign;
    // Nothing non-finite ever reaches the body.
    if (std::isfinite(reaction.x) && std::isfinite(reaction.y) && std::isfinite(reaction.z)) {
      b->AddRelativeTorque(reaction);
    }
  }
}

// The clutch impulse is taken from the engine and, multiplied by the ratio, given to the drive
// side, so it slows one and speeds up the other. A non-finite engine speed restarts from 0 instead
// of spreading into later steps.
void Drivetrain::TurnEngineAndDrive(float Ie, float Iw) {
  engineAngularVelo += (netTorqueImpulse - clutchDragImpulse) / Ie;
  if (!std::isfinite(engineAngularVelo)) engineAngularVelo = 0.0f;
  differentialSpeed += (wheelImpulse + clutchDragImpulse * ratio) / Iw;
  if (std::isnan(differentialSpeed)) differentialSpeed = 0.0f;
}

// The fuel cut lasts `revLimiterTime`; the step after it ends reports the release once.
void Drivetrain::RevLimiter(float dt) {
  if (!revLimiter) {
    revLimiterTriggered = revLimiterReleased = false;
    return;
  }
  revLimiterReleased = false;
  // With a limiter time of 0.1 s and steps of 0.02 s the cut lasts about five steps.
  // LimitEngineSpeed raises the flag again if the engine is still at the red line.
  if (revLimiterTriggered) {
    timer += dt;
    if (timer >= revLimiterTime) {
      timer = 0.0f;
      revLimiterTriggered = false;
      revLimiterReleased = true;
    }
  }
}

void Drivetrain::WarnNoPoweredWheels() {
  if (warnedNoPoweredWheels_) return;
  warnedNoPoweredWheels_ = true;
  engine::Log::Warning("Rolvex: no powered wheels: the engine drives nothing (" + gameObject()->name + ")");
}

// Every value other than 0 and 1 gets the strongest engine. Only the fields are written:
// `lastGearRatio` and the fuel figures come from SetUpRoutine and don't follow a later call.
void ApplyDifficultyTable(Drivetrain& d, int32_t difficulty) {
  if (difficulty == 0) {
    d.maxPower = 370.0f;
    d.maxTorque = 370.0f;
    d.finalDriveRatio = 6.8f;
    if (!d.gearRatios.empty()) d.gearRatios.back() = 1.2f;
  } else if (difficulty == 1) {
    d.maxPower = 490.0f;
    d.maxTorque = 420.0f;
    d.finalDriveRatio = 5.8f;
  } else {
    d.maxPower = 600.0f;
    d.maxTorque = 510.0f;
    d.finalDriveRatio = 4.5f;
  }
}

}  // namespace game
