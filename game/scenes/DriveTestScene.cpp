#include "game/scenes/DriveTestScene.h"

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/vehicle/CarDynamics.h"
#include "game/vehicle/CarLayers.h"
#include "game/vehicle/CarRigBuilder.h"
#include "game/vehicle/Wheel.h"

namespace game {

namespace {

engine::GameObject* Block(engine::World& world, const char* name, const engine::Vec3& centre, const engine::Vec3& size,
                          const std::shared_ptr<engine::PhysicsMaterial>& material, float yawDegrees = 0.0f) {
  engine::GameObject* o = world.CreateObject(name);
  o->transform().SetPosition(centre);
  o->transform().SetRotation(engine::Euler(0.0f, yawDegrees, 0.0f));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetSharedMaterial(material);
  return o;
}

// A flat rectangle facing up: a mesh, because ray casts against a convex box this large lose
// their precision.
engine::GameObject* Flat(engine::World& world, const char* name, const engine::Vec3& centre, float halfX, float halfZ,
                         const std::shared_ptr<engine::PhysicsMaterial>& material) {
  auto mesh = std::make_shared<engine::CollisionMesh>();
  mesh->vertices = {{-halfX, 0.0f, -halfZ}, {halfX, 0.0f, -halfZ}, {halfX, 0.0f, halfZ}, {-halfX, 0.0f, halfZ}};
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  engine::GameObject* o = world.CreateObject(name);
  o->transform().SetPosition(centre);
  auto* collider = o->AddComponent<engine::MeshCollider>();
  collider->SetSharedMesh(mesh);
  collider->SetSharedMaterial(material);
  return o;
}

}  // namespace

const std::shared_ptr<engine::PhysicsMaterial>& DriveTest::Asphalt() {
  static const auto m = engine::PhysicsMaterial::Make("Asphalt", 0.8f);
  return m;
}

const std::shared_ptr<engine::PhysicsMaterial>& DriveTest::Grass() {
  static const auto m = engine::PhysicsMaterial::Make("Grass", 0.5f);
  return m;
}

void DriveTest::BuildSurface(engine::World& world, bool obstacles) {
  CarLayers::NameLayers();
  Flat(world, "TestSurface", {0.0f, 0.0f, 0.0f}, kHalfSize, kHalfSize, Asphalt());
  if (!obstacles) return;
  // A grass field to the right of the start, 1 cm proud of the asphalt.
  Flat(world, "Grass", {60.0f, 0.01f, 40.0f}, 30.0f, 60.0f, Grass());
  // Obstacles: a wall ahead, a row of blocks to the left and a low ramp.
  Block(world, "Wall", {0.0f, 1.0f, 150.0f}, {40.0f, 2.0f, 1.0f}, Asphalt());
  for (int k = 0; k < 5; ++k) {
    Block(world, "Block", {-20.0f, 0.5f, 20.0f + 15.0f * static_cast<float>(k)}, {2.0f, 1.0f, 2.0f}, Asphalt(),
          15.0f * static_cast<float>(k));
  }
  engine::GameObject* ramp = Block(world, "Ramp", {-50.0f, 0.0f, 60.0f}, {8.0f, 1.0f, 12.0f}, Asphalt());
  ramp->transform().SetRotation(engine::Euler(-8.0f, 0.0f, 0.0f));
}

void DriveTest::ConfigureSurfaces(CarDynamics& car) {
  car.physicMaterials.resize(4);
  MyPhysicMaterial& asphalt = car.physicMaterials[0];
  asphalt.physicMaterial = Asphalt();
  asphalt.grip = 0.8f;  // Dry asphalt under these tyres: about 1.4 g at the peak
  asphalt.rollingFriction = 0.018f;
  asphalt.surfaceType = SurfaceType::track;
  MyPhysicMaterial& grass = car.physicMaterials[1];
  grass.physicMaterial = Grass();
  grass.grip = 0.65f;
  grass.rollingFriction = 0.06f;
  grass.staticFriction = 0.8f;
  grass.isSkidMark = false;
  grass.isDirty = true;
  grass.surfaceType = SurfaceType::grass;
}

engine::GameObject* DriveTest::SpawnCar(engine::World& world) {
  CarLayers::NameLayers();
  engine::GameObject* car = CarRigBuilder::CreateNewCar(world);
  car->transform().SetPosition({0.0f, 0.55f, 0.0f});
  if (CarDynamics* dynamics = car->GetComponent<CarDynamics>()) ConfigureSurfaces(*dynamics);
  return car;
}

void DriveTest::Build(engine::World& world) {
  BuildSurface(world, true);
  SpawnCar(world);
}

}  // namespace game
