#pragma once
// Builds a ready-to-drive placeholder car from nothing: a root "Rolvex" with a rigid body and the
// simulation's components, a "COG" marker, a two-box body, a two-box collider and four wheels
// with spherical placeholder models, wired into the front and rear axles, and the car's sounds
// with an "EnginePosition" marker. Children that already
// exist under a given root are reused, so it also completes a partly built car. Scenes, tests and
// the drive-test tool make their cars with it; the car prefab "Prefabs/Cars/Rolvex" is one.

#include "engine/core/Object.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

class CarRigBuilder {
 public:
  // The car's root. With `root` given, completes that object instead of making a new one.
  static engine::GameObject* CreateNewCar(engine::World& world, engine::GameObject* root = nullptr);
  // Registers the placeholder car under "Prefabs/Cars/Rolvex".
  static void RegisterPrefab();
  static constexpr const char* kPrefabPath = "Prefabs/Cars/Rolvex";
};

}  // namespace game
