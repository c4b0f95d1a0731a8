#pragma once
// The main camera of a drivable scene: the camera, its effect switches (the quality settings
// switch them off), the follow camera at the scene's height and offsets, and its fixed rotation.

#include <optional>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace game {

class CameraFollowIsometric;

struct MainCameraPlacement {
  // High enough that the car stays in view at the follow camera's full 20 m lead.
  float height = 30.0f;  // m above the car
  float x = 0.0f;        // m to the right of the followed point, world
  float back = 19.0f;    // m behind it, world
  std::optional<engine::Vec3> rotation;  // Euler degrees; unset: looking at the followed point
};

namespace MainCameraRig {
// "Main Camera", tagged "MainCamera".
engine::GameObject* Build(engine::World& world, const MainCameraPlacement& placement);
}  // namespace MainCameraRig

}  // namespace game
