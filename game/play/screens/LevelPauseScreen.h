#pragma once
// The in-level pause screen, on the scene object "LevelPauseOverlay" (its panel is the child
// "Panel"). For now Toggle pauses (time nearly stopped) and continues; the sliding panel, its
// blur and filter and its Restart and Finish choices come with the pause screen itself.

#include "engine/core/Object.h"

namespace game {

class LevelPauseScreen : public engine::Behaviour {
 public:
  void Awake() override;
  virtual void Toggle();
  int toggles() const { return toggles_; }

 private:
  engine::Ref<engine::GameObject> panel_;
  int toggles_ = 0;
};

}  // namespace game
