/*
 * Holds the car body's set-up and its per-step load figures. Awake links the components and picks
 * the controller; Start then settles the centre of mass and pushes axle settings, brake shares and
 * tyre data into the wheels. FixedUpdate reads the wheels back to work out anti-roll forces, the
 * load split and the steering feedback. The "COG" child object is the master for the centre of
 * mass: its local position is copied into the body every step. Axle changes made after Start reach
 * the wheels only when the matching Set method is called again.
 */
#include "game/vehicle/body/CarDynamics.h"

#include <algorithm>
#include <array>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/effects/BrakeLights.h"
#include "game/vehicle/effects/SteeringWheel.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/sound/SoundController.h"
#include "game/vehicle/control/MouseCarController.h"
#include "game/vehicle/wheel/TireParameters.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

struct TireType {
  std::string_view name;
  TireCoefficients coefficients;
};

namespace tp = TireParameters;

// Indexed by CarDynamics::Tires.
const std::array<TireType, 12>& TireTypes() {
  // The order must match the Tires enum, since TiresName and LoadTiresData cast the enum to an
  // index and TiresFromName casts the index back.
  static const std::array<TireType, 12> types = {{
      {"competition_front", {tp::aCompetitionFront, tp::bCompetitionFront, tp::cCompetitionFront}},
      {"competition_rear", {tp::aCompetitionRear, tp::bCompetitionRear, tp::cCompetitionRear}},
      {"supersport_front", {tp::aSuperSportFront, tp::bSuperSportFront, {}}},
      {"supersport_rear", {tp::aSuperSportRear, tp::bSuperSportRear, {}}},
      {"sport_front", {tp::aSport, tp::bSport, {}}},
      {"sport_rear", {tp::aSport, tp::bSport, {}}},
      {"touring_front", {tp::aTouring, tp::bTouring, {}}},
      {"touring_rear", {tp::aTouring, tp::bTouring, {}}},
      {"offroad_front", {tp::aOffRoad, tp::bOffRoad, {}}},
      {"offroad_rear", {tp::aOffRoad, tp::bOffRoad, {}}},
      {"truck_front", {tp::aTruck, tp::bTruck, {}}},
      {"truck_rear", {tp::aTruck, tp::bTruck, {}}},
  }};
  return types;
}

void CopyInto(std::vector<float>& target, std::span<const float> source) {
  // Copies only the length both have, so the wheel's array is never resized and any extra entries
  // keep their values.
  size_t n = std::min(target.size(), source.size());
  std::copy_n(source.begin(), n, target.begin());
}

}  // namespace

std::string_view CarDynamics::TiresName(Tires tires) {
  auto index = static_cast<size_t>(tires);
  // The bounds check covers negative values too, as they become huge once cast to size_t. Such
  // values give an empty name.
  return index < TireTypes().size() ? TireTypes()[index].name : std::string_view{};
}

bool CarDynamics::TiresFromName(std::string_view name, Tires& out) {
  for (size_t k = 0; k < TireTypes().size(); ++k) {
    if (TireTypes()[k].name == name) {
      out = static_cast<Tires>(k);
      return true;
    }
  }
  // No exact match leaves `out` untouched, so the caller can keep a default in it.
  return false;
}

void CarDynamics::LoadTiresData(Wheel& w, Tires tires) {
  auto index = static_cast<size_t>(tires);
  if (index < TireTypes().size()) {
    const TireCoefficients& t = TireTypes()[index].coefficients;
    CopyInto(w.a, t.a);
    CopyInto(w.b, t.b);
    // Tyre types without a c set leave the wheel's present c values in place.
    if (!t.c.empty()) CopyInto(w.c, t.c);
  }
  // Recomputed after the copy because the ideal slip depends on the coefficients just loaded.
  w.CalculateIdealSlipRatioIdealSlipAngle(20);
}

// --- The car body ---

namespace {

// Hands each axle to `f` with a kind: 0 for front, 1 for rear, 2 for any other. The axle is passed
// by reference, so `f` may change it.
template <class F>
void ForEachAxle(Axles& axles, F&& f) {
  f(axles.frontAxle, 0);
  f(axles.rearAxle, 1);
  for (Axle& other : axles.otherAxles) f(other, 2);
}

}  // namespace

// These strings are the ones SetController accepts; Awake passes the enum through here to apply
// the configured controller.
std::string_view CarDynamics::ControllerName(Controller c) {
  switch (c) {
    case Controller::axis: return "axis";
    case Controller::mouse: return "mouse";
    case Controller::mobile: return "mobile";
    case Controller::external: return "external";
  }
  return "";
}

void CarDynamics::Awake() {
  body = GetComponent<engine::Rigidbody>();
  myTransform = &transform();
  if (!body) return;
  // Taken before the marker can move the centre, as SetCenterOfMass measures its offset from this
  // value.
  originalCenterOfMass = body->centerOfMass();
  drivetrain = GetComponent<Drivetrain>();
  axisCarController = GetComponent<AxisCarController>();
  mouseCarcontroller = GetComponent<MouseCarController>();
  if (BrakeLights* lights = GetComponent<BrakeLights>()) brakeLights = lights;
  if (SteeringWheel* wheel = GetComponentInChildren<SteeringWheel>(true)) steeringWheel = wheel;
  if (SoundController* sound = GetComponent<SoundController>()) soundController = sound;
  // Comes after the drivetrain, lights, steering wheel and sound are linked, because SetController
  // hands the active controller to each of them.
  SetController(ControllerName(controller));
  axles = GetComponent<Axles>();
  // Axles must already have filled its list, or the count is 0 and GetCentrifugalAccel returns 0.
  // Four wheels give 0.25.
  size_t wheels = axles ? axles->allWheels.size() : 0;
  invAllWheelsLength = wheels > 0 ? 1.0f / static_cast<float>(wheels) : 0.0f;
  // Relates the physics step to 0.02 s: a step of 0.01 s gives 2 and an inverse of 0.5.
  fixedTimeStepScalar = 0.02f / engine::Time::fixedDeltaTime();
  invFixedTimeStepScalar = 1.0f / fixedTimeStepScalar;
}

void CarDynamics::Start() {
  engine::Rigidbody* rb = body.get();
  if (!rb) return;
  // Multiplies the body's current tensor, so running this twice would apply the factor twice.
  rb->SetInertiaTensor(rb->inertiaTensor() * inertiaFactor);
  if (Axles* a = axles.get()) ForEachAxle(*a, [](Axle& axle, int) { axle.oldCamber = axle.camber; });
  SetCenterOfMass();
  SetWheelsParams();
  SetBrakes();
  SetTiresType();
  // Must follow SetCenterOfMass, which fills the three positions copied here.
  xlocalPosition_orig = xlocalPosition;
  ylocalPosition_orig = ylocalPosition;
  zlocalPosition_orig = zlocalPosition;
}

// Switches the input source by name, adding the axis or mouse component if the car lacks it and
// disabling the other so that only one of the two stays enabled. An unknown name changes neither
// the enabled states nor `controller`.
void CarDynamics::SetController(std::string_view name) {
  AxisCarController* axis = GetComponent<AxisCarController>();
  MouseCarController* mouse = GetComponent<MouseCarController>();
  Drivetrain* d = drivetrain.get();
  if (name == "axis" || name == "mouse") {
    CarController* active = nullptr;
    if (name == "axis") {
      if (!axis) axis = gameObject()->AddComponent<AxisCarController>();
      axis->SetEnabled(true);
      if (mouse) mouse->SetEnabled(false);
      active = axis;
      controller = Controller::axis;
    } else {
      if (!mouse) mouse = gameObject()->AddComponent<MouseCarController>();
      mouse->SetEnabled(true);
      mouse->smoothInput = false;
      if (axis) axis->SetEnabled(false);
      active = mouse;
      controller = Controller::mouse;
    }
    carController = active;
    if (d) d->carController = active;
    if (BrakeLights* lights = brakeLights.get()) lights->carController = active;
    if (SteeringWheel* wheel = steeringWheel.get()) wheel->carController = active;
    if (SoundController* sound = soundController.get()) sound->carController = active;
  } else if (name == "mobile") {
    if (axis) axis->SetEnabled(false);
    if (mouse) mouse->SetEnabled(false);
    controller = Controller::mobile;
  } else if (name == "external") {
    // Throttle is cleared in the drivetrain and in both controllers, so the last pedal value does
    // not linger once they are disabled.
    if (d) d->throttle = 0.0f;
    if (axis) {
      axis->throttle = 0.0f;
      axis->SetEnabled(false);
    }
    if (mouse) {
      mouse->throttle = 0.0f;
      mouse->SetEnabled(false);
    }
    controller = Controller::external;
  }
  // Stored at the end because either component may have been added above.
  axisCarController = axis;
  mouseCarcontroller = mouse;
}

void CarDynamics::SetCenterOfMass(std::optional<engine::Vec3> COGPosition) {
  engine::Rigidbody* rb = body.get();
  // Reuses the marker if the car has one; otherwise a new one is made at the body's present
  // centre, so creating it does not shift the car's balance.
  engine::Transform* cog = transform().Find("COG");
  bool existing = cog != nullptr;
  if (!cog) {
    engine::GameObject* object = world().CreateObject("COG", &transform());
    cog = &object->transform();
    cog->SetLocalRotation(engine::Identity());
    cog->SetLocalPosition(rb ? rb->centerOfMass() : engine::Vec3(0.0f));
  }
  centerOfMass = cog;
  centerOfMassObject = cog->gameObject();
  if (COGPosition) {
    cog->SetLocalPosition(*COGPosition);
    if (rb) rb->SetCenterOfMass(*COGPosition);
  } else if (rb) {
    rb->SetCenterOfMass(cog->localPosition());
  }
  // With an original y of 0 and a marker at -0.3 the difference is 0.3, which FixPhysX subtracts.
  // A newly made marker leaves the difference as it was.
  if (existing) deltaCenterOfMass = originalCenterOfMass - cog->localPosition();
  // Modifier::SetCOGYPosition lowers the centre from these values, so they must hold the unshifted
  // position.
  xlocalPosition = cog->localPosition().x;
  ylocalPosition = cog->localPosition().y;
  zlocalPosition = cog->localPosition().z;
}

void CarDynamics::SetWheelsParams() {
  Axles* a = axles.get();
  if (!a) return;
  // Front and rear are counted even if they have no wheels.
  int axlesNumber = static_cast<int>(a->otherAxles.size()) + 2;
  ForEachAxle(*a, [&](Axle& axle, int kind) {
    for (const auto& ref : axle.wheels) {
      Wheel* w = ref.get();
      if (!w) continue;
      w->forwardGripFactor = axle.forwardGripFactor;
      w->sidewaysGripFactor = axle.sidewaysGripFactor;
      w->suspensionTravel = axle.suspensionTravel;
      w->suspensionRate = axle.suspensionRate;
      w->bumpRate = axle.bumpRate;
      w->reboundRate = axle.reboundRate;
      w->fastBumpFactor = axle.fastBumpFactor;
      w->fastReboundFactor = axle.fastReboundFactor;
      w->pressure = axle.tiresPressure;
      w->optimalPressure = axle.optimalTiresPressure;
      w->SetTireStiffness();
      // Rear steering turns the other way.
      w->maxSteeringAngle = kind == 1 ? -axle.maxSteeringAngle : axle.maxSteeringAngle;
      w->axleWheelsLength = static_cast<int32_t>(axle.wheels.size());
      w->axlesNumber = axlesNumber;
      // Camber is mirrored between the sides: an axle camber of 2 gives 2 on the left wheel and -2
      // on the right. wheelPos decides this for front and rear, the axle's own link for the
      // others.
      bool rightWheel = w->wheelPos == WheelPos::FRONT_RIGHT || w->wheelPos == WheelPos::REAR_RIGHT;
      if (kind == 2) rightWheel = axle.rightWheel == w;
      w->camber = rightWheel ? -axle.camber : axle.camber;
      w->deltaCamber = rightWheel ? -axle.deltaCamber : axle.deltaCamber;
    }
  });
}

void CarDynamics::SetBrakes() {
  frontRearBrakeBalance = std::clamp(frontRearBrakeBalance, 0.0f, 1.0f);
  frontRearHandBrakeBalance = std::max(frontRearHandBrakeBalance, 0.0f);
  Axles* a = axles.get();
  if (!a) return;
  // The favoured axle keeps its full torque and the other is reduced. Balance 0.6 gives front 2 x
  // 0.5 = 1 and rear 2 x 0.4 = 0.8; at 0.5 both get 1.
  float frontShare = 2.0f * std::min(frontRearBrakeBalance, 0.5f);
  float rearShare = 2.0f * std::min(1.0f - frontRearBrakeBalance, 0.5f);
  // A hand brake balance of 0 gives the front nothing and the rear its full torque.
  float frontHandShare = 2.0f * std::min(frontRearHandBrakeBalance, 0.5f);
  float rearHandShare = 2.0f * std::min(1.0f - frontRearHandBrakeBalance, 0.5f);
  ForEachAxle(*a, [&](Axle& axle, int kind) {
    float brakeShare = kind == 0 ? frontShare : kind == 1 ? rearShare : 1.0f;
    float handShare = kind == 0 ? frontHandShare : kind == 1 ? rearHandShare : 1.0f;
    for (const auto& ref : axle.wheels) {
      if (Wheel* w = ref.get()) {
        w->brakeFrictionTorque = brakeShare * axle.brakeFrictionTorque;
        w->handbrakeFrictionTorque = handShare * axle.handbrakeFrictionTorque;
      }
    }
  });
}

void CarDynamics::SetTiresType() {
  Axles* a = axles.get();
  if (!a) return;
  ForEachAxle(*a, [](Axle& axle, int) {
    for (const auto& ref : axle.wheels) {
      if (Wheel* w = ref.get()) LoadTiresData(*w, axle.tires);
    }
  });
}

float CarDynamics::RoundTo(float value, int precision) {
  double scale = std::pow(10.0, precision);
  // nearbyint follows the current rounding mode, by default halves to even: 0.125 at precision 2
  // becomes 0.12.
  return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

void CarDynamics::FixPhysX() {
  // The engine's bodies always use continuous collision where they need it; what remains is the
  // move of the centre of mass.
  if (engine::Rigidbody* rb = body.get()) rb->SetCenterOfMass(rb->centerOfMass() - deltaCenterOfMass);
}

// Adds up the widths along x of the colliders that are not wheels. Overlap is not taken out:
// widths of 1.8 and 1.2 give 3.0 wherever they lie.
float CarDynamics::BoundingSize(const std::vector<engine::Collider*>& colliders) {
  int wheelLayer = engine::Layers::FromName("Wheel");
  float size = 0.0f;
  for (const engine::Collider* c : colliders) {
    if (!c) continue;
    const engine::GameObject* o = c->gameObject();
    // A negative layer number skips the layer test, leaving the Wheel component to mark the
    // wheels.
    if ((wheelLayer >= 0 && o->layer == wheelLayer) || o->GetComponent<Wheel>()) continue;
    size += c->bounds().size().x;  // Twice the extent
  }
  return size;
}

bool CarDynamics::AllWheelsOnGround() const {
  const Axles* a = axles.get();
  if (!a || a->allWheels.empty()) return false;
  for (const auto& ref : a->allWheels) {
    const Wheel* w = ref.get();
    // A lost wheel link counts as off the ground, which also stops the yaw torque in
    // Arcader::TorqueHelper.
    if (!w || !w->onGroundDown) return false;
  }
  return true;
}

float CarDynamics::GetCentrifugalAccel() const {
  const Axles* a = axles.get();
  const engine::Rigidbody* rb = body.get();
  if (!a || !rb) return 0.0f;
  float sum = 0.0f;
  for (const auto& ref : a->allWheels) {
    // Averages the side force over the wheel count taken in Awake. Four wheels at 3000 on a 1200
    // kg body give 2.5.
    if (const Wheel* w = ref.get()) sum += w->Fy * invAllWheelsLength;
  }
  return sum / rb->mass();
}

void CarDynamics::FixedUpdate() {
  engine::Rigidbody* rb = body.get();
  if (!rb) return;
  Axles* a = axles.get();
  // The flag limits the warning to once per component instead of once per step.
  if ((!a || a->allWheels.empty()) && !warnedNoWheels_) {
    warnedNoWheels_ = true;
    engine::Log::Warning("Rolvex: car has no wheels (" + gameObject()->name + ")");
  }
  // Overrides a centre set on the body alone; a lasting change has to move the marker.
  if (centerOfMass) rb->SetCenterOfMass(centerOfMass->localPosition());
  fixedTimeStepScalar = 0.02f / engine::Time::fixedDeltaTime();
  invFixedTimeStepScalar = 1.0f / fixedTimeStepScalar;
  velo = std::fabs(glm::dot(rb->velocity(), transform().forward()));
  if (!a) return;
  AntiRollBars(*a);
  LoadSplit(*a, *rb);
  ForceFeedbackMoment(*a);
}

// Anti-roll bars push the more compressed side down and lift the other.
void CarDynamics::AntiRollBars(Axles& a) {
  ForEachAxle(a, [&](Axle& axle, int) {
    Wheel* left = axle.leftWheel.get();
    Wheel* right = axle.rightWheel.get();
    // An axle with a wheel missing is skipped. Otherwise compressions of 0.08 and 0.05 at rate
    // 10000 give 300 on the left and -300 on the right.
    if (!left || !right) return;
    float f = (left->compression - right->compression) * axle.antiRollBarRate;
    antiRollBarForce = f;
    left->antiRollBarForce = f;
    right->antiRollBarForce = -f;
  });
}

// The measured and the static front/rear load split, and from how far they differ the rear grip
// balance the tyres read.
void CarDynamics::LoadSplit(const Axles& a, const engine::Rigidbody& rb) {
  normalForceF = Wheel::Mean(a.frontAxle.wheels, &Wheel::normalForce);
  normalForceR = Wheel::Mean(a.rearAxle.wheels, &Wheel::normalForce);
  // With no load on the wheels, as in a jump, the previous split is kept rather than dividing by
  // zero.
  if (normalForceF + normalForceR != 0.0f) {
    frontRearWeightRepartition = RoundTo(normalForceF / (normalForceF + normalForceR), 2);
  }
  // Gravity's y is negative downwards, so W comes out positive: a quarter of the car's weight, the
  // static load per wheel when the centre lies at z = 0. Moving the centre forward raises the
  // front figure and lowers the rear by the same amount.
  float W = -0.25f * rb.mass() * engine::Physics::gravity().y;
  frontnforce = (zlocalPosition + 1.0f) * W;
  backnforce = (1.0f - zlocalPosition) * W;
  if (normalForceR != 0.0f) factor1 = normalForceF / normalForceR;
  if (backnforce != 0.0f) factor2 = frontnforce / backnforce;
  // Moves the static ratio a quarter of the way towards 1. With z = 0.1 the ratio is 1.1 / 0.9 =
  // 1.222 and factor3 is 1.167.
  factor3 = factor2 + (1.0f - factor2) * 0.25f;
  deltaFactor = std::fabs(factor3 - factor1);
  // Continuing that case, a measured ratio of 1.5 differs by 0.333 and gives 0.833, while a ratio
  // of 1.0 gives 1.0.
  factor = std::clamp(factor3 - deltaFactor, 0.25f, 1.0f);
}

// The mean aligning moment of the steered wheels.
void CarDynamics::ForceFeedbackMoment(const Axles& a) {
  // Cleared first, so the result is 0 when feedback is off or no wheel steers.
  forceFeedback = 0.0f;
  if (!enableForceFeedback) return;
  float sum = 0.0f;
  int n = 0;
  for (const auto& ref : a.allWheels) {
    const Wheel* w = ref.get();
    // Testing for nonzero also takes in rear wheels that steer, whose maximum angle is stored
    // negative.
    if (w && w->maxSteeringAngle != 0.0f) {
      sum += w->Mz;
      ++n;
    }
  }
  if (n > 0) forceFeedback = sum / static_cast<float>(n);
}

}  // namespace game
