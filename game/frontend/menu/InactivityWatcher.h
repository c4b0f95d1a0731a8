#pragma once
// Returns a main menu left idle for INACTIVITY_TIME to the splash scene, when the splash setting
// asks for it (it never does on this platform: the settings store answers no).

#include "engine/core/Object.h"

namespace game {

class SettingsManager;

class InactivityWatcher : public engine::Behaviour {
 public:
  static constexpr float INACTIVITY_TIME = 200.0f;  // s without input
  static constexpr int kSplashScene = 2;

  float elapsedTime = 0.0f;  // s without input so far
  engine::Ref<SettingsManager> settingsManager;

  void Start() override;
  void Update() override;

 private:
  void ReturnToSplash();
  bool returned_ = false;  // The return runs once, not every frame of its fade
};

}  // namespace game
