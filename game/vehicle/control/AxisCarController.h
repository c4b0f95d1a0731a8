#pragma once
// The player's input source: the named actions of input player 0, or the recorded inputs while a
// replay plays back.

#include <string>

#include "game/vehicle/control/CarController.h"

namespace game {

class AxisCarController : public CarController {
 public:
  void Awake() override;
  void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput, float& clutchInput,
                int& targetGear) override;

  // Unused by the game: trigger axes of one pad layout, read from the plain input.
  float GetNormalizedRightTriggerInputForMac(const std::string& axis) const;
  float GetNormalizedLeftTriggerInputForMac(const std::string& axis) const;

  std::string throttleAxis = "Throttle";
  std::string brakeAxis = "Brake";
  std::string steerAxis = "Horizontal";
  std::string handbrakeAxis = "Handbrake";
  std::string clutchAxis = "Clutch";
  std::string shiftUpButton = "ShiftUp";
  std::string shiftDownButton = "ShiftDown";
};

}  // namespace game
