// The car controller's frame and physics-step updates.

#include "game/vehicle/control/CarController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Time.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

// Counter-steering: more than this much steering input (a pad's dead band), against a sideways
// speed above this (m/s; a car rolling straight has none).
constexpr float kCounterSteerInput = 0.1f, kCounterSteerSideways = 1.0f;

}  // namespace

void CarController::Awake() {
  body = GetComponent<engine::Rigidbody>();
  cardynamics = GetComponent<CarDynamics>();
  drivetrain = GetComponent<Drivetrain>();
  axles = GetComponent<Axles>();
  if (Axles* a = axles.get()) allWheels = a->allWheels;
  myTransform = &transform();
  services_ = &VehicleServices::Of(world());
  TCSThreshold = 0.0f;
}

bool CarController::OnGroundPowered() const {
  const Drivetrain* d = drivetrain.get();
  return d && d->OnGround();
}

void CarController::Update() {
  Drivetrain* d = drivetrain.get();
  int targetGear = d ? d->gear : 0;
  GetInput(throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, targetGear);
  if (d && !d->changingGear && targetGear != d->gear) d->Shift(targetGear);
  BlowOffValve();
  // The replay drives the gears itself.
  if (!Services().ReplayIsPlayback() && d) AutoReverse(*d);
  brakeKey = brakeInput > 0.0f;
  accelKey = throttleInput > 0.0f;
}

// As the throttle closes, at most once a second, never in slow motion or frozen.
void CarController::BlowOffValve() {
  const engine::Rigidbody* player = playerRigidbody.get();
  if (player && !player->isKinematic() && engine::Time::timeScale() == 1.0f && throttleInput < 0.09f &&
      lastThrottleInput > 0.09f && timeSinceLastBlowOffValveEffect > BLOW_OFF_SOUND_COOLDOWN) {
    timeSinceLastBlowOffValveEffect = 0.0f;
    Services().PlaySoundEffect(AUDIO_SOURCE_TURBO_BLOW_OFF);
  }
  lastThrottleInput = throttleInput;
  timeSinceLastBlowOffValveEffect += engine::Time::deltaTime();
}

// At walking pace the brake pedal selects reverse and then drives, the throttle selects first.
void CarController::AutoReverse(Drivetrain& d) {
  if (!d.automatic || !d.autoReverse) {
    reverse = false;
    return;
  }
  if (brakeInput > 0.0f && velo <= 0.5f) {
    reverse = true;
    if (d.gear != d.firstReverse) d.Shift(d.firstReverse);
  }
  if (throttleInput > 0.0f && velo <= 0.5f) {
    reverse = false;
    if (d.gear != d.first) d.Shift(d.first);
  }
  if (reverse) std::swap(brakeInput, throttleInput);
}

void CarController::FixedUpdate() {
  Drivetrain* d = drivetrain.get();
  const CarDynamics* car = cardynamics.get();
  maxThrottle = 1.0f;
  oldSteering = steering;
  velo = car ? car->velo : 0.0f;
  veloKmh = velo * 3.6f;
  bool onGround = OnGroundPowered();

  SmoothInputs(d);
  // The brake is a pedal position from here on, whatever was written from outside (a car being
  // reset is held with a huge value).
  brake = std::isfinite(brake) ? std::clamp(brake, 0.0f, 1.0f) : 0.0f;
  bool absInCharge = DriverAids(d, onGround);
  if (d) LimitThrottle(*d);
  brake = std::clamp(brake, 0.0f, 1.0f);
  steering = std::clamp(steering, -1.0f, 1.0f);
  if (!std::isfinite(steering)) steering = 0.0f;
  if (!std::isfinite(throttle)) throttle = 0.0f;
  deltaSteering = steering - oldSteering;
  InputsToWheels(absInCharge);
  if (d) {
    d->throttle = throttle;
    // A released pedal leaves the clutch to the automatic clutch.
    if (!(clutchInput == 0.0f && d->autoClutch)) d->clutch->SetClutchPosition(1.0f - clutchInput);
  }
  // Last: the recorder gets what the car used.
  Services().UpdatePlayerInputs(this, throttle, steering, brake, handbrakeInput, d ? d->gear : 0);
}

void CarController::SmoothInputs(const Drivetrain* d) {
  if (smoothInput) {
    SmoothSteer();
    smoothThrottle();
    smoothBrakes();
  } else {
    steering = steerInput;
    brake = brakeInput;
    throttle = throttleInput;
    if (d && d->automatic && d->changingGear) throttle = 0.0f;
  }
}

// Returns whether anti-lock brakes are in charge: then they set each wheel's brake.
bool CarController::DriverAids(const Drivetrain* d, bool onGround) {
  float ratio = d ? d->ratio : 0.0f;
  if (steerAssistance && ratio > 0.0f && veloKmh > SteerAssistanceMinVelocity) {
    SteerAssistance();
  } else {
    steerTimer = 0.0f;
    maxSteer = 1.0f;
  }
  TCSTriggered = false;
  // A driver who steers against the slide is holding a drift on purpose: the throttle that keeps
  // the rear wheels spinning is theirs, and traction control waits until the wheel comes back.
  if (TCS && d && ratio > 0.0f && d->clutch->GetClutchPosition() >= 0.9f && onGround && throttle > d->idlethrottle &&
      veloKmh > TCSMinVelocity && !CounterSteering()) {
    DoTCS();
  }
  ESPTriggered = false;
  if (ESP && ratio > 0.0f && onGround && veloKmh > ESPMinVelocity) DoESP();
  ABSTriggered = false;
  bool absInCharge = ABS && brake > 0.0f && veloKmh > ABSMinVelocity && onGround;
  if (absInCharge) DoABS();
  return absInCharge;
}

// The driver's own steering (not the steer assistance's) points the front wheels the way the car
// slides: its sideways speed and the steering input share a sign (both positive to the right).
bool CarController::CounterSteering() const {
  const engine::Rigidbody* b = body.get();
  if (!b || std::fabs(steerInput) <= kCounterSteerInput) return false;
  float sideways = transform().InverseTransformDirection(b->velocity()).x;
  return std::fabs(sideways) > kCounterSteerSideways && (sideways > 0.0f) == (steerInput > 0.0f);
}

// The rev limiter's fuel cut closes the throttle, and the step it ends gives the driver's raw
// throttle back at once; otherwise the throttle stays between idle and the aids' limit.
void CarController::LimitThrottle(const Drivetrain& d) {
  float limit = d.GearRatio(d.gear) > 0.0f ? maxThrottle : maxThrottleInReverse;
  if (d.revLimiterTriggered) {
    throttle = 0.0f;
  } else if (d.revLimiterReleased) {
    throttle = throttleInput;
  } else if (throttle < d.idlethrottle) {
    throttle = d.idlethrottle;
  } else {
    throttle = std::min(throttle, limit);
  }
}

void CarController::InputsToWheels(bool absInCharge) {
  for (const auto& ref : allWheels) {
    Wheel* w = ref.get();
    if (!w) continue;
    if (!absInCharge) w->brake = brake;
    w->steering = steering;
    w->handbrake = handbrakeInput;
    w->deltaSteering = deltaSteering;
  }
}

}  // namespace game
