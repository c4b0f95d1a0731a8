#pragma once
// The countdown before a run, on the scene object "CountdownOverlay" (its panel is the child
// "Panel"). For now the countdown has no length: the first frame in COUNTDOWN starts the run.
// The sliding 3, 2, 1, Go comes with the countdown itself.

#include "engine/core/Object.h"

namespace game {

class CountdownTimer : public engine::Behaviour {
 public:
  void Awake() override;
  void Update() override;
  // Shows or hides the countdown panel.
  virtual void Toggle(bool show);
  bool shown() const { return shown_; }

 private:
  engine::Ref<engine::GameObject> panel_;
  bool shown_ = false;
};

}  // namespace game
