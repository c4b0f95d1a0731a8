#pragma once
// On the car, in the overworld only: while the car flies the sound is muffled (the listener's
// low-pass on the main camera at 1200 Hz, from 0.4 s after take-off until landing), the player
// can roll and pitch it with the arrow keys or the steering and vertical axes, and the airtime
// statistic grows. In events it switches the muffle off and itself with it.
//
// The air-control torque is applied once per physics step from the latest input, so it is the
// same at any frame rate.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioLowPassFilter;
}  // namespace engine

namespace game {

class CarDynamics;

class AirborneController : public engine::Behaviour {
 public:
  static constexpr float ROLL_VALUE = 1000.0f;   // N m
  static constexpr float PITCH_VALUE = 2700.0f;  // N m
  static constexpr float kMuffleCutoff = 1200.0f;  // Hz
  static constexpr float kMuffleAfter = 0.4f;      // s after take-off
  static constexpr float kAirControlSpeed = 1.3f;  // m/s vertical, exclusive

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnLanding();
  void UpdateAirborne();

  engine::Ref<engine::GameObject> player;
  engine::Ref<CarDynamics> playerCarDynamics;
  bool isAirborne = false;
  engine::Ref<engine::AudioLowPassFilter> lowPassFilter;

 private:
  engine::Routine MuffleSoon();
  void FindPlayer();
  bool OnGround() const;
  float VerticalSpeed() const;
  engine::RoutineHandle muffle_;
  // The latest input, read each frame and applied each physics step.
  bool left_ = false, right_ = false, up_ = false, down_ = false;
  float horizontal_ = 0.0f, vertical_ = 0.0f;
};

}  // namespace game
