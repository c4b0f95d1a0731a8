#pragma once
// A fuel tank on one of the car's children. The drivetrain reads whether it still holds fuel;
// the tank's own body, mass and burning come with the tank's own code.

#include "engine/core/Object.h"

namespace game {

class FuelTank : public engine::Behaviour {
 public:
  float currentFuel = 50.0f;  // l
};

}  // namespace game
