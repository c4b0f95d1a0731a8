#pragma once
// The donut zone: circle inside the ring while sliding (speed over 12 m/s in the car's axes and
// a wheel slipping over 3 m/s). A hard hit on its centre (above 7 m/s) starts the circle again.
// A full circle pays 5000.

#include <cstdint>

#include "game/play/course/obstacles/SpinningObstacle.h"

namespace game {

class Donut : public SpinningObstacle {
 public:
  static constexpr float kSpeedForProgress = 12.0f;  // m/s, |v.x| + |v.z|, exclusive
  static constexpr float kSlipForProgress = 3.0f;    // m/s, exclusive
  static constexpr float kHardHit = 7.0f;            // m/s relative, exclusive

  void OnCollisionEnter(const engine::Collision& collision) override;
  virtual void OnDonutCompleted() = 0;

 protected:
  int32_t ZonePoints() const override { return 5000; }
  bool Qualifies() override;
  void Completed() override { OnDonutCompleted(); }
};

class LevelDonut final : public Donut {
 public:
  void OnDonutCompleted() override;
};

}  // namespace game
