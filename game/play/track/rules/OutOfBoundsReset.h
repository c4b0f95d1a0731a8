#pragma once
// A volume beside the track (water, mostly) that puts a car that falls in back on the road: the
// splash, a white flash, and under its cover the car at the volume's reset point (its first
// child), 0.5 m up, on its wheels, facing where it faced, at rest. Each entry of a car's counted
// collider (tagged "Car", not the wall collider) also counts a fall for the statistics and the
// event challenges.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class OutOfBoundsReset : public engine::Behaviour {
 public:
  static constexpr float kLift = 0.5f;  // m above the reset point

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Transform* placeToPutPlayer = nullptr;  // The first child; nullptr without one
  engine::Ref<engine::GameObject> player;
  bool playSplashSound = true;

 private:
  engine::Routine ResetPlayer(engine::Vec3 splashAt);
  bool warnedNoPlayer_ = false;
  bool warnedNoPoint_ = false;
};

// The water itself: a marker on the water's volume, with the water's transform; the reset beside
// it does the work.
class WaterCollider : public engine::Behaviour {
 public:
  engine::Transform* waterTransform = nullptr;
};

}  // namespace game
