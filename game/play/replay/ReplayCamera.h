#pragma once
// The camera of a replay being watched, added to the main camera while playback runs and taken
// off when it stops. Three views: the follow view (the follow camera on), a cinematic view that
// cuts between four points around the car from which the car can be seen, and a free camera
// flown by the pad (a hidden button combination), which flies on real time so it moves while the
// replay is paused. The zoom axis narrows the field of view.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace game {

class CarController;

class ReplayCamera : public engine::Behaviour {
 public:
  enum class ReplayCameraMode { StandardView = 0, Cinematic = 1, Uninitialized = 2 };

  static constexpr float CINEMATIC_SWITCH_DELAY = 8.0f;     // s on one point at most
  static constexpr float CINEMATIC_SWITCH_MIN_WAIT = 0.75f;  // s between two cuts at least
  static constexpr float MIN_CAMERA_PITCH = 40.0f;           // Degrees
  static constexpr float MIN_HEIGHT_BELOW_CAR = 0.0f;        // m, free camera
  static constexpr float MAX_HEIGHT_ABOVE_CAR = 75.0f;       // m, free camera
  static constexpr float kFreeAcceleration = 20.0f;          // Per frame and unit of input
  static constexpr float kFreeMaxSpeed = 25.0f;              // m/s
  static constexpr float kFreeDamping = 3.0f;                // 1/s
  static constexpr float kLookRate = 2.0f;                   // Degrees per unit of smoothed look

  float zoomFOVMin = 20.0f;  // Degrees at full zoom
  float defaultFOV = 70.0f;  // The camera's when the replay camera started
  float cinematicFOV = 35.0f;
  ReplayCameraMode currentMode = ReplayCameraMode::StandardView;
  engine::Ref<engine::Camera> myCamera;
  engine::Vec3 cinematicPoint1{0.0f}, cinematicPoint2{0.0f};  // Not used
  engine::Ref<CarController> theCar;
  engine::Quat defaultRotation = engine::Identity();
  double timeSwitchedToPoint = 0.0;  // Game time of the last cut
  uint32_t raycastLayerMask = 0;
  bool freeCamera = false;
  bool pressingFreeCamCombo = false;
  engine::Vec2 lastLookDelta{0.0f};
  // Car-local camera points (x right, y up, z forward), tried in turn after the last one used.
  std::vector<engine::Vec3> cinematicOffsets = {{10.0f, 55.0f, 60.0f}, {-20.0f, 55.0f, 60.0f},
                                                {-30.0f, 55.0f, 60.0f}, {30.0f, 55.0f, 60.0f}};
  int cinematicOffsetIdx = 0;
  engine::Vec3 velocity{0.0f};  // Free camera, m/s

  static std::string_view ModeName(ReplayCameraMode mode);

  void Start() override;
  void Update() override;

  void ToggleFreeCam();
  void SwitchCamera();
  // Moves the field of view toward the zoom the axis (0..1) asks for; at once when `instant`.
  void UpdateFov(float axisInput, bool instant);
  // Nothing between the point and the car's aim point (2 m up, 2 m ahead of its centre).
  bool CanSeeCarFromPoint(const engine::Vec3& point);
  void FindCinematicPoint();
  float DefaultFOV() const;
  // One frame of the free camera with these inputs (move, look, up and down buttons).
  void FreeCamera(const engine::Vec2& move, const engine::Vec2& look, float upDown);

 private:
  void SetFollow(bool on);
};

}  // namespace game
