#pragma once
// The wrong-way countdown the direction checker owns: shown as the sign
// "WarningGameHUD/Warning" with its digits ("Warning/WrongDirection/timer"), it counts 6 s down
// on game time, beeps at each whole second it passes and ends a running run when it reaches 1:
// a car that keeps going the wrong way sees 5, 4, 3, 2, 1 and loses the run after 5 s.

#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class WrongDirectionTimer {
 public:
  static constexpr float COUNTDOWN_TIME = 6.0f;

  // Finds the sign and its digits in the current world and hides the sign.
  WrongDirectionTimer();

  // Each frame: the countdown, its digits and beeps, and the end of the run.
  void Update();
  // The sign and the countdown from 6 s.
  void Show();
  // The sign hidden, the countdown stopped and back at 6 s.
  void Hide();
  // Not counting, back at 6 s; the sign is left as it is.
  void Reset();

  float currentCountdownTime = COUNTDOWN_TIME;
  bool isCountingDown = false;
  engine::Ref<engine::GameObject> WarningHud;
  engine::Ref<engine::Text> timerDisplay;

 private:
  void ShowSign(bool shown);
  int shownSeconds_ = static_cast<int>(COUNTDOWN_TIME);
  bool warnedNoLevel_ = false;
};

}  // namespace game
