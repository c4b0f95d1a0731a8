#pragma once
// The in-level pause screen, on the scene object "LevelPauseOverlay" with its PauseAnimation:
// Escape or "Start" during a run slides in the left panel (the event's mode and track) and the
// right one (Continue, Restart, Finish); time nearly stops (1/1000), the camera image is blurred
// and the sound muffled. A toggle within 0.45 s of real time of the last show or hide is
// ignored entirely, so a quick second press can neither hide the screen nor cut its slide short.

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

namespace game {

class PauseAnimation;

class LevelPauseScreen : public engine::Behaviour {
 public:
  static constexpr float TIME_OUT_TIME = 0.45f;  // s of real time

  engine::Ref<engine::GameObject> PauseScreen;  // The canvas object
  engine::Ref<engine::Text> GameModeText, LevelTypeText;
  engine::Ref<engine::GameObject> FirstSelectedObject;  // Continue
  engine::Ref<PauseAnimation> pauseScreenAnimation;
  bool isActive = false;
  float timeOut = 0.0f;

  void Awake() override;
  void Update() override;
  // From the level's input handler in RUNNING or PAUSED: hides the screen when shown, else shows it.
  virtual void Toggle();
  void Continue();
  void Restart();
  void Finish();
  void SetText(const std::string& GameModeLabel, const std::string& LevelLabel);
  void ResetSelectedObject();
  void ResetTimeOutTime() { timeOut = 0.0f; }

  int toggles() const { return toggles_; }

 private:
  engine::Routine Show();
  engine::Routine Hide();
  void FindLabels();
  void ShowCanvas(bool show);
  int toggles_ = 0;
};

}  // namespace game
