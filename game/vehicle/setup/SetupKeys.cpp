/*
 * Describes the setup text as a table of keys, each knowing its group, its name, the form of its
 * value and how to get it from and set it on a car part. Small builder functions make the keys,
 * wrappers add a rule such as a valid range or an old spelling, and BuildTable lists them. Setup
 * walks the table: to read, it parses the text by form, checks it and calls the setter; to write,
 * it calls the getter and formats the result. The order of the table matters to both directions.
 */
#include "game/vehicle/setup/SetupKeys.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/body/AerodynamicResistance.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/FuelTank.h"
#include "game/vehicle/body/Wing.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/control/ForceFeedback.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/setup/SetupText.h"
#include "game/vehicle/wheel/MyPhysicMaterial.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {
namespace SetupKeys {

namespace {

namespace st = SetupText;

// The largest gear count a text may ask for (the writer writes at most 20 ratios).
constexpr int32_t kMaxGears = 20;

// Derives the form from the field's type, so Parse produces the very alternative that the setter's
// std::get<T> asks for. A form that disagreed with the type would make std::get throw.
template <class T>
constexpr Form FormOf() {
  if constexpr (std::is_same_v<T, float>) return Form::Float;
  if constexpr (std::is_same_v<T, int32_t>) return Form::Int;
  if constexpr (std::is_same_v<T, bool>) return Form::Bool;
  if constexpr (std::is_same_v<T, engine::Vec3>) return Form::Vector;
}

// A key stored as it stands in a field of one part (the field may be the part's base class's).
template <class Part, class Owner, class T>
  requires std::is_base_of_v<Owner, Part>
Key Field(Group group, std::string name, Part* Parts::*part, T Owner::*member) {
  Key key{group, std::move(name), FormOf<T>()};
  // Captures which member to use, not an object. The car's parts arrive with each call, so one
  // table serves any number of cars.
  key.get = [part, member](const Parts& p) -> std::optional<Value> {
    const Part* o = p.*part;
    if (!o) return std::nullopt;
    return Value(o->*member);
  };
  // Doesn't test the part for null. Whoever calls set must first have had a value from get, as
  // Setup::ReadSection does.
  key.set = [part, member](Parts& p, const Value& v) { (p.*part)->*member = std::get<T>(v); };
  return key;
}

// A key read and stored through the part's own getter and setter (which may clamp).
template <class Part, class Owner, class T>
  requires std::is_base_of_v<Owner, Part>
Key Property(Group group, std::string name, Part* Parts::*part, T (Owner::*get)() const, void (Owner::*set)(T)) {
  // T is deduced from the getter and from the setter, so both must use exactly the same type. That
  // type also fixes the form.
  Key key{group, std::move(name), FormOf<T>()};
  key.get = [part, get](const Parts& p) -> std::optional<Value> {
    const Part* o = p.*part;
    if (!o) return std::nullopt;
    return Value((o->*get)());
  };
  key.set = [part, set](Parts& p, const Value& v) { ((p.*part)->*set)(std::get<T>(v)); };
  return key;
}

// A key whose value is a name: the writer writes `name(part)`, the reader hands the raw text to
// `apply`.
template <class Part>
Key Named(Group group, std::string name, Part* Parts::*part, std::string (*get)(const Part&),
          void (*apply)(Parts&, std::string_view raw)) {
  // The raw text reaches `apply` untrimmed, so trimming, letter case and unknown names are its
  // business. Callers that pass a lambda for `get` must spell out Part, as in Named<Drivetrain>,
  // because it can't be deduced from a lambda.
  Key key{group, std::move(name), Form::Name};
  key.get = [part, get](const Parts& p) -> std::optional<Value> {
    const Part* o = p.*part;
    if (!o) return std::nullopt;
    return Value(get(*o));
  };
  key.set = [apply](Parts& p, const Value& v) { apply(p, std::get<std::string>(v)); };
  return key;
}

// Written from the centre-of-mass marker (the body's centre of mass without one); read through the
// car body, which moves both.
Key CenterOfMass() {
  Key key{Group::body, "centerOfMass", Form::Vector};
  key.get = [](const Parts& p) -> std::optional<Value> {
    // The body alone isn't enough: without the car dynamics there is no value, which also keeps
    // the setter below from running on a null pointer.
    if (!p.dynamics) return std::nullopt;
    const engine::Transform* cog = p.dynamics->transform().Find("COG");
    // Three sources in turn: the "COG" child's local position, then the body's centre of mass,
    // then zero when there is neither.
    return Value(cog ? cog->localPosition() : p.body ? p.body->centerOfMass() : engine::Vec3(0.0f));
  };
  key.set = [](Parts& p, const Value& v) { p.dynamics->SetCenterOfMass(std::get<engine::Vec3>(v)); };
  return key;
}

// The reader skips such a key while the writer still puts it out. Like the wrappers below it takes
// a key and returns it changed, so they can be nested around a builder within the table.
Key WriteOnly(Key key) {
  key.read = false;
  return key;
}

// Read compares this with the trimmed text before parsing. A match leaves the field as it is and
// logs nothing.
Key KeepText(Key key, std::string_view text) {
  key.keepText = text;
  return key;
}

// An engine or gearbox speed: 0..kMaxSetupRPM.
Key Rpm(Key key) {
  // Fits float keys only, since std::get<float> throws on another alternative. It sets `valid` and
  // leaves keepText alone, so it can be combined with KeepText in either order.
  key.valid = [](const Value& v) { return ValidRPM(std::get<float>(v)); };
  return key;
}

// A mass, a length or a radius: above 0 and finite.
Key Positive(Key key) {
  // A refused value keeps the field and is reported by Setup::Read. NaN fails the comparison and
  // infinity fails isfinite.
  key.valid = [](const Value& v) {
    float x = std::get<float>(v);
    return x > 0.0f && std::isfinite(x);
  };
  return key;
}

// As Positive, with 0 kept for "derive it" (the rim radius from the tyre's).
Key PositiveOrZero(Key key) {
  // 0 and 0.3 pass, -0.1 does not; NaN fails the comparison here as well.
  key.valid = [](const Value& v) {
    float x = std::get<float>(v);
    return x >= 0.0f && std::isfinite(x);
  };
  return key;
}

// Concerns reading alone: the old spelling is tried first, and the writer goes on using the key's
// name.
Key OldName(Key key, std::string_view oldName) {
  key.oldName = oldName;
  return key;
}

// Entry `index` of the gear ratios, present while the array reaches it.
Key GearRatio(std::string name, size_t index) {
  // `index` is the place in the array, not the gear number: 0 is reverse, 1 neutral, 2 first gear.
  Key key{Group::gears, std::move(name), Form::Float};
  key.get = [index](const Parts& p) -> std::optional<Value> {
    // This range test also protects the setter, which indexes without one. A ratio for a gear the
    // box doesn't have is therefore passed over on reading and left out on writing.
    if (!p.drivetrain || index >= p.drivetrain->gearRatios.size()) return std::nullopt;
    return Value(p.drivetrain->gearRatios[index]);
  };
  key.set = [index](Parts& p, const Value& v) { p.drivetrain->gearRatios[index] = std::get<float>(v); };
  return key;
}

// The gear count: a new ratio array of count + 2 zeros (reverse, neutral, the gears); a count
// outside 0..20 keeps the array and warns.
Key Gears() {
  Key key{Group::gears, "gears", Form::Int};
  key.get = [](const Parts& p) -> std::optional<Value> {
    if (!p.drivetrain) return std::nullopt;
    // The size is made signed before 2 is taken off, so an empty array gives -2, clamped to 0,
    // rather than a huge unsigned number. Seven entries give 5 gears.
    return Value(std::clamp(static_cast<int32_t>(p.drivetrain->gearRatios.size()) - 2, 0, kMaxGears));
  };
  key.set = [](Parts& p, const Value& v) {
    int32_t gears = std::get<int32_t>(v);
    if (gears >= 0 && gears <= kMaxGears) {
      // Five gears make 7 entries. The old ratios are dropped even when the count is unchanged, so
      // a gear whose ratio the text doesn't give stays at 0. This is why the count has to be read
      // before the ratios.
      p.drivetrain->gearRatios.assign(static_cast<size_t>(gears) + 2, 0.0f);
    } else {
      engine::Log::Warning("Rolvex: gears " + std::to_string(gears) + " in setup file \"" + std::string(p.filePath) +
                           "\" is outside 0.." + std::to_string(kMaxGears) + "; the gear ratios are kept");
    }
  };
  return key;
}

// Serves both directions: the writer stores the name, and FromName compares the text with it.
// Renaming a layout here would therefore stop texts with the former name from being recognised.
std::string_view TransmissionName(Drivetrain::Transmissions t) {
  switch (t) {
    case Drivetrain::Transmissions::RWD: return "RWD";
    case Drivetrain::Transmissions::FWD: return "FWD";
    case Drivetrain::Transmissions::AWD: return "AWD";
    case Drivetrain::Transmissions::XWD: return "XWD";
  }
  return "RWD";
}

// Sets `out` to the one of `values` that `nameOf` names `name`; false (and `out` unchanged) for
// an unknown name.
template <class E>
bool FromName(std::string_view name, std::initializer_list<E> values, std::string_view (*nameOf)(E), E& out) {
  // Names each candidate and compares, so the accepted spellings are exactly those nameOf returns.
  // A value missing from `values` can't be read even if it has a name.
  for (E v : values) {
    if (nameOf(v) == name) {
      out = v;
      return true;
    }
  }
  return false;
}

// The reader takes every layout the writer writes.
void ApplyTransmission(Parts& p, std::string_view raw) {
  using T = Drivetrain::Transmissions;
  // The case of the letters counts: "AWD" is taken, while "awd" matches nothing and leaves the
  // layout as it was, without a warning.
  FromName(st::Trim(raw), {T::RWD, T::FWD, T::AWD, T::XWD}, TransmissionName, p.drivetrain->transmission);
}

void ApplyTires(Parts& p, std::string_view raw) {
  std::string name = st::ToLower(st::Trim(raw));
  // Left without a value on purpose of the call below; it is read only when TiresFromName reports
  // that it knew the name.
  CarDynamics::Tires tires;
  if (CarDynamics::TiresFromName(name, tires)) {
    p.axle->tires = tires;
  } else {
    engine::Log::Warning("Rolvex: tire type \"" + name + "\" in setup file \"" + std::string(p.filePath) +
                         "\" doesn't exist");
  }
}

void ApplyController(Parts& p, std::string_view raw) {
  using C = CarDynamics::Controller;
  // Stores the choice in the field and no more. The switch to that input source follows in
  // Setup::LoadControllerTypeData, which calls SetController after the read.
  FromName(st::ToLower(st::Trim(raw)), {C::axis, C::mouse, C::mobile, C::external}, CarDynamics::ControllerName,
           p.dynamics->controller);
}

// The text only says the car has steer assistance; whether it is on is the player's setting.
Key SteerAssistance() {
  // With the Presence form any text that isn't empty counts, even "false". An empty value is
  // dropped by Setup::Read before it gets here.
  Key key{Group::controller, "steerAssistance", Form::Presence};
  key.get = [](const Parts& p) -> std::optional<Value> {
    if (!p.controller) return std::nullopt;
    return Value(p.controller->steerAssistance);
  };
  key.set = [](Parts& p, const Value&) {
    // The parsed value is ignored; the setting 1 turns the assistance on and any other number
    // turns it off.
    p.controller->steerAssistance = VehicleServices::Get().GetInt("GAME_SETTINGS_STEER_ASSIST", 1) == 1;
  };
  return key;
}

std::vector<Key> BuildTable() {
  using G = Group;
  using P = Parts;
  // Two orders hang on this list. The writer visits groups as they first appear in it, and the
  // reader stores keys of a group from top to bottom, so Gears must stand before the ratio keys
  // that depend on the array it makes.
  std::vector<Key> table = {
      Positive(Property(G::body, "weight", &P::body, &engine::Rigidbody::mass, &engine::Rigidbody::SetMass)),
      Field(G::body, "weightRepartition", &P::dynamics, &CarDynamics::frontRearWeightRepartition),
      CenterOfMass(),
      Field(G::body, "inertiaFactor", &P::dynamics, &CarDynamics::inertiaFactor),
      Field(G::body, "dragCoefficent", &P::aero, &AerodynamicResistance::Cx),
      Field(G::body, "dragArea", &P::aero, &AerodynamicResistance::Area),

      // The player's difficulty overrides maxPower and maxTorque after the gearbox (Setup.cpp).
      Field(G::enginePower, "maxPower", &P::drivetrain, &Drivetrain::maxPower),
      Rpm(Field(G::enginePower, "maxPowerRPM", &P::drivetrain, &Drivetrain::maxPowerRPM)),
      Field(G::enginePower, "maxTorque", &P::drivetrain, &Drivetrain::maxTorque),
      Rpm(Field(G::enginePower, "maxTorqueRPM", &P::drivetrain, &Drivetrain::maxTorqueRPM)),
      Rpm(Field(G::engineLimits, "minRPM", &P::drivetrain, &Drivetrain::minRPM)),
      Rpm(Field(G::engineLimits, "maxRPM", &P::drivetrain, &Drivetrain::maxRPM)),
      Field(G::engine, "revLimiter", &P::drivetrain, &Drivetrain::revLimiter),
      Field(G::engine, "revLimiterTime", &P::drivetrain, &Drivetrain::revLimiterTime),
      Field(G::engine, "engineInertia", &P::drivetrain, &Drivetrain::engineInertia),
      Field(G::engine, "engineFrictionFactor", &P::drivetrain, &Drivetrain::engineFrictionFactor),
      Field(G::engine, "engineOrientation", &P::drivetrain, &Drivetrain::engineOrientation),
      Field(G::engine, "canStall", &P::drivetrain, &Drivetrain::canStall),
      // Through the drivetrain's setters, which clamp.
      Property(G::engine, "fuelConsumptionAtCostantSpeed", &P::drivetrain, &Drivetrain::fuelConsumptionAtCostantSpeed,
               &Drivetrain::SetFuelConsumptionAtCostantSpeed),
      Property(G::engine, "fuelConsumptionSpeed", &P::drivetrain, &Drivetrain::fuelConsumptionSpeed,
               &Drivetrain::SetFuelConsumptionSpeed),

      Named<Drivetrain>(
          G::transmission, "transmissionType", &P::drivetrain,
          [](const Drivetrain& d) { return std::string(TransmissionName(d.transmission)); },
          ApplyTransmission),
      // The final drive comes from the player's difficulty, the gearbox mode from the settings.
      WriteOnly(Field(G::transmission, "finalDriveRatio", &P::drivetrain, &Drivetrain::finalDriveRatio)),
      Field(G::transmission, "drivetrainInertia", &P::drivetrain, &Drivetrain::drivetrainInertia),
      Field(G::transmission, "differentialLockCoefficient", &P::drivetrain, &Drivetrain::differentialLockCoefficient),
      Field(G::transmission, "shifter", &P::drivetrain, &Drivetrain::shifter),
      WriteOnly(Field(G::transmission, "automatic", &P::drivetrain, &Drivetrain::automatic)),
      Field(G::transmission, "autoReverse", &P::drivetrain, &Drivetrain::autoReverse),
      Rpm(Field(G::transmission, "shiftDownRPM", &P::drivetrain, &Drivetrain::shiftDownRPM)),
      // "0" keeps the value; any other text for zero sets 0, which the drivetrain replaces by the
      // rpm of the power peak.
      Rpm(KeepText(Field(G::transmission, "shiftUpRPM", &P::drivetrain, &Drivetrain::shiftUpRPM), "0")),
      Field(G::transmission, "shiftTime", &P::drivetrain, &Drivetrain::shiftTime),
      Field(G::transmission, "clutchMaxTorque", &P::drivetrain, &Drivetrain::clutchMaxTorque),
      Field(G::transmission, "autoClutch", &P::drivetrain, &Drivetrain::autoClutch),
      Rpm(Field(G::transmission, "engageRPM", &P::drivetrain, &Drivetrain::engageRPM)),
      Rpm(Field(G::transmission, "disengageRPM", &P::drivetrain, &Drivetrain::disengageRPM)),
      Gears(),
      GearRatio("gear-ratio-r", 0),
  };
  // Gear k after reverse and neutral.
  for (size_t k = 1; k <= static_cast<size_t>(kMaxGears); ++k) {
    // Gear 1 goes to position 2 and gear 20 to position 21, the last of the 22 entries the largest
    // box has. Keys for all 20 gears exist whatever the car; their getters hide those beyond its
    // array.
    table.push_back(GearRatio("gear-ratio-" + std::to_string(k), k + 1));
  }

  // A second list, because the generated ratio keys have to follow the other gear keys and a loop
  // can't stand inside an initializer list.
  std::vector<Key> rest = {
      Positive(Field(G::suspensions, "suspensionTravel", &P::axle, &Axle::suspensionTravel)),
      Field(G::suspensions, "suspensionRate", &P::axle, &Axle::suspensionRate),
      Field(G::suspensions, "bumpRate", &P::axle, &Axle::bumpRate),
      Field(G::suspensions, "reboundRate", &P::axle, &Axle::reboundRate),
      Field(G::suspensions, "fastBumpFactor", &P::axle, &Axle::fastBumpFactor),
      Field(G::suspensions, "fastReboundFactor", &P::axle, &Axle::fastReboundFactor),
      Field(G::suspensions, "camber", &P::axle, &Axle::camber),
      Field(G::suspensions, "antiRollBarRate", &P::axle, &Axle::antiRollBarRate),
      Field(G::suspensions, "maxSteeringAngle", &P::axle, &Axle::maxSteeringAngle),

      Field(G::axleBrakes, "brakeFrictionTorque", &P::axle, &Axle::brakeFrictionTorque),
      Field(G::axleBrakes, "handbrakeFrictionTorque", &P::axle, &Axle::handbrakeFrictionTorque),
      Field(G::brakes, "frontRearBrakeBalance", &P::dynamics, &CarDynamics::frontRearBrakeBalance),
      Field(G::brakes, "frontRearHandBrakeBalance", &P::dynamics, &CarDynamics::frontRearHandBrakeBalance),

      // Lower-cased; an unknown name keeps the tyres and warns.
      Named<Axle>(
          G::tires, "tireType", &P::axle, [](const Axle& a) { return std::string(CarDynamics::TiresName(a.tires)); },
          ApplyTires),
      Field(G::tires, "forwardGripFactor", &P::axle, &Axle::forwardGripFactor),
      Field(G::tires, "sidewaysGripFactor", &P::axle, &Axle::sidewaysGripFactor),
      Field(G::tires, "tiresPressure", &P::axle, &Axle::tiresPressure),
      Field(G::tires, "optimalTiresPressure", &P::axle, &Axle::optimalTiresPressure),

      Positive(Field(G::wheels, "mass", &P::wheel, &Wheel::mass)),
      Positive(Field(G::wheels, "radius", &P::wheel, &Wheel::radius)),
      PositiveOrZero(Field(G::wheels, "rimRadius", &P::wheel, &Wheel::rimRadius)),
      Positive(Field(G::wheels, "width", &P::wheel, &Wheel::width)),

      Field(G::wings, "dragCoefficient", &P::wing, &Wing::dragCoefficient),
      Field(G::wings, "angleOfAttack", &P::wing, &Wing::angleOfAttack),
      Field(G::wings, "area", &P::wing, &Wing::area),

      // Lower-cased; an unknown name keeps the input source.
      Named<CarDynamics>(
          G::controllerType, "controller", &P::dynamics,
          [](const CarDynamics& cd) { return std::string(CarDynamics::ControllerName(cd.controller)); },
          ApplyController),

      Field(G::controller, "smoothInput", &P::controller, &CarController::smoothInput),
      Field(G::controller, "throttleTime", &P::controller, &CarController::throttleTime),
      Field(G::controller, "throttleReleaseTime", &P::controller, &CarController::throttleReleaseTime),
      Field(G::controller, "maxThrottleInReverse", &P::controller, &CarController::maxThrottleInReverse),
      Field(G::controller, "brakesTime", &P::controller, &CarController::brakesTime),
      Field(G::controller, "brakesReleaseTime", &P::controller, &CarController::brakesReleaseTime),
      // Scaled by the player's steering sensitivity once the section is read (Setup.cpp).
      Field(G::controller, "steerTime", &P::controller, &CarController::steerTime),
      Field(G::controller, "steerReleaseTime", &P::controller, &CarController::steerReleaseTime),
      Field(G::controller, "veloSteerTime", &P::controller, &CarController::veloSteerTime),
      Field(G::controller, "veloSteerReleaseTime", &P::controller, &CarController::veloSteerReleaseTime),
      Field(G::controller, "steerCorrectionFactor", &P::controller, &CarController::steerCorrectionFactor),
      SteerAssistance(),
      Field(G::controller, "SteerAssistanceMinVelocity", &P::controller, &CarController::SteerAssistanceMinVelocity),
      Field(G::controller, "TCS", &P::controller, &CarController::TCS),
      Field(G::controller, "TCSThreshold", &P::controller, &CarController::TCSThreshold),
      Field(G::controller, "TCSMinVelocity", &P::controller, &CarController::TCSMinVelocity),
      Field(G::controller, "ABS", &P::controller, &CarController::ABS),
      Field(G::controller, "ABSThreshold", &P::controller, &CarController::ABSThreshold),
      Field(G::controller, "ABSMinVelocity", &P::controller, &CarController::ABSMinVelocity),
      Field(G::controller, "ESP", &P::controller, &CarController::ESP),
      Field(G::controller, "ESPStrength", &P::controller, &CarController::ESPStrength),
      Field(G::controller, "ESPMinVelocity", &P::controller, &CarController::ESPMinVelocity),

      Field(G::physicMaterials, "grip", &P::material, &MyPhysicMaterial::grip),
      Field(G::physicMaterials, "rollingFriction", &P::material, &MyPhysicMaterial::rollingFriction),
      Field(G::physicMaterials, "staticFriction", &P::material, &MyPhysicMaterial::staticFriction),
      Field(G::physicMaterials, "isSkidSmoke", &P::material, &MyPhysicMaterial::isSkidSmoke),
      Field(G::physicMaterials, "isSkidMark", &P::material, &MyPhysicMaterial::isSkidMark),
      Field(G::physicMaterials, "isDirty", &P::material, &MyPhysicMaterial::isDirty),

      // Switches the drift assist on or off.
      Property(G::arcader, "enabled", &P::arcader, &Arcader::enabled, &Arcader::SetEnabled),
      Field(G::arcader, "minVelocity", &P::arcader, &Arcader::minVelocity),
      Field(G::arcader, "overallStrength", &P::arcader, &Arcader::overallStrength),
      Field(G::arcader, "COGHelperStrength", &P::arcader, &Arcader::COGHelperStrength),
      Field(G::arcader, "torqueHelperStrength", &P::arcader, &Arcader::torqueHelperStrength),
      Field(G::arcader, "gripHelperStrength", &P::arcader, &Arcader::gripHelperStrength),

      // Through the tank's setters, which clamp.
      Property(G::fuelTank, "tankCapacity", &P::tank, &FuelTank::tankCapacity, &FuelTank::SetTankCapacity),
      Property(G::fuelTank, "currentFuel", &P::tank, &FuelTank::currentFuel, &FuelTank::SetCurrentFuel),
      Property(G::fuelTank, "tankWeight", &P::tank, &FuelTank::tankWeight, &FuelTank::SetTankWeight),
      Property(G::fuelTank, "fuelDensity", &P::tank, &FuelTank::fuelDensity, &FuelTank::SetFuelDensity),

      // The car body's switch for the aligning moments.
      Field(G::forcefeedback, "enabled", &P::dynamics, &CarDynamics::enableForceFeedback),
      Field(G::forcefeedback, "factor", &P::forceFeedback, &ForceFeedback::factor),
      Field(G::forcefeedback, "multiplier", &P::forceFeedback, &ForceFeedback::multiplier),
      Field(G::forcefeedback, "smoothingFactor", &P::forceFeedback, &ForceFeedback::smoothingFactor),
      Field(G::forcefeedback, "clampValue", &P::forceFeedback, &ForceFeedback::clampValue),
      // Written with a capital B; the older spelling is read first.
      OldName(Field(G::forcefeedback, "invertForceFeedback", &P::forceFeedback, &ForceFeedback::invertForceFeedback),
              "invertForcefeedback"),
  };
  // Appended at the end, so the group order of both lists carries over. The keys are moved, and
  // `rest` isn't used again.
  table.insert(table.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return table;
}

}  // namespace

// Both ends are included, and NaN fails the comparisons. The rows of the torque curve go through
// this test too, so the curve and the rpm keys accept the same range.
bool ValidRPM(float rpm) { return rpm >= 0.0f && rpm <= kMaxSetupRPM; }

const std::vector<Key>& Table() {
  // Built on the first call and kept for the rest of the program, so references to its keys stay
  // valid. The language makes this initialisation happen once even if several threads arrive
  // together.
  static const std::vector<Key> table = BuildTable();
  return table;
}

// An empty result means the text doesn't fit the form; Setup::Read then warns and keeps the field.
// Ranges are not looked at here but by the key's `valid`.
std::optional<Value> Parse(Form form, std::string_view text) {
  switch (form) {
    case Form::Float:
      if (std::optional<float> v = st::ParseFloat(text)) return Value(*v);
      return std::nullopt;
    case Form::Int:
      if (std::optional<int32_t> v = st::ParseInt(text)) return Value(*v);
      return std::nullopt;
    case Form::Bool:
      if (std::optional<bool> v = st::ParseBool(text)) return Value(*v);
      return std::nullopt;
    case Form::Vector:
      if (std::optional<engine::Vec3> v = st::ParseVector(text)) return Value(*v);
      return std::nullopt;
    // Any text passes as a name, since whether it is a known one is decided by the key's apply
    // function.
    case Form::Name: return Value(std::string(text));
    // The text isn't examined: that the key has a value is the whole message.
    case Form::Presence: return Value(true);
  }
  return std::nullopt;
}

std::string Format(const Value& value) {
  // One overload for each type a value can hold. The bool overload matches exactly, so a switch is
  // written by FormatBool and not as a number; a type added to Value needs its own overload here
  // and a form in Parse.
  struct Formatter {
    std::string operator()(float v) const { return st::FormatFloat(v); }
    std::string operator()(int32_t v) const { return std::to_string(v); }
    std::string operator()(bool v) const { return st::FormatBool(v); }
    std::string operator()(const engine::Vec3& v) const { return st::FormatVector(v); }
    std::string operator()(const std::string& v) const { return v; }
  };
  // Picks the overload by what the value holds at run time, so no form has to be passed in.
  return std::visit(Formatter{}, value);
}

}  // namespace SetupKeys
}  // namespace game
