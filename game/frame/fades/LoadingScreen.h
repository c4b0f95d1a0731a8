#pragma once
// The loading scene (3). It loads the fade service's target in the background with the
// activation held, and lets the target in once the load is nearly done, under a short white
// flash; for the overworld, whose hint is on, no sooner than 4.5 s after the loading scene
// started. With no valid target it logs once and goes to the main menu instead of waiting
// forever.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/GameServices.h"

namespace engine {
class World;
}

namespace game {

class LoadingScreen : public engine::Behaviour {
 public:
  static constexpr float LOAD_TIME_MIN_FOR_HINT = 4.5f;  // s the overworld's hint stays up
  static constexpr int kFallbackScene = 40;              // The main menu
  // From the start of the background load until the activation is allowed.
  static inline const WorldLocal<bool> isLoading;

  static bool IsLoading();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ActivateScene();

  std::shared_ptr<engine::AsyncOperation> async;  // The target's background load
  float loadTime = 0.0f;                          // s of frame time since the scene started

 private:
  bool activationAllowed_ = false;
};

// Scene 3: the loading screen and the hint label.
void BuildLoadingScene(engine::World& world);

}  // namespace game
