#pragma once
// Small components the drivable scenes may carry: an orbiting camera, an object that fades out
// after a click, a billboard, a smoothed follower of the car's camera target, a headlight key, a
// body that starts asleep and an orthographic-size setter.

#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace game {

// Looks at `target` and circles it about the world's vertical.
class CameraOrbit : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  float speed = 100.0f;  // Degrees per second of game time
  void Update() override;
};

// A left mouse press arms it: after `waitTime` its material turns see-through and its colour
// fades to transparent over `seconds`, then the object is deactivated. Its children fade too.
class FadeObject : public engine::Behaviour {
 public:
  float waitTime = 5.0f;  // s
  float seconds = 10.0f;  // s
  engine::Vec4 startColor{1.0f};
  engine::Vec4 targetColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool armed = false;

  void Awake() override;
  void Update() override;

 private:
  float waited_ = 0.0f;
  float faded_ = 0.0f;
};

// Faces the main camera at its own height, then turns half round (so its front shows).
class BillboardToCamera : public engine::Behaviour {
 public:
  void Update() override;
};

// In the overworld, keeps its starting offset to the player car's "CameraTarget", following it
// smoothly. Elsewhere it does nothing.
class Followz : public engine::Behaviour {
 public:
  float smoothing = 5.0f;  // 1/s
  void LateUpdate() override;

 private:
  bool haveOffset_ = false;
  engine::Vec3 offset_{0.0f};
};

// The Z key switches the headlight object on and off.
class TurnHeadlightsOn : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> headlights;
  bool flag = true;  // What the next press sets
  void Update() override;
};

// Puts its rigid body to sleep when it starts.
class BodySleepAtStart : public engine::Behaviour {
 public:
  void Start() override;
};

// Sets the first camera's orthographic size when it starts.
class MobileCameraRotate : public engine::Behaviour {
 public:
  static constexpr float kOrthographicSize = 38.0f;
  void Start() override;
};

}  // namespace game
