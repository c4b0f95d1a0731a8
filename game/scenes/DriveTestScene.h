#pragma once
// The drive-test scene: a large flat test surface of asphalt with a patch of grass and a few
// obstacles, the saved player car (made by the scene's LoadingManager) and a camera that follows
// it from above. The surface and the
// car's surface list are also used by the drive-test tool, the car benchmark and the tests.

#include <memory>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {
class World;
}

namespace game {

class CarDynamics;

namespace DriveTest {
inline constexpr int kSceneNumber = 101;
inline constexpr const char* kSceneName = "drive-test";
inline constexpr float kHalfSize = 6000.0f;   // m from the centre to each edge of the surface

const std::shared_ptr<engine::PhysicsMaterial>& Asphalt();
const std::shared_ptr<engine::PhysicsMaterial>& Grass();

// The flat surface, its top at y = 0; with `obstacles`, the grass patch and the obstacles too.
void BuildSurface(engine::World& world, bool obstacles);
// Gives the car's surface list the test surface's two materials.
void ConfigureSurfaces(CarDynamics& car);
// A car in the current world at the start spot, facing +z, ready to drive: the placeholder car,
// or with `playerCar` 0..5 that player car (nullptr for a higher number).
engine::GameObject* SpawnCar(int playerCar = -1);
// The whole scene.
void Build(engine::World& world);
}  // namespace DriveTest

}  // namespace game
