#pragma once
// The pause and restart keys of a run (RUNNING and PAUSED): Escape or "Start" toggles the pause
// screen; "Restart" reloads the event scene and drops the recording.

namespace game {

class GUI_InputManager {
 public:
  virtual ~GUI_InputManager() = default;
  virtual void Update();

 private:
  bool warnedNoPauseScreen_ = false;
};

}  // namespace game
