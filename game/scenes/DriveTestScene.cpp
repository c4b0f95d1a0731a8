/*
 * Builds a flat ground for trying out the driving, with obstacles, a grass field and painted
 * marks. The free Build lays the ground for both entry points: BuildSurface asks for the colliders
 * alone, while the scene's own Build also draws them and adds the spawn point, loader, touch
 * controls, sun and camera. SpawnCar is the direct way to get a car onto the start spot. The two
 * physics materials link ground and car: the colliders carry them, and the car's surface table
 * refers to the same objects.
 */
#include "game/scenes/DriveTestScene.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/frame/controls/TouchControls.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/play/camera/MainCameraRig.h"
#include "game/play/car/LoadingManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/car/prefabs/PlayerCarPrefabs.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/CarLayers.h"
#include "game/vehicle/body/CarRigBuilder.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

namespace {

std::shared_ptr<engine::Material> Colour(const char* name, float r, float g, float b) {
  return std::make_shared<engine::Material>(name, engine::Vec4(r, g, b, 1.0f));
}

// Like the looks below, made on the first call and then shared by every piece that uses it.
const std::shared_ptr<engine::Material>& AsphaltLook() {
  static const auto m = Colour("Asphalt", 0.32f, 0.32f, 0.34f);
  return m;
}
const std::shared_ptr<engine::Material>& GrassLook() {
  static const auto m = Colour("Grass", 0.20f, 0.55f, 0.18f);
  return m;
}
const std::shared_ptr<engine::Material>& ObstacleLook() {
  static const auto m = Colour("Obstacle", 0.95f, 0.75f, 0.10f);
  return m;
}
const std::shared_ptr<engine::Material>& PaintLook() {
  static const auto m = Colour("Paint", 0.95f, 0.95f, 0.95f);
  return m;
}

// A drawn shape under `parent`, sized in the parent's axes.
void Visual(engine::World& world, engine::PrimitiveType type, engine::GameObject* parent, const engine::Vec3& scale,
            const engine::Vec3& offset, const std::shared_ptr<engine::Material>& look) {
  engine::GameObject* v = engine::CreatePrimitive(world, type, parent->name + "Visual", look);
  v->transform().SetParent(&parent->transform(), false);
  v->transform().SetLocalPosition(offset);
  // The scale goes on the drawn child and not on the parent, so the collider's size stays in
  // metres.
  v->transform().SetLocalScale(scale);
}

// `centre` is the middle of the box, so a block 2 m high needs y = 1 to stand on the ground.
engine::GameObject* Block(engine::World& world, const char* name, const engine::Vec3& centre, const engine::Vec3& size,
                          float yawDegrees, bool visuals) {
  engine::GameObject* o = world.CreateObject(name);
  o->transform().SetPosition(centre);
  o->transform().SetRotation(engine::Euler(0.0f, yawDegrees, 0.0f));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetSharedMaterial(DriveTest::Asphalt());
  if (visuals) Visual(world, engine::PrimitiveType::Cube, o, size, engine::Vec3(0.0f), ObstacleLook());
  return o;
}

// A flat rectangle facing up: a mesh, because ray casts against a convex box this large lose
// their precision.
engine::GameObject* Flat(engine::World& world, const char* name, const engine::Vec3& centre, float halfX, float halfZ,
                         const std::shared_ptr<engine::PhysicsMaterial>& material,
                         const std::shared_ptr<engine::Material>& look) {
  auto mesh = std::make_shared<engine::CollisionMesh>();
  mesh->vertices = {{-halfX, 0.0f, -halfZ}, {halfX, 0.0f, -halfZ}, {halfX, 0.0f, halfZ}, {-halfX, 0.0f, halfZ}};
  // The winding makes both triangles face up: for 0, 2, 1 the cross product of the edges 0 to 2
  // and 0 to 1 points along +y. Swapping two indices would turn that triangle face down.
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  engine::GameObject* o = world.CreateObject(name);
  o->transform().SetPosition(centre);
  auto* collider = o->AddComponent<engine::MeshCollider>();
  collider->SetSharedMesh(mesh);
  collider->SetSharedMaterial(material);
  // The plane primitive is 10 m square.
  if (look) Visual(world, engine::PrimitiveType::Plane, o, {halfX / 5.0f, 1.0f, halfZ / 5.0f}, engine::Vec3(0.0f), look);
  return o;
}

// `visuals` adds only drawn objects; the colliders are the same with it or without it, so a car
// meets the same ground either way.
void Build(engine::World& world, bool obstacles, bool visuals) {
  CarLayers::NameLayers();
  float half = DriveTest::kHalfSize;
  // Drawn only near the start: the far clip plane ends the view long before the edge.
  Flat(world, "TestSurface", {0.0f, 0.0f, 0.0f}, half, half, DriveTest::Asphalt(), nullptr);
  if (visuals) {
    engine::GameObject* look = world.CreateObject("TestSurfaceLook");
    // The 10 m plane times 200 is 2 km square, 1 km each way from the start.
    Visual(world, engine::PrimitiveType::Plane, look, {200.0f, 1.0f, 200.0f}, engine::Vec3(0.0f), AsphaltLook());
    // The start square, and a stripe every 10 m along the straight ahead.
    engine::GameObject* start = world.CreateObject("StartSquare");
    // Raised by half its 1 cm thickness, so its underside lies on the asphalt and its top shows
    // clear of it instead of sharing the same plane.
    Visual(world, engine::PrimitiveType::Cube, start, {4.0f, 0.01f, 6.0f}, {0.0f, 0.005f, 0.0f}, PaintLook());
    // The stripes run from z = 10 to z = 400, each 3 m long with 7 m between them, and end about
    // 50 m short of the wall.
    for (int k = 1; k <= 40; ++k) {
      engine::GameObject* stripe = world.CreateObject("Stripe");
      Visual(world, engine::PrimitiveType::Cube, stripe, {0.3f, 0.01f, 3.0f},
             {0.0f, 0.005f, 10.0f * static_cast<float>(k)}, PaintLook());
    }
  }
  if (!obstacles) return;
  // A grass field to the right of the start, 1 cm proud of the asphalt.
  Flat(world, "Grass", {60.0f, 0.01f, 40.0f}, 30.0f, 60.0f, DriveTest::Grass(), visuals ? GrassLook() : nullptr);
  // Obstacles: a wall far ahead, a row of blocks to the left and a low ramp.
  Block(world, "Wall", {0.0f, 1.0f, 450.0f}, {40.0f, 2.0f, 1.0f}, 0.0f, visuals);
  // The blocks stand at z = 20, 35, 50, 65 and 80, turned by 0, 15, 30, 45 and 60 degrees, so each
  // one offers a different angle to hit.
  for (int k = 0; k < 5; ++k) {
    Block(world, "Block", {-20.0f, 0.5f, 20.0f + 15.0f * static_cast<float>(k)}, {2.0f, 1.0f, 2.0f},
          15.0f * static_cast<float>(k), visuals);
  }
  engine::GameObject* ramp = Block(world, "Ramp", {-50.0f, 0.0f, 60.0f}, {8.0f, 1.0f, 12.0f}, 0.0f, visuals);
  // The tilt raises the far end. With the box's centre at ground level, the top of the near end
  // lies about 0.3 m below the ground and that of the far end about 1.3 m above it, so a car
  // driving ahead rolls onto the slope without a step.
  ramp->transform().SetRotation(engine::Euler(-8.0f, 0.0f, 0.0f));
}

}  // namespace

// One shared object: the ground's colliders and entry 0 of the car's surface table both hold it. A
// second material with the same numbers would not be the same object.
const std::shared_ptr<engine::PhysicsMaterial>& DriveTest::Asphalt() {
  static const auto m = engine::PhysicsMaterial::Make("Asphalt", 0.8f);
  return m;
}

const std::shared_ptr<engine::PhysicsMaterial>& DriveTest::Grass() {
  static const auto m = engine::PhysicsMaterial::Make("Grass", 0.5f);
  return m;
}

// The game:: is needed: inside the class a plain Build would find DriveTest's own one, which takes
// only a world.
void DriveTest::BuildSurface(engine::World& world, bool obstacles) { game::Build(world, obstacles, false); }

void DriveTest::ConfigureSurfaces(CarDynamics& car) {
  // Resized before the references below are taken, since growing the list can move its entries.
  // Entries 2 and 3 are not set here.
  car.physicMaterials.resize(4);
  MyPhysicMaterial& asphalt = car.physicMaterials[0];
  asphalt.physicMaterial = Asphalt();
  asphalt.grip = 0.8f;  // Dry asphalt under these tyres: about 1.4 g at the peak
  asphalt.rollingFriction = 0.018f;
  asphalt.surfaceType = SurfaceType::track;
  MyPhysicMaterial& grass = car.physicMaterials[1];
  grass.physicMaterial = Grass();
  grass.grip = 0.5f;
  grass.rollingFriction = 0.06f;
  grass.staticFriction = 0.8f;
  grass.isSkidMark = false;
  grass.isDirty = true;
  grass.surfaceType = SurfaceType::grass;
}

// A negative number gives the plain rig, and 0 up to kNumCars - 1 a player car. A higher number,
// or a prefab that cannot be made, gives nullptr, so callers must check.
engine::GameObject* DriveTest::SpawnCar(int playerCar) {
  CarLayers::NameLayers();
  engine::GameObject* car = nullptr;
  if (playerCar < 0) {
    if (!engine::Prefabs::Has(CarRigBuilder::kPrefabPath)) CarRigBuilder::RegisterPrefab();
    car = engine::Prefabs::Instantiate(CarRigBuilder::kPrefabPath);
  } else {
    // Tested before the number is used as an index into the resource names.
    if (playerCar >= PlayerManager::kNumCars) return nullptr;
    std::string path = std::string("Prefabs/Cars/") + PlayerManager::carResourceNames[static_cast<size_t>(playerCar)];
    // Registered only when missing, so further cars reuse the prefab.
    if (!engine::Prefabs::Has(path)) PlayerCarPrefabs::Register();
    car = engine::Prefabs::Instantiate(path);
  }
  if (!car) return nullptr;
  // The same spot as the spawn point that the scene's Build creates; change both together.
  car->transform().SetPosition({0.0f, 0.55f, 0.0f});
  if (CarDynamics* dynamics = car->GetComponent<CarDynamics>()) ConfigureSurfaces(*dynamics);
  return car;
}

void DriveTest::Build(engine::World& world) {
  game::Build(world, true, true);
  // The saved car, made by the scene's root when the scene starts, at the start spot.
  world.CreateObject("PlayerSpawnPositionNew")->transform().SetPosition({0.0f, 0.55f, 0.0f});
  world.CreateObject("LoadingManager")->AddComponent<LoadingManager>();
  TouchControls::Build(world, true);
  BuildVibrationObject(world);

  engine::GameObject* sun = world.CreateObject("Directional Light");
  sun->AddComponent<engine::Light>();
  sun->transform().SetEulerAngles({55.0f, -30.0f, 0.0f});

  engine::GameObject* camera = MainCameraRig::Build(world, MainCameraPlacement{});
  // The camera is used without a null check, so the rig must return an object that has one.
  camera->GetComponent<engine::Camera>()->backgroundColor = engine::Vec4(0.55f, 0.70f, 0.90f, 1.0f);
  // The ears ride with the camera, above the car.
  camera->AddComponent<engine::AudioListener>();
}

}  // namespace game
