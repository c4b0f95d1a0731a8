#pragma once
// The controls overlay of a replay being watched, on the scene object "ReplayOverlay": its
// canvas (the replay screen) with the touch buttons and the progress bar, hidden until a replay
// plays. The replay manager shows it when playback starts, hides it when it stops, and the hide
// and show controls toggle it.

#include "engine/core/Object.h"

namespace game {

class ReplayControlsOverlay : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> ReplayScreen;  // The canvas
  bool isActive = false;

  void Start() override;
  void Enable();
  void Disable();
  void Toggle();
};

// The replay's progress: the bar image's width follows the key being played over the key count.
class ReplayProgressBar : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> progressImage;
  void Update() override;
};

}  // namespace game
