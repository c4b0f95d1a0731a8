#pragma once
// The controls overlay of a replay being watched, on the scene object "ReplayOverlay". For now
// it keeps whether it is shown; its canvas, buttons and progress bar come with the overlay itself.

#include "engine/core/Object.h"

namespace game {

class ReplayControlsOverlay : public engine::Behaviour {
 public:
  void Enable() { isActive = true; }
  void Disable() { isActive = false; }
  void Toggle() { isActive = !isActive; }

  bool isActive = false;
};

}  // namespace game
