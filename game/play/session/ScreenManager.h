#pragma once
// Which of the event's screens, HUD, car sounds and night lights show in each game state,
// applied every frame. Objects the scene lacks are skipped (each logged once when looked up).

#include "engine/core/Object.h"

namespace engine {
class BlurEffect;
}

namespace game {

class PreGameScreen;
class CountdownTimer;
class PlayerManager;
class TheDarkKnightManager;

class ScreenManager {
 public:
  // Finds "PreGame", "CountdownOverlay", "InGameOverlay", "TheDarkKnightManager" and the main
  // camera's blur; `player` mutes and unmutes the car.
  explicit ScreenManager(PlayerManager* player);
  virtual ~ScreenManager() = default;

  virtual void Update();
  virtual void OnGameOver();
  bool IsNightEvent() const { return isNightEvent; }

  engine::Ref<PreGameScreen> pregameScreen;
  engine::Ref<CountdownTimer> countDownScreen;
  engine::Ref<engine::GameObject> inGameHUD;
  bool isNightEvent = false;
  engine::Ref<TheDarkKnightManager> theDarkKnightManager;
  engine::Ref<engine::BlurEffect> cameraBlur;

 protected:
  struct NoScene {};
  explicit ScreenManager(NoScene) {}

 private:
  void ShowHud(bool show);
  void Navigation(bool show);
  void Countdown(bool show);
  void CarAudio(bool muted);
  void PreGameLights(bool on);
  PlayerManager* player_ = nullptr;
};

}  // namespace game
