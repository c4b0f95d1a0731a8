#pragma once
// One way for a program that drives the car itself (the tests, the drive-test tool, the
// benchmarks, the fuzz targets) to tie it to its surroundings: the player's settings at their
// defaults or from the program, no replay playing back and no recorder, and the player's actions
// from a scripted driver. Each call starts again from the defaults of `VehicleServices::Get()`
// (the current world's ties) and sets the fields it names.

#include <cstdint>
#include <functional>
#include <string_view>

namespace game {

// What a scripted driver does this frame: the named actions "Throttle", "Brake", "Horizontal"
// (also as the processed steering the drift assist reads), "Handbrake" and "Clutch" (0..1,
// steering -1..1), and presses of "ShiftUp" and "ShiftDown".
struct ScriptedDriver {
  float throttle = 0.0f, brake = 0.0f, steer = 0.0f, handbrake = 0.0f, clutch = 0.0f;
  bool shiftUp = false, shiftDown = false;
};

namespace VehicleServicesWiring {

// The player's int settings by key; empty: each answers the default it is asked with.
using Settings = std::function<int32_t(std::string_view key, int32_t defaultValue)>;

// No save store, no replay playing back, nothing recorded, no sound effects (the car's own sounds
// play at the settings' effects volume); the input stays the world's own.
void Headless(Settings settings = nullptr);
// Headless, with the actions and the arrow keys of `driver()` (no arrow key is held), asked each
// time the car reads them.
void Driven(std::function<ScriptedDriver()> driver, Settings settings = nullptr);

}  // namespace VehicleServicesWiring
}  // namespace game
