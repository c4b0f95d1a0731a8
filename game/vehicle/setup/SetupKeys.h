#pragma once
// The setup text's keys in one table: for every key, the group of sections it lives in, the form
// of its value and the field of the car it reads and writes. The reader and the writer both run
// through it. The writer writes the groups and keys in the table's order, so a new file lists
// them that way; the reader takes the groups in the load order (Setup.cpp), which reads a few of
// them earlier (the gear count before the ratios, the engine's speed range before its torque
// curve). The rules a key has beyond "parse, then store" are on its row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class AerodynamicResistance;
class Arcader;
class CarController;
class CarDynamics;
class Drivetrain;
class ForceFeedback;
class FuelTank;
class Wheel;
class Wing;
struct Axle;
struct MyPhysicMaterial;

namespace SetupKeys {

// How a value is written in the text.
enum class Form {
  Float,     // "1.5"
  Int,       // "3"
  Bool,      // "true"/"false" in any case; written "True"/"False"
  Vector,    // "(x,y,z)"
  Name,      // A name; the key's own rule reads it
  Presence,  // Written as a bool; the reader only sees that the key has a value
};

using Value = std::variant<float, int32_t, bool, engine::Vec3, std::string>;

// The sections a key lives in. One section each: body, the engine's three groups ("engine"),
// transmission and gears ("transmission"), brakes, controllerType, arcader, forcefeedback. One per
// axle ("suspensions-frontAxle", "brakes-rearAxle", "tires-otherAxle1" ...), per assigned wheel
// ("wheels-frontAxle-left" ...), per wing ("wing1" ...), per input source ("axisController",
// "mouseController"), per surface ("physicMaterials-track" ...) and per fuel tank ("fuelTank-1" ...).
enum class Group {
  body,
  enginePower,   // Read only without a torque curve
  engineLimits,  // Read before the torque curve, which may set maxRPM
  engine,
  transmission,
  gears,         // Read before the rest of the transmission: the count sizes the ratio array
  suspensions,
  axleBrakes,
  brakes,
  tires,
  wheels,
  wings,
  controllerType,
  controller,
  physicMaterials,
  arcader,
  fuelTank,
  forcefeedback,
};

// The parts of the car that one section's keys land in; those the section has no use for, or the
// car lacks, are null.
struct Parts {
  engine::Rigidbody* body = nullptr;
  CarDynamics* dynamics = nullptr;
  AerodynamicResistance* aero = nullptr;
  Drivetrain* drivetrain = nullptr;
  Axle* axle = nullptr;
  Wheel* wheel = nullptr;
  Wing* wing = nullptr;
  CarController* controller = nullptr;
  MyPhysicMaterial* material = nullptr;
  Arcader* arcader = nullptr;
  FuelTank* tank = nullptr;
  ForceFeedback* forceFeedback = nullptr;
  std::string_view filePath = {};  // Named in the warnings
};

struct Key {
  Group group;
  std::string name;
  Form form;
  // The field's value as the writer writes it; nothing when the car has no such field (it lacks
  // the part, or the gear lies beyond its ratio array): then the key is neither read nor written.
  std::function<std::optional<Value>(const Parts&)> get = nullptr;
  // Stores a value the reader parsed (of the alternative `form` gives).
  std::function<void(Parts&, const Value&)> set = nullptr;
  bool read = true;                // False: written, never read
  std::string_view oldName = {};   // An older spelling, read first; the key itself only without it
  std::string_view keepText = {};  // A value of exactly this text leaves the field as it is
  // A parsed value this refuses is not stored: the reader warns as for text it cannot parse.
  std::function<bool(const Value&)> valid = nullptr;
};

// The engine speeds a setup text may give, in rpm: every engine and gearbox speed and every row of
// a torque curve. Loops over engine speed stay short and no speed overflows its arithmetic.
inline constexpr float kMaxSetupRPM = 30000.0f;
bool ValidRPM(float rpm);

// Every key, in the writer's order.
const std::vector<Key>& Table();

// The value in the form the reader reads; nothing when the text does not hold one.
std::optional<Value> Parse(Form form, std::string_view text);
std::string Format(const Value& value);

}  // namespace SetupKeys
}  // namespace game
