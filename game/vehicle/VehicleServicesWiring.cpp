/*
 * Ties a car to a world without a player by filling the callbacks of that world's VehicleServices.
 * Headless supplies the settings and leaves effects and replay playback off. Driven builds on
 * Headless and adds input callbacks, each of which calls the scripted driver anew on every read,
 * so a driver that keeps its own state sees several calls per step.
 */
#include "game/vehicle/VehicleServicesWiring.h"

#include <utility>

#include <algorithm>

#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/vehicle/VehicleServices.h"

namespace game {
namespace VehicleServicesWiring {

void Headless(Settings settings) {
  VehicleServices::Reset();
  VehicleServices& s = VehicleServices::Get();
  if (settings) {
    s.getInt = std::move(settings);
  } else {
    s.getInt = [](std::string_view, int32_t defaultValue) { return defaultValue; };
  }
  // The effects level 0..10 of the same settings; no sound service plays effects.
  s.effectsVolume = [getInt = s.getInt] {
    // Reads through its own copy of getInt, so replacing s.getInt later leaves this volume alone.
    // Clamping first turns a stored 15 into 1.0; 7 gives 0.7.
    int level = getInt(PlayerPrefsConstants::GAME_SETTINGS_EFFECTS_VOLUME, 10);
    return static_cast<float>(std::clamp(level, 0, 10)) / 10.0f;
  };
  s.playSoundEffect = nullptr;
  s.replayIsPlayback = [] { return false; };
  s.overrideInputForPlayback = [](ReplayInputs&) { return false; };
  s.updatePlayerInputs = nullptr;
}

void Driven(std::function<ScriptedDriver()> driver, Settings settings) {
  // Must come first, because Headless resets the services and would drop the callbacks set below.
  Headless(std::move(settings));
  VehicleServices& s = VehicleServices::Get();
  s.actionValue = [driver](std::string_view action) {
    ScriptedDriver d = driver();
    if (action == "Throttle") return d.throttle;
    if (action == "Brake") return d.brake;
    if (action == "Horizontal") return d.steer;
    if (action == "Handbrake") return d.handbrake;
    if (action == "Clutch") return d.clutch;
    return 0.0f;
  };
  // An analog steering input: the processed value is the raw one.
  s.actionAxis = [driver](std::string_view action) { return action == "Horizontal" ? driver().steer : 0.0f; };
  s.actionPressedThisFrame = [driver](std::string_view action) {
    ScriptedDriver d = driver();
    return (action == "ShiftUp" && d.shiftUp) || (action == "ShiftDown" && d.shiftDown);
  };
  s.arrowKey = [](VehicleServices::Arrow) { return false; };
}

}  // namespace VehicleServicesWiring
}  // namespace game
