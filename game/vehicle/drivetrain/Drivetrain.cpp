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

engine::Routine Drivetrain::SetUpRoutine() {
  // The setup text may change every figure below: wait until it has been applied.
  for (;;) {
    Setup* s = setup.get();
    if (!s || !s->enabled() || !s->loadingSetup) break;
    co_await engine::WaitSeconds{0.02f};
  }

  CalcValues(1.0f, engineTorqueFromFile);
  if (shiftUpRPM == 0.0f) shiftUpRPM = maxPowerRPM;

  bool foundNeutral = false;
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
  secondsToCover100Km = 100.0f / fuelConsumptionSpeed() * 3600.0f;

  CalcIdleThrottle();
  SetClutch(0.0f);
  StartEngine();

  automatic = VehicleServices::Get().GetInt("GAME_SETTINGS_AUTOMATIC_TRANSMISSION", 1) == 1;
  setUpDone_ = true;
}

void Drivetrain::SetClutch(float position) {
  clutchPosition = position;
  clutch->SetClutchPosition(position);
}

float Drivetrain::GearRatio(int index) const {
  return index >= 0 && static_cast<size_t>(index) < gearRatios.size() ? gearRatios[static_cast<size_t>(index)] : 0.0f;
}

void Drivetrain::FixedUpdate() {
  float dt = engine::Time::fixedDeltaTime();
  float now = static_cast<float>(engine::Time::time());

  // 1.
  if (!clutch) {
    clutch = std::make_unique<Clutch>();
    CalcClutchTorque();
  }
  if (shifter) automatic = false;

  // 2.
  ratio = GearRatio(gear) * finalDriveRatio;

  // 3. Idle throttle: a little more the further the engine drops towards idle.
  if (rpm <= minRPM + 0.05f * maxRPM) {
    idlethrottle = ((minRPM + 500.0f) - std::max(rpm, minRPM)) * 0.002f * idlethrottleMinRPMDown;
  } else {
    idlethrottle = 0.0f;
  }

  // 4.
  if (std::isinf(rpm)) {
    engine::Log::Info("infinity");
    engine::Log::Info(rpm > 0.0f ? "+infinity" : "-infinity");
  }

  // 5.
  currentPower = CalcEnginePower(rpm, true, powerMultiplier);
  float Ie = engineInertia * powerMultiplier * externalMultiplier;
  float Id = drivetrainInertia * powerMultiplier * externalMultiplier;
  if (engine::Rigidbody* b = body.get()) velo = std::fabs(glm::dot(b->velocity(), transform().forward()));

  // 6. Automatic clutch.
  CarController* controller = carController.get();
  float pedal = controller ? controller->clutchInput : 0.0f;
  float handbrakeInput = controller ? controller->handbrakeInput : 0.0f;
  if (autoClutch && (rpm >= engageRPM || engaging) && pedal == 0.0f && handbrakeInput == 0.0f &&
      clutch->GetClutchPosition() != 1.0f && ratio != 0.0f) {
    EngageClutch();
  }
  if (autoClutch && !engaging && rpm <= disengageRPM) SetClutch(0.0f);

  // 7.
  if (changingGear) {
    DoGearShifting();
  } else {
    lastShiftTime = 0.0f;
  }

  // 8. Automatic gearbox.
  if (automatic) {
    autoClutch = true;
    if (!CanShiftAgain) {
      float t = (now - ShiftDelay) / (1.5f * shiftTime);
      TimeToShiftAgain = std::clamp(t, 0.0f, 1.0f);
      if (t >= 1.0f) CanShiftAgain = true;
    }
    if (!changingGear) {
      int last = static_cast<int>(gearRatios.size()) - 1;
      float currentRatio = GearRatio(gear);
      // A zero ideal slip counts as no slip.
      float normalisedSlip = idealSlipRatio != 0.0f ? slipRatio / idealSlipRatio : 0.0f;
      if (rpm >= shiftUpRPM) {
        if (gear >= 0 && gear < last && std::fabs(normalisedSlip) <= 1.0f && clutch->GetClutchPosition() != 0.0f &&
            clutch->speedDiff < 50.0f && !engaging) {
          if (CanShiftAgain && OnGround()) Shift(currentRatio > 0.0f ? gear + 1 : gear - 1);
          CanShiftAgain = false;
          ShiftDelay = now;
        }
      }
      if (rpm <= shiftDownRPM) {
        if (gear != first && gear != firstReverse && gear >= 1 && gear != neutral && gear <= last &&
            clutch->GetClutchPosition() != 0.0f && std::fabs(clutch->speedDiff) < 50.0f && !engaging &&
            CanShiftAgain && OnGround()) {
          if (velo < 3.0f) {
            Shift(first);
          } else {
            Shift(currentRatio > 0.0f ? gear - 1 : gear + 1);
          }
          CanShiftAgain = false;
          ShiftDelay = now;
        }
      }
    }
  }

  // 9.
  float W = 0.0f;
  SumPoweredWheels(W);
  float Iw = Id + rotationalInertia;
  float avg = W * drivetrainFraction;

  // 10.
  if (rpm < 20.0f && startTorque == 0.0f) {
    differentialSpeed = 0.0f;
    wheelImpulse = 0.0f;
  }

  // 11. Fuel.
  fuel = true;
  clutchSpeed = differentialSpeed * ratio;
  if (!fuelTanks.empty()) {
    if (RPMAtSpeedInLastGear != 0.0f) {
      istantConsumption = Sqr(std::max(3.6f * velo, 50.0f) / fuelConsumptionSpeed()) *
                          (rpm * throttle * fuelConsumptionAtCostantSpeed()) /
                          (RPMAtSpeedInLastGear * secondsToCover100Km);
    }
    currentConsumption = velo > 1.0f ? istantConsumption / velo * 100000.0f : 0.0f;
    fuel = false;
    for (const auto& tank : fuelTanks) {
      if (const FuelTank* t = tank.get(); t && t->currentFuel() != 0.0f) fuel = true;
    }
  }

  // 12.
  torque = (fuel ? 1.0f : 0.0f) * CalcEngineTorque(powerMultiplier, rpm) * (throttle + startThrottle);
  frictionTorque = CalcEngineFrictionTorque(powerMultiplier, rpm);
  netTorque = rpm >= 20.0f ? torque - frictionTorque : 0.0f;
  startTorque = startThrottle = 0.0f;

  // 13. Starter: pulses of 0.1 s every 0.3 s while the engine is below idle.
  if (rpm < minRPM) {
    startThrottle = 1.0f - rpm / minRPM;
    if (startEngine) {
      if (now >= nextStartImpulse) {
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

  // 14.
  netTorqueImpulse = (netTorque + startTorque) * dt;

  // 15. Engine speed limits.
  float wmax = maxRPM * RPM2angularVelo;
  if (engineAngularVelo >= wmax) {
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

  // 16.
  rpm = engineAngularVelo * angularVelo2RPM;
  if (rpm > 8300.0f) engineAngularVelo = wmax;

  // 17. Coupling. Without powered wheels the engine turns free, as in neutral.
  bool coupled = ratio != 0.0f && clutch->GetClutchPosition() != 0.0f && !poweredWheels.empty();
  if (!coupled) {
    clutchDragImpulse = 0.0f;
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
  } else {
    clutchDragImpulse =
        clutch->GetDragImpulse(engineAngularVelo, clutchSpeed, Ie, Iw, ratio, wheelImpulse, netTorqueImpulse);
  }

  // 18.
  engineAngularVelo += (netTorqueImpulse - clutchDragImpulse) / Ie;
  if (!std::isfinite(engineAngularVelo)) engineAngularVelo = 0.0f;
  differentialSpeed += (wheelImpulse + clutchDragImpulse * ratio) / Iw;
  if (std::isnan(differentialSpeed)) differentialSpeed = 0.0f;

  // 19.
  RunDifferential(avg, Id);

  // 20. Rev limiter.
  if (revLimiter) {
    revLimiterReleased = false;
    if (revLimiterTriggered) {
      timer += dt;
      if (timer >= revLimiterTime) {
        timer = 0.0f;
        revLimiterTriggered = false;
        revLimiterReleased = true;
      }
    }
  } else {
    revLimiterTriggered = revLimiterReleased = false;
  }
}

void Drivetrain::WarnNoPoweredWheels() {
  if (warnedNoPoweredWheels_) return;
  warnedNoPoweredWheels_ = true;
  engine::Log::Warning("Rolvex: no powered wheels: the engine drives nothing (" + gameObject()->name + ")");
}

}  // namespace game
