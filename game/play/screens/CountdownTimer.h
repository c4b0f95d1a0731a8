#pragma once
// The start countdown of an event, on the scene object "CountdownOverlay": its panel (the child
// "Panel", label "Panel/Label") slides in from the left, shows 3, 2 and 1 one second apart with
// a low beep each, then "Go!" with a high beep, slides out and only then releases the run. All
// waits and slides count game time. The pre-game screen's Play runs Overview and waits on it;
// the level's screen switch shows the panel in COUNTDOWN and hides it in the other states.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class CountdownTimer : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> timerDisplay;  // Set by the scene; else "Panel/Label"
  engine::Ref<engine::RectTransform> panel;  // Set by the scene; else "Panel"
  int currentCountdownTime = 0;
  int COUNTDOWN_TIME_FROM = 3;
  bool IsCountdownRunning = false;
  engine::Vec2 InitialPosition{0.0f};
  engine::Vec2 FinalPosition{0.0f};

  void Awake() override;
  // The whole countdown; ends once the run has been released. A second call while one runs
  // ends at once and leaves the running one alone.
  engine::Routine Overview();
  // Shows or hides the panel.
  virtual void Toggle(bool show);
  bool shown() const { return shown_; }

 private:
  void Init();
  engine::Routine Countdown();
  engine::Routine Slide(bool in);
  bool shown_ = false;
};

}  // namespace game
