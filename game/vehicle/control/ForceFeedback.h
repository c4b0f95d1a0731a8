#pragma once
// The desktop steering wheel's force feedback: the settings the car-setup text reads and writes.
// Driving the device comes with the force-feedback code itself.
// Unused by the game: no car it builds carries one.

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

class ForceFeedback : public engine::Behaviour {
 public:
  int32_t factor = 1000;          // Force units per unit of aligning moment step
  float multiplier = 0.5f;        // Scales the aligning moment
  float smoothingFactor = 0.5f;   // Share of the new force each step
  int32_t clampValue = 20;        // Largest aligning moment used
  bool invertForceFeedback = false;
};

}  // namespace game
