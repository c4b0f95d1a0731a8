// One physics step of the whole car on the drive-test surface (rigid body, four ground rays,
// suspension, tyres, drivetrain, controller and the world step), against Bullet's own raycast
// vehicle on the same surface at the same step: a chassis box of the same size and mass, four
// wheels at the same places with the same suspension, driven the same way.

#include <algorithm>
#include <memory>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kCruise = 50.0f / 3.6f;  // m/s both cars hold

// Throttle of a simple cruise control, 0..1.
float Cruise(float speed) { return std::clamp((kCruise - speed) * 0.3f, 0.0f, 1.0f); }

// Our car, held at 50 km/h on a gentle curve.
struct OurCar {
  engine::World world;
  game::CarDynamics* dynamics = nullptr;
  OurCar() {
    world.MakeCurrent();
    game::VehicleServicesWiring::Driven([this] {
      game::ScriptedDriver d;
      d.throttle = dynamics ? Cruise(dynamics->velo) : 0.0f;
      d.steer = 0.15f;
      return d;
    });
    game::DriveTest::BuildSurface(world, false);
    engine::GameObject* car = game::DriveTest::SpawnCar();
    dynamics = car->GetComponent<game::CarDynamics>();
    // The rig's own values (the game's drift setup would slide the car round the curve), and no
    // drift assist, which the baseline does not have: both cars do the same work.
    if (auto* setup = car->GetComponent<game::Setup>()) setup->filePath.clear();
    world.Tick(kStep);
    if (auto* arcader = car->GetComponent<game::Arcader>()) arcader->SetEnabled(false);
    for (int k = 0; k < 250; ++k) world.Tick(kStep);
  }
  ~OurCar() { game::VehicleServices::Reset(); }
};

void BM_CarStep(benchmark::State& state) {
  OurCar car;
  int64_t steps = 0;
  for (auto _ : state) {
    car.world.Tick(kStep);
    steps += car.world.time().fixedStepsThisFrame;
  }
  state.counters["physics_steps_per_tick"] = benchmark::Counter(static_cast<double>(steps) /
                                                                static_cast<double>(state.iterations()));
  // Still driving on the surface when timing ends.
  game::CarDynamics* dynamics = car.dynamics;
  state.counters["wheels_down"] = dynamics && dynamics->AllWheelsOnGround() ? 1 : 0;
  state.counters["speed_kmh"] = dynamics ? dynamics->velo * 3.6 : 0.0;
}
BENCHMARK(BM_CarStep);

// Bullet's raycast vehicle with the same layout.
struct BulletCar {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btTriangleMesh groundMesh;
  std::unique_ptr<btBvhTriangleMeshShape> groundShape;
  std::unique_ptr<btRigidBody> ground;
  btBoxShape lower{btVector3(0.75f, 0.25f, 2.0f)};
  btBoxShape upper{btVector3(0.75f, 0.1665f, 1.0f)};
  btCompoundShape chassisShape;
  std::unique_ptr<btDefaultMotionState> motion;
  std::unique_ptr<btRigidBody> chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  BulletCar() {
    world.setGravity(btVector3(0, -9.81f, 0));
    float h = game::DriveTest::kHalfSize;
    groundMesh.addTriangle({-h, 0, -h}, {h, 0, h}, {h, 0, -h});
    groundMesh.addTriangle({-h, 0, -h}, {-h, 0, h}, {h, 0, h});
    groundShape = std::make_unique<btBvhTriangleMeshShape>(&groundMesh, true);
    ground = std::make_unique<btRigidBody>(0.0f, nullptr, groundShape.get());
    world.addRigidBody(ground.get());

    btTransform t;
    t.setIdentity();
    chassisShape.addChildShape(t, &lower);
    t.setOrigin(btVector3(0, 0.25f + 0.1665f, 0));
    chassisShape.addChildShape(t, &upper);
    btVector3 inertia;
    chassisShape.calculateLocalInertia(1000.0f, inertia);
    t.setOrigin(btVector3(0, 0.55f, 0));
    motion = std::make_unique<btDefaultMotionState>(t);
    chassis = std::make_unique<btRigidBody>(1000.0f, motion.get(), &chassisShape, inertia);
    chassis->setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(chassis.get());

    tuning.m_suspensionStiffness = 20.0f;   // Per kg of chassis: 20000 N/m at 1000 kg
    tuning.m_suspensionCompression = 4.0f;
    tuning.m_suspensionDamping = 4.0f;
    tuning.m_maxSuspensionTravelCm = 20.0f;
    tuning.m_frictionSlip = 1.4f;
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    world.addAction(vehicle.get());
    const float xs[4] = {-0.65f, 0.65f, -0.65f, 0.65f};
    const float zs[4] = {1.5f, 1.5f, -1.5f, -1.5f};
    for (int k = 0; k < 4; ++k) {
      vehicle->addWheel(btVector3(xs[k], -0.1f, zs[k]), btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.2f, 0.34f, tuning,
                        k < 2);
    }
    for (int k = 0; k < 250; ++k) Drive();
  }
  ~BulletCar() {
    world.removeAction(vehicle.get());
    world.removeRigidBody(chassis.get());
    world.removeRigidBody(ground.get());
  }
  void Drive() {
    for (int k = 0; k < 2; ++k) vehicle->setSteeringValue(0.15f * 0.576f, k);  // 33 degrees at full lock
    float speed = vehicle->getCurrentSpeedKmHour() / 3.6f;
    for (int k = 2; k < 4; ++k) vehicle->applyEngineForce(3000.0f * Cruise(speed), k);
    world.stepSimulation(kStep, 0);
  }
};

void BM_BulletRaycastVehicleStep(benchmark::State& state) {
  BulletCar car;
  for (auto _ : state) {
    car.Drive();
    benchmark::DoNotOptimize(car.chassis->getLinearVelocity());
  }
  int down = 0;
  for (int k = 0; k < 4; ++k) down += car.vehicle->getWheelInfo(k).m_raycastInfo.m_isInContact ? 1 : 0;
  state.counters["wheels_down"] = down == 4 ? 1 : 0;
  state.counters["speed_kmh"] = car.vehicle->getCurrentSpeedKmHour();
}
BENCHMARK(BM_BulletRaycastVehicleStep);

}  // namespace

BENCHMARK_MAIN();
