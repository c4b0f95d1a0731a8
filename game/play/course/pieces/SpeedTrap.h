#pragma once
// A speed trap pays by the car's speed along the world's x axis as it drives in: 5 below 5 m/s,
// 15 below 15, 25 below 30, else 50; on every entry of a car collider, the wall collider's too,
// so traps are placed across the x axis.

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

class SpeedTrap : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  static int32_t GetPointsForSpeed(int32_t speed);
  // |trunc(x)| of a world velocity, in whole m/s.
  static int32_t RecordedSpeed(float worldX);

  int32_t recordedSpeed = 0;
};

}  // namespace game
