#pragma once
// The score of one run. For now it holds the totals and the hooks the level session calls; the
// drift tick, the combo and the personal best come with the scoring itself.

#include <cstdint>

#include "game/play/session/Manager.h"

namespace game {

class PointsManager : public Manager {
 public:
  // Each running frame (unless the event ignores drift points).
  virtual void Update() {}
  // At game over: banks the combo, keeps the personal best and reports the score.
  virtual void onGameOver() {}
  // A crash of the car: banks the combo and tells the event challenges.
  virtual void Crash();

  int32_t currentDriftPoints = 0;
  int32_t totalPoints = 0;
  int32_t multiplier = 1;
};

class DriftPointsManager : public PointsManager {};
class GymkhanaPointsManager : public PointsManager {};

}  // namespace game
