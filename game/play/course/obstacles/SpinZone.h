#pragma once
// The spin zone: spin the car inside the zone with a wheel slipping over 2 m/s, whatever the
// speed; it ticks as the angle grows. A full circle pays 3000.

#include <cstdint>

#include "game/play/course/obstacles/SpinningObstacle.h"

namespace game {

class SpinZone : public SpinningObstacle {
 public:
  static constexpr float kSlipForProgress = 2.0f;   // m/s, exclusive
  static constexpr float kTickSpacing = 0.1f;       // s between ticks, exclusive

  void UpdateProgressAudio(float newAngle) override;
  virtual void OnSpinZoneCompleted() = 0;

 protected:
  int32_t ZonePoints() const override { return 3000; }
  bool Qualifies() override { return AnyWheelSlipsAbove(kSlipForProgress); }
  void Completed() override { OnSpinZoneCompleted(); }
  const char* CompleteLog() const override { return "updating complete"; }
};

class LevelSpinZone final : public SpinZone {
 public:
  void OnSpinZoneCompleted() override;
};

}  // namespace game
