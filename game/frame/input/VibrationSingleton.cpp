#include "game/frame/input/VibrationSingleton.h"

#include <algorithm>

#include "game/GameServices.h"

namespace game {

namespace {
// The world's requests: a new world starts with none.
const WorldLocal<VibrationSingleton> requests;
}  // namespace

VibrationSingleton& VibrationSingleton::Instance() { return *requests; }

void VibrationSingleton::SetLeftMotorStrength(float strength) { leftStrength = std::max(leftStrength, strength); }
void VibrationSingleton::SetRightMotorStrength(float strength) { rightStrength = std::max(rightStrength, strength); }
void VibrationSingleton::VibrateLeftMotor(float seconds, float strength) { pulses.push_back({true, seconds, strength}); }
void VibrationSingleton::VibrateRightMotor(float seconds, float strength) {
  pulses.push_back({false, seconds, strength});
}

void VibrationSingleton::ClearVibration() {
  leftStrength = 0.0f;
  rightStrength = 0.0f;
  pulses.clear();
}

}  // namespace game
