#pragma once
// A surface's physics material: how much it grips and bounces, and a name the game compares.
//
// Colliders share materials by pointer: ground rays hand back the collider's shared material, and
// the car code looks that pointer up in its own surface list, so two colliders of one surface must
// hold the same PhysicsMaterial. Where two materials touch, friction and bounce are averaged.

#include <memory>
#include <string>

namespace engine {

struct PhysicsMaterial {
  std::string name;              // What the game and the tools call this surface ("Asphalt")
  float friction = 0.6f;         // Coulomb coefficient while sliding; 0.6 for a collider without one
  float bounciness = 0.0f;       // 0 keeps no speed along the normal, 1 bounces back fully

  static std::shared_ptr<PhysicsMaterial> Make(std::string name, float friction = 0.6f, float bounciness = 0.0f) {
    return std::make_shared<PhysicsMaterial>(PhysicsMaterial{std::move(name), friction, bounciness});
  }
};

}  // namespace engine
