#pragma once
// The near-miss slow motion, on a trigger round the car that meets only near-miss objects
// (tagged "SolidObject"): passing one at more than 40 m/s along the world's x axis slows the
// game down (the time scale from 1 by 0.06 a frame to 0.16) and brings it back afterwards (from
// 0.13 by 0.02 a frame to 1), at once when the car slows below 40 m/s. Too slow a pass (below
// 40 m/s along x or 30 m/s in all) spoils the bonus and brings the time back.
//
// It runs only while the run is on: one of its two routines at a time, and a run that leaves
// RUNNING (pause, game over, replay) stops them and leaves the time scale to whoever set it.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/GameServices.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class ProximitySensor : public engine::Behaviour {
 public:
  static constexpr float kSlowStep = 0.06f;
  static constexpr float kRiseStep = 0.02f;
  static constexpr float kMinimumSpeed = 30.0f;  // m/s, in all
  // The layers: the sensor's own, and the near-miss objects' (which meet everything else too).
  static constexpr int kSensorLayer = 12;
  static constexpr int kNearMissLayer = 11;
  // Names the two layers and lets the sensor's layer meet the near-miss objects alone, in the
  // current world's physics.
  static void SetUpLayers();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  float minimumXVelocity = 40.0f;
  float minimumTimeScale = 0.13f;
  // The world's near-miss flag: set while a near miss slows time.
  static inline const WorldLocal<bool> isInProximity;
  bool invalidProximityBonus = false;

 private:
  engine::Routine SlowTimeScale();
  engine::Routine IncreaseTimeScale();
  void Run(engine::Routine routine);
  static bool Running();
  engine::Vec3 Velocity() const;
  engine::RoutineHandle routine_;
};

}  // namespace game
