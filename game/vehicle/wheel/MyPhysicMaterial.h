#pragma once
// One ground surface as the tyres see it. The car body holds a list of them; a wheel copies the
// entry whose physics material matches the ground it touches.

#include <memory>

#include "engine/physics/PhysicsMaterial.h"

namespace game {

enum class SurfaceType { track = 0, grass = 1, sand = 2, offroad = 3, oil = 4 };

struct MyPhysicMaterial {
  std::shared_ptr<engine::PhysicsMaterial> physicMaterial;  // The ground material it stands for
  float grip = 1.0f;            // Grip multiplier
  float rollingFriction = 0.018f;  // Rolling resistance coefficient
  float staticFriction = 1.0f;  // Low-speed hold coefficient
  bool isSkidSmoke = true;      // Tyre smoke allowed
  bool isSkidMark = true;       // Skid marks allowed
  bool isDirty = false;         // A dirty surface (mud, dust)
  SurfaceType surfaceType = SurfaceType::track;
};

}  // namespace game
