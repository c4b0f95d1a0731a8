#pragma once
// Builds a ready-to-drive placeholder car from nothing: a root "Rolvex" with a rigid body and the
// simulation's components, a "COG" marker, a two-box body, a two-box collider and four wheels
// with spherical placeholder models, wired into the front and rear axles. Children that already
// exist under a given root are reused, so it also completes a partly built car. Scenes, tests and
// the drive-test tool make their cars with it; the car prefab "Prefabs/Cars/Rolvex" is one.

#include "engine/core/Object.h"

namespace engine {
class World;
class Rigidbody;
class BoxCollider;
}  // namespace engine

namespace game {

class Drivetrain;
class AxisCarController;
class CarDynamics;
class Axles;
class Wheel;

class CarRigBuilder {
 public:
  // The car's root. With `root` given, completes that object instead of making a new one.
  static engine::GameObject* CreateNewCar(engine::World& world, engine::GameObject* root = nullptr);
  // Registers the placeholder car under "Prefabs/Cars/Rolvex".
  static void RegisterPrefab();
  static constexpr const char* kPrefabPath = "Prefabs/Cars/Rolvex";

  // Set while building (the last car built).
  static inline Drivetrain* drivetrain = nullptr;
  static inline AxisCarController* axisCarController = nullptr;
  static inline CarDynamics* carDynamics = nullptr;
  static inline engine::Component* soundController = nullptr;  // Not filled here
  static inline engine::Rigidbody* mrigidbody = nullptr;
  static inline Axles* axles = nullptr;
  static inline Wheel* wheel = nullptr;
  static inline Wheel* wheelFL = nullptr;
  static inline Wheel* wheelFR = nullptr;
  static inline Wheel* wheelRL = nullptr;
  static inline Wheel* wheelRR = nullptr;
  static inline engine::GameObject* model = nullptr;
  static inline engine::BoxCollider* boxColliderDown = nullptr;
  static inline engine::BoxCollider* boxColliderUp = nullptr;
  static inline engine::GameObject* bodyDown = nullptr;
  static inline engine::GameObject* bodyUp = nullptr;
  static inline engine::BoxCollider* mcollider = nullptr;
  static inline engine::Component* dashBoard = nullptr;  // Not filled here
  static inline engine::GameObject* centerOfMassObject = nullptr;
};

}  // namespace game
