#pragma once
// The follow camera of every drivable scene: it keeps the rotation the scene gave it and glides
// after a point that leads the car by its forward speed, `distance` metres above the car. At
// creation it takes its field of view from the camera setting and starts far off, so it sweeps
// in. It runs after every other late update, once the car has moved for the frame.

#include <functional>

#include "engine/core/Object.h"

namespace game {

class CameraFollowIsometric : public engine::Behaviour {
 public:
  static constexpr float MAX_CAMERA_TARGET_DISTANCE = 20.0f;  // m
  static constexpr float MAX_VELOCITY = 20.0f;                // m/s of full lead
  static constexpr float MAX_ANGULAR_VELOCITY = 4.5f;         // rad/s; not used
  static constexpr float kSpinStart = 3.0f;                   // rad/s where a spin shortens the lead
  static constexpr float kSlowSpeed = 5.0f;                   // m/s
  static constexpr int kDefaultFovSetting = 10;
  static constexpr int kLastFovSetting = 15;                  // The settings row's last entry

  float distance = 22.0f;  // m above the car
  float xOffset = 0.0f;    // m, world, from the target point
  float zOffset = -14.0f;  // m, world
  engine::Ref<engine::GameObject> currentTransform;  // The car
  engine::Ref<engine::GameObject> cameraTarget;      // Its "CameraTarget" child
  float heightDamping = 3.0f;    // Not used
  float rotationDamping = 3.0f;  // Not used
  float mFollowRate = 3.0f;      // 1/s
  float defaultFOV = 70.0f;      // Degrees
  // Where the car is looked up; the running scene's player car when unset.
  std::function<engine::GameObject*()> findCar;

  // Degrees for a saved camera setting; a setting outside 0..15 counts as the nearer end.
  static float FieldOfViewForSetting(int setting);
  // The target point's lead along the car's forward axis, m.
  static float Lead(float forwardSpeed, float angularSpeed, float fieldOfView, float defaultFieldOfView);

  int ExecutionOrder() const override { return 1000; }
  void Start() override;
  void LateUpdate() override;
  // True below 5 m/s of forward speed; not used.
  bool CheckCarGoingSlow() const;

 private:
  bool FindCar();
};

}  // namespace game
