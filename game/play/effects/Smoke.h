#pragma once
// Tyre smoke and flying tyre chunks at the rear axle: both emit while the player's car slides
// sideways faster than 2 m/s with every wheel on the ground. At night the smoke is the darker
// night smoke. The smoke's rate and particle limit follow the graphics quality setting.

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class CarDynamics;

class Smoke : public engine::Behaviour {
 public:
  static constexpr float kSlideSpeed = 2.0f;  // m/s sideways
  static constexpr int kDefaultQuality = 2;

  struct Emission {
    float rate = 1.0f;  // Particles per second
    int limit = 1;      // Particles alive at once
  };

  engine::Vec3 velocityCur{0.0f};  // The player car's velocity in its own axes
  engine::Ref<engine::ParticleSystem> smoke;
  engine::Ref<engine::ParticleSystem> chunks;
  engine::Ref<CarDynamics> playerCarDynamics;
  engine::Ref<engine::GameObject> player;

  // The smoke's emission for a quality level; false for a level outside 0..3.
  static bool EmissionFor(int quality, Emission& out);
  // Both emitters run exactly then.
  static bool ShouldEmit(const engine::Vec3& localVelocity, bool allWheelsOnGround);

  void Start() override;
  void Update() override;

 private:
  bool FindPlayer();
};

}  // namespace game
