#pragma once
// The lights of a night event, on the scene object "TheDarkKnightManager": the three lights of
// the pre-game view and the player car's headlights. It starts after the scene root, so the car
// exists when it looks for the headlights.

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Light;
}

namespace game {

class TheDarkKnightManager : public engine::Behaviour {
 public:
  int ExecutionOrder() const override { return 100; }
  void Start() override;

  // The three pre-game lights on or off.
  void ToggleLights(bool on);
  // Every headlight on (the argument is not consulted).
  void TogglePlayerHeadlights(bool on);

  engine::Ref<engine::Light> PreGameDirectionalLight;
  engine::Ref<engine::Light> PreGameDirectionalLight2;
  engine::Ref<engine::Light> PreGameSpotLight;
  std::vector<engine::Ref<engine::Light>> PlayerHeadlights;
  float AmbientLightIntensity = 0.0f;
};

}  // namespace game
