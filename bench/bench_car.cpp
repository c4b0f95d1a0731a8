// One physics step of the whole car on the drive-test surface (rigid body, four ground rays,
// suspension, tyres, drivetrain, controller and the world step), against Bullet's own raycast
// vehicle on the same surface at the same step: a chassis box of the same size and mass, four
// wheels at the same places with the same suspension, driven the same way.
//
// Bullet's wheel rays start inside its chassis boxes and hit them, which costs it about a third
// of its step and is no work of a car. BM_BulletRaycastVehicleStepFair puts the chassis in its own
// collision group that the wheel rays leave out, as our wheels leave out the car's layer: the
// like-for-like baseline of BM_CarStep. The old baseline stays beside it.
//
// The car's sounds are set every step as in the game, but the headless sound service's mixing
// (a window's sound device mixes on its own thread, not the car's) is left out of the car step;
// BM_CarStepMixed has it in, to show what it costs. BM_CarStepSilent is the same car with its
// sound components off (the sound controller disabled, its sources' objects inactive): the car
// step without the sound sync, like for like with the baseline, which has no sounds.
//
// BM_CarsStep/N: N cars side by side in one world, each step; per_car_step is the time of one
// car's share. BM_CarSpawn*: a car made and started (its first step), in a fresh world (its tyre
// tables searched) and beside a car of the same make (the tables shared).

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/sound/SoundController.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kCruise = 50.0f / 3.6f;  // m/s both cars hold

// Throttle of a simple cruise control, 0..1.
float Cruise(float speed) { return std::clamp((kCruise - speed) * 0.3f, 0.0f, 1.0f); }

// A car with the rig's own values (the game's drift setup would slide the car round the curve).
engine::GameObject* SpawnRigCar(float x) {
  engine::GameObject* car = game::DriveTest::SpawnCar();
  if (auto* setup = car->GetComponent<game::Setup>()) setup->filePath.clear();
  engine::Vec3 p = car->transform().position();
  car->transform().SetPosition({x, p.y, p.z});
  return car;
}

// Our cars, side by side 10 m apart, held at 50 km/h on a gentle curve; every car is driven
// alike (the cruise control reads the first car), so each does the same work.
struct OurCars {
  engine::World world;
  std::vector<engine::GameObject*> cars;
  game::CarDynamics* dynamics = nullptr;  // The first car's
  explicit OurCars(int count = 1, bool mixing = false, bool silent = false) {
    world.MakeCurrent();
    game::VehicleServicesWiring::Driven([this] {
      game::ScriptedDriver d;
      d.throttle = dynamics ? Cruise(dynamics->velo) : 0.0f;
      d.steer = 0.15f;
      return d;
    });
    game::DriveTest::BuildSurface(world, false);
    for (int k = 0; k < count; ++k) cars.push_back(SpawnRigCar(10.0f * static_cast<float>(k)));
    dynamics = cars.front()->GetComponent<game::CarDynamics>();
    if (silent) {
      for (engine::GameObject* car : cars) {
        if (auto* sound = car->GetComponent<game::SoundController>()) sound->SetEnabled(false);
        for (engine::AudioSource* source : car->GetComponentsInChildren<engine::AudioSource>()) {
          source->gameObject()->SetActive(false);
        }
      }
    }
    if (auto* audio = world.FindSystem<engine::AudioSystem>()) audio->SetMixing(mixing);
    world.Tick(kStep);
    // No drift assist, which the baseline does not have: both cars do the same work.
    for (engine::GameObject* car : cars) {
      if (auto* arcader = car->GetComponent<game::Arcader>()) arcader->SetEnabled(false);
    }
    for (int k = 0; k < 250; ++k) world.Tick(kStep);
  }
  ~OurCars() { game::VehicleServices::Reset(); }
  int wheelsDown() const {
    int down = 0;
    for (engine::GameObject* car : cars) {
      auto* d = car->GetComponent<game::CarDynamics>();
      down += d && d->AllWheelsOnGround() ? 1 : 0;
    }
    return down;
  }
};
using OurCar = OurCars;

// The timed work of one iteration, kept out of line so an instruction profile (callgrind) can
// read its cost per call.
[[gnu::noinline]] void TimedTick(engine::World& world) { world.Tick(kStep); }

void CarStep(benchmark::State& state, bool mixing, bool silent = false) {
  OurCar car(1, mixing, silent);
  int64_t steps = 0;
  for (auto _ : state) {
    TimedTick(car.world);
    steps += car.world.time().fixedStepsThisFrame;
  }
  state.counters["physics_steps_per_tick"] = benchmark::Counter(static_cast<double>(steps) /
                                                                static_cast<double>(state.iterations()));
  // Still driving on the surface when timing ends.
  game::CarDynamics* dynamics = car.dynamics;
  state.counters["wheels_down"] = dynamics && dynamics->AllWheelsOnGround() ? 1 : 0;
  state.counters["speed_kmh"] = dynamics ? dynamics->velo * 3.6 : 0.0;
  if (silent) {
    // Sources still heard: 0, the car is silent.
    int playing = 0;
    for (engine::AudioSource* source : car.cars.front()->GetComponentsInChildren<engine::AudioSource>(true)) {
      playing += source->isPlaying() ? 1 : 0;
    }
    state.counters["sources_playing"] = playing;
  }
}
void BM_CarStep(benchmark::State& state) { CarStep(state, false); }
BENCHMARK(BM_CarStep);
void BM_CarStepSilent(benchmark::State& state) { CarStep(state, false, true); }
BENCHMARK(BM_CarStepSilent);
void BM_CarStepMixed(benchmark::State& state) { CarStep(state, true); }
BENCHMARK(BM_CarStepMixed);

void BM_CarsStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  OurCars cars(count);
  for (auto _ : state) TimedTick(cars.world);
  state.counters["per_car_step"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["cars_all_wheels_down"] = cars.wheelsDown();
  state.counters["speed_kmh"] = cars.dynamics ? cars.dynamics->velo * 3.6 : 0.0;
}
BENCHMARK(BM_CarsStep)->Arg(1)->Arg(8)->Arg(32);

// A car made and started: the prefab built, its components woken and started (the first step).
void SpawnAndStart(engine::World& world) {
  engine::GameObject* car = SpawnRigCar(0.0f);
  world.Tick(kStep);
  benchmark::DoNotOptimize(car);
}

void BM_CarSpawnInFreshWorld(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    world->MakeCurrent();
    game::VehicleServicesWiring::Driven([] { return game::ScriptedDriver{}; });
    game::DriveTest::BuildSurface(*world, false);
    world->Tick(kStep);
    state.ResumeTiming();
    SpawnAndStart(*world);
    state.PauseTiming();
    world.reset();
    game::VehicleServices::Reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CarSpawnInFreshWorld)->Unit(benchmark::kMillisecond);

void BM_CarSpawnBesideOthers(benchmark::State& state) {
  engine::World world;
  world.MakeCurrent();
  game::VehicleServicesWiring::Driven([] { return game::ScriptedDriver{}; });
  game::DriveTest::BuildSurface(world, false);
  SpawnAndStart(world);  // The first of its make searches the tables
  std::vector<engine::GameObject*> spawned;
  for (auto _ : state) {
    engine::GameObject* car = SpawnRigCar(0.0f);
    world.Tick(kStep);
    state.PauseTiming();
    world.Destroy(car);
    world.Tick(kStep);
    state.ResumeTiming();
  }
  game::VehicleServices::Reset();
}
BENCHMARK(BM_CarSpawnBesideOthers)->Unit(benchmark::kMillisecond);

// Wheel rays that leave out the chassis' own collision group.
constexpr int kChassisGroup = 1 << 6;
struct ChassisFreeRaycaster final : btVehicleRaycaster {
  explicit ChassisFreeRaycaster(btDynamicsWorld* w) : world(w) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    btCollisionWorld::ClosestRayResultCallback hit(from, to);
    hit.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
    hit.m_collisionFilterMask = btBroadphaseProxy::AllFilter & ~kChassisGroup;
    world->rayTest(from, to, hit);
    if (!hit.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(hit.m_collisionObject);
    if (!body || !body->hasContactResponse()) return nullptr;
    result.m_hitPointInWorld = hit.m_hitPointWorld;
    result.m_hitNormalInWorld = hit.m_hitNormalWorld.normalized();
    result.m_distFraction = hit.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
  }
  btDynamicsWorld* world;
};

// Bullet's raycast vehicle with the same layout; with `fair`, its wheel rays leave its chassis out.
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
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  explicit BulletCar(bool fair = false) {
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
    if (fair) {
      world.addRigidBody(chassis.get(), kChassisGroup, btBroadphaseProxy::AllFilter);
    } else {
      world.addRigidBody(chassis.get());
    }

    tuning.m_suspensionStiffness = 20.0f;   // Per kg of chassis: 20000 N/m at 1000 kg
    tuning.m_suspensionCompression = 4.0f;
    tuning.m_suspensionDamping = 4.0f;
    tuning.m_maxSuspensionTravelCm = 20.0f;
    tuning.m_frictionSlip = 1.4f;
    if (fair) {
      raycaster = std::make_unique<ChassisFreeRaycaster>(&world);
    } else {
      raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    }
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

[[gnu::noinline]] void TimedDrive(BulletCar& car) { car.Drive(); }

void BulletStep(benchmark::State& state, bool fair) {
  BulletCar car(fair);
  for (auto _ : state) {
    TimedDrive(car);
    benchmark::DoNotOptimize(car.chassis->getLinearVelocity());
  }
  int down = 0;
  for (int k = 0; k < 4; ++k) down += car.vehicle->getWheelInfo(k).m_raycastInfo.m_isInContact ? 1 : 0;
  state.counters["wheels_down"] = down == 4 ? 1 : 0;
  state.counters["speed_kmh"] = car.vehicle->getCurrentSpeedKmHour();
}
void BM_BulletRaycastVehicleStep(benchmark::State& state) { BulletStep(state, false); }
BENCHMARK(BM_BulletRaycastVehicleStep);

void BM_BulletRaycastVehicleStepFair(benchmark::State& state) { BulletStep(state, true); }
BENCHMARK(BM_BulletRaycastVehicleStepFair);

}  // namespace

BENCHMARK_MAIN();
