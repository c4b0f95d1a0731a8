#pragma once
// The finished banner of the game-over sequence: "GameOverOverlayGroup" slides in from the left
// with the run's total under "Finished!".

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GameOverOverlay : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> overlay;
  engine::Vec2 initialPosition{0.0f}, finalPosition{0.0f};
  engine::Ref<engine::Text> FinishedLabel, ScoreLabel;

  void Awake() override;
  // Ends when the banner is in place.
  engine::Routine Show(int32_t totalScore);
  void DisableOverlay();
};

}  // namespace game
