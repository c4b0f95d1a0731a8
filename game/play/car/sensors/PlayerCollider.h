#pragma once
// On the car: what the car touches becomes game reactions. An impact makes sparks at the first
// contact and rumbles both pad motors by its speed; in an event a hard one (above 17 m/s) counts
// a crash for the scoring at every qualifying contact point: where the body collider ("Collider")
// touches anything but the event's ground, or where the cabin's wall collider ("ColliderWall")
// scrapes by at more than 24 m/s along the world's x axis. Bonus blocks, clipping points and
// trackside tyres have their own sounds and crash nothing. A lasting scrape throws a spark every
// fourth contact step while the car moves.

#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

class PlayerCollider : public engine::Behaviour {
 public:
  static constexpr int NUM_FRAMES_TO_SKIP = 4;
  static constexpr float kCrashSpeed = 17.0f;      // m/s relative, exclusive
  static constexpr float kWallCrashSpeed = 24.0f;  // m/s world x, exclusive
  static constexpr float kTyreSpeed = 10.0f;       // m/s, exclusive

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;
  // Places the ambient dust 25 m above the car, as its child.
  void LoadAmbientDust();

  float MAX_MAGNITUDE = 50.0f;
  engine::Ref<engine::ParticleSystem> sparks;
  int skipFrames = 0;

 private:
  void EmitSparks(const engine::Collision& collision, int count);
  bool warnedNoBody_ = false;
};

// A ground's own sensor: notes each collision.
class PlayerColliderGround : public engine::Behaviour {
 public:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
