#pragma once
// A mouse input source: buttons for throttle, brake and handbrake, the pointer's x for steering.
// No car of the game selects it.

#include <string>

#include "game/vehicle/control/CarController.h"

namespace game {

class MouseCarController : public CarController {
 public:
  void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput, float& clutchInput,
                int& targetGear) override;

  std::string clutchAxis = "Clutch";
  std::string shiftUpButton = "ShiftUp";
  std::string shiftDownButton = "ShiftDown";
  std::string startEngineButton = "StartEngine";  // Unused by the game
};

}  // namespace game
