// The whole car on the test surface: the rig builder's layout, the car body's set-up, the wheels'
// ground contact and suspension, and driving it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/CarRigBuilder.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "game/vehicle/wheel/Wheel.h"
#include "support/Fixtures.h"

using game::Axles;
using game::CarDynamics;
using game::CarRigBuilder;
using game::Wheel;

namespace {

// A world with the flat test surface (and optionally more ground) and the placeholder car on it,
// driven by `pedals`. `beforeStart` runs after the car is built, before its first frame.
struct Rig {
  // Declared first and so destroyed last, after the pedals. The pointers below refer to objects in
  // this world and are of no use once it is gone.
  engine::World world;
  game::ScriptedDriver pedals;
  engine::GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  CarDynamics* dynamics = nullptr;
  Axles* axles = nullptr;

  // The order matters: SpawnCar is given no world, so this one has to be current first, and the
  // pedals are wired before the car exists. The wiring captures this, so a Rig must stay where it
  // was built and is passed by reference. Pass false to lay other ground or none.
  explicit Rig(bool surface = true) {
    world.MakeCurrent();
    game::VehicleServicesWiring::Driven([this] { return pedals; });
    if (surface) game::DriveTest::BuildSurface(world, false);
    car = game::DriveTest::SpawnCar();
    // The rig's own values: the game's setup text is not applied.
    if (auto* setup = car->GetComponent<game::Setup>()) setup->filePath.clear();
    body = car->GetComponent<engine::Rigidbody>();
    dynamics = car->GetComponent<CarDynamics>();
    axles = car->GetComponent<Axles>();
  }
  // Runs before the members are destroyed, so the services drop the function that reads the pedals
  // while the pedals still exist.
  ~Rig() { game::VehicleServices::Reset(); }

  // 0 is front left, 1 front right, 2 rear left and 3 rear right. The index is not checked.
  Wheel& wheel(int k) { return *axles->allWheels[static_cast<size_t>(k)]; }
  // Advances by exactly one fixed step. A frame is shorter than the 0.02 s step, so a tick runs
  // either one step or none, and the loop ticks until one has run. Fifty calls are one second of
  // driving.
  void Step() {
    do {
      world.Tick(testsupport::kFrame);
    } while (world.time().fixedStepsThisFrame == 0);
  }
  void Steps(int n) {
    for (int k = 0; k < n; ++k) Step();
  }
  // Signed speed along the car's nose in m/s, negative when it rolls backwards.
  float forward() const { return glm::dot(body->velocity(), car->transform().forward()); }
};

// A flat mesh under `centre`, tilted by `pitch` degrees about x.
void Ground(engine::World& world, const engine::Vec3& centre, float half, float pitch,
            const std::shared_ptr<engine::PhysicsMaterial>& material) {
  auto mesh = std::make_shared<engine::CollisionMesh>();
  // The square is centred on the object's origin, so the pitch turns it about its centre. Its
  // sides are twice `half` long.
  mesh->vertices = {{-half, 0.0f, -half}, {half, 0.0f, -half}, {half, 0.0f, half}, {-half, 0.0f, half}};
  // Both triangles share the diagonal from 0 to 2, and their corners are ordered so that (b - a) x
  // (c - a) points to +y. Swapping two corners would turn that face downwards.
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  engine::GameObject* o = world.CreateObject("Ground");
  o->transform().SetPosition(centre);
  o->transform().SetRotation(engine::Euler(pitch, 0.0f, 0.0f));
  auto* collider = o->AddComponent<engine::MeshCollider>();
  collider->SetSharedMesh(mesh);
  collider->SetSharedMaterial(material);
}

bool Near(const engine::Vec3& a, const engine::Vec3& b, float tolerance) {
  // This is the distance between the points, not a check per component. A NaN in either vector
  // makes the comparison false, so it fails the test.
  return glm::length(a - b) <= tolerance;
}

}  // namespace

TEST(CarRigBuilder, BuildsTheLayoutAndReusesWhatExists) {
  Rig rig;
  engine::GameObject* car = rig.car;
  EXPECT_EQ(car->name, "Rolvex");
  EXPECT_EQ(car->layer, 1);
  EXPECT_FLOAT_EQ(rig.body->mass(), 1000.0f);
  EXPECT_FLOAT_EQ(rig.body->angularDrag(), 0.0f);
  // Fatal, because the next check would otherwise pass with both sides null.
  ASSERT_NE(car->transform().Find("COG"), nullptr);
  EXPECT_EQ(rig.dynamics->centerOfMass, car->transform().Find("COG"));
  EXPECT_TRUE(engine::Prefabs::Has("Prefabs/Cars/Rolvex"));

  struct Corner {
    const char* name;
    const char* model;
    engine::Vec3 at;
    game::WheelPos pos;
  };
  // Listed in the order of allWheels, because the loop compares wheel k with row k.
  const Corner corners[] = {{"wheelFL", "modelFL", {-0.65f, -0.1f, 1.5f}, game::WheelPos::FRONT_LEFT},
                            {"wheelFR", "modelFR", {0.65f, -0.1f, 1.5f}, game::WheelPos::FRONT_RIGHT},
                            {"wheelRL", "modelRL", {-0.65f, -0.1f, -1.5f}, game::WheelPos::REAR_LEFT},
                            {"wheelRR", "modelRR", {0.65f, -0.1f, -1.5f}, game::WheelPos::REAR_RIGHT}};
  // Fatal, because the loop below indexes all four entries.
  ASSERT_EQ(rig.axles->allWheels.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    const Corner& c = corners[k];
    engine::Transform* t = car->transform().Find(c.name);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_TRUE(Near(t->localPosition(), c.at, 1e-5f)) << c.name;
    EXPECT_EQ(t->gameObject()->layer, engine::Layers::FromName("Wheel")) << c.name;
    Wheel* w = t->gameObject()->GetComponent<Wheel>();
    EXPECT_EQ(&rig.wheel(k), w) << "allWheels: front left, front right, rear left, rear right";
    EXPECT_EQ(w->wheelPos, c.pos) << c.name;
    ASSERT_NE(t->Find(c.model), nullptr) << c.name;
    EXPECT_EQ(w->model.get(), t->Find(c.model)->gameObject()) << c.name;
    EXPECT_TRUE(Near(t->Find(c.model)->localScale(), {0.2f, 0.68f, 0.68f}, 1e-5f)) << c.name;
  }
  EXPECT_FLOAT_EQ(rig.axles->frontAxle.maxSteeringAngle, 33.0f);
  EXPECT_EQ(rig.axles->frontAxle.tires, CarDynamics::Tires::competition_front);
  EXPECT_FLOAT_EQ(rig.axles->rearAxle.handbrakeFrictionTorque, 1000.0f);
  EXPECT_EQ(rig.axles->rearAxle.tires, CarDynamics::Tires::competition_rear);
  rig.Step();
  EXPECT_NEAR(CarDynamics::BoundingSize(car->GetComponentsInChildren<engine::Collider>()), 3.0f, 1e-3f)
      << "the two collider boxes, 1.5 m wide each";

  // A second build on the same root adds nothing.
  int children = car->transform().childCount();
  // The counts are taken after a step has run, so anything the components add while starting up is
  // already in them and cannot be blamed on the second build.
  size_t components = car->components().size();
  Wheel* frontLeft = &rig.wheel(0);
  EXPECT_EQ(CarRigBuilder::CreateNewCar(rig.world, car), car);
  EXPECT_EQ(car->transform().childCount(), children);
  EXPECT_EQ(car->components().size(), components);
  // Equal counts alone would not notice a wheel that was removed and made again; the same address
  // does.
  EXPECT_EQ(&rig.wheel(0), frontLeft);
}

// Brake balance, hand-brake balance and camber as the car body pushes them into the wheels.
TEST(CarDynamics, AxleSettingsReachTheWheels) {
  // One row of settings and the values expected in the wheels after a single step.
  struct Case {
    float balance, handBalance, camber;
    float front, rear, frontHand, rearHand;  // N m per wheel
    float leftCamber;                         // Degrees; the right wheel gets the negative
  };
  // The expected torques follow full torque * min(1, 2 * share), where the front's share is the
  // balance and the rear's is 1 - balance. For 0.65 the front gets min(1, 1.3) * 1500 = 1500 and
  // the rear 0.7 * 1500 = 1050. For 0.2 the front gets 0.4 * 1500 = 600. The hand brake follows
  // the same rule with 1000 N m. Camber is limited to 10 degrees either way.
  const Case cases[] = {
      {0.65f, 0.0f, 0.0f, 1500.0f, 1050.0f, 0.0f, 1000.0f, 0.0f},
      {1.3f, 0.5f, 15.0f, 1500.0f, 0.0f, 1000.0f, 1000.0f, 10.0f},  // Balance 1, camber 10
      {0.2f, -1.0f, -4.0f, 600.0f, 1500.0f, 0.0f, 1000.0f, -4.0f},  // Hand balance 0
  };
  for (const Case& c : cases) {
    // A new car for each row, because the settings of one row would otherwise carry over into the
    // next.
    Rig rig;
    rig.dynamics->frontRearBrakeBalance = c.balance;
    rig.dynamics->frontRearHandBrakeBalance = c.handBalance;
    // Matches the rear axle's 1000 N m, so a difference between the axles comes from the balance
    // alone.
    rig.axles->frontAxle.handbrakeFrictionTorque = 1000.0f;
    rig.axles->frontAxle.camber = c.camber;
    rig.axles->SetWheels();
    rig.Step();
    std::string what = "balance " + std::to_string(c.balance);
    // The limit is written back to the field itself: 1.3 reads as 1 after the step.
    EXPECT_FLOAT_EQ(rig.dynamics->frontRearBrakeBalance, std::clamp(c.balance, 0.0f, 1.0f)) << what;
    // One wheel stands for each axle: 0 and 3 for the foot brake, 1 and 2 for the hand brake.
    EXPECT_FLOAT_EQ(rig.wheel(0).brakeFrictionTorque, c.front) << what;
    EXPECT_FLOAT_EQ(rig.wheel(3).brakeFrictionTorque, c.rear) << what;
    EXPECT_FLOAT_EQ(rig.wheel(1).handbrakeFrictionTorque, c.frontHand) << what;
    EXPECT_FLOAT_EQ(rig.wheel(2).handbrakeFrictionTorque, c.rearHand) << what;
    EXPECT_FLOAT_EQ(rig.wheel(0).camber, c.leftCamber) << what;
    EXPECT_FLOAT_EQ(rig.wheel(1).camber, -c.leftCamber) << what;
    EXPECT_FLOAT_EQ(rig.wheel(0).maxSteeringAngle, 33.0f) << what;
    EXPECT_EQ(rig.wheel(0).axleWheelsLength, 2) << what;
  }
}

// Two rows leave two wheels out, to show that the check stops at the first gap in the order front
// left, front right, rear left, rear right.
TEST(Axles, OnlyTheFirstMissingWheelIsReported) {
  struct Case {
    bool fl, fr, rl, rr;
    const char* expected;  // nullptr: no warning
  };
  const Case cases[] = {{false, true, true, false, "Rolvex: front left wheel not assigned  (Car)"},
                        {true, false, false, true, "Rolvex: front right wheel not assigned  (Car)"},
                        {true, true, true, false, "Rolvex: rear right wheel not assigned  (Car)"},
                        {true, true, true, true, nullptr}};
  for (const Case& c : cases) {
    engine::World world;
    testsupport::LogCapture log;
    engine::GameObject* car = world.CreateObject("Car");
    Axles* axles = car->AddComponent<Axles>();
    // One wheel fills each slot marked true, since the test is only about whether a slot is
    // filled.
    Wheel* w = world.CreateObject("w", &car->transform())->AddComponent<Wheel>();
    if (c.fl) axles->frontAxle.leftWheel = w;
    if (c.fr) axles->frontAxle.rightWheel = w;
    if (c.rl) axles->rearAxle.leftWheel = w;
    if (c.rr) axles->rearAxle.rightWheel = w;
    // Building the car may have logged something already; only what CheckWheels writes should
    // count.
    log.lines.clear();
    axles->CheckWheels();
    // Counts the wording shared by the warnings, so a second one about another wheel is caught
    // too. The check below then tells which wheel was named.
    int warnings = static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
      return l.find("not assigned") != std::string::npos;
    }));
    EXPECT_EQ(warnings, c.expected ? 1 : 0);
    if (c.expected) {
      EXPECT_TRUE(log.Contains(c.expected)) << c.expected;
    }
  }
}

// A car without wheels and a wheel outside every axle used to divide by zero.
TEST(CarDynamics, NoWheelsAndAWheelOnNoAxleWarnOnceAndStayFinite) {
  {
    engine::World world;
    testsupport::LogCapture log;
    game::DriveTest::BuildSurface(world, false);
    world.BeginBuild();
    engine::GameObject* car = world.CreateObject("Bare");
    car->AddComponent<engine::Rigidbody>()->SetMass(500.0f);
    car->AddComponent<engine::BoxCollider>();
    // No wheel is assigned to either axle, so the wheel count stays zero.
    car->AddComponent<Axles>();
    auto* dynamics = car->AddComponent<CarDynamics>();
    dynamics->controller = CarDynamics::Controller::external;
    world.EndBuild();
    car->transform().SetPosition({0.0f, 2.0f, 0.0f});
    testsupport::Step(world, 64);
    // Must be false although no wheel is off the ground: a loop over no wheels that starts from
    // true would get this wrong.
    EXPECT_FALSE(dynamics->AllWheelsOnGround());
    EXPECT_EQ(dynamics->GetCentrifugalAccel(), 0.0f);
    // One over the wheel count, given as 0 for no wheels, so that averages multiplied by it come
    // out as 0 and not as infinity or NaN.
    EXPECT_EQ(dynamics->invAllWheelsLength, 0.0f);
    EXPECT_TRUE(std::isfinite(dynamics->frontRearWeightRepartition) && std::isfinite(dynamics->factor));
    // Exactly one: the warning must appear, and must not come back with each step.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("Rolvex: car has no wheels (Bare)") != std::string::npos; }),
              1);
  }
  {
    // Set up before the car, so it also catches lines logged while the car is being built.
    testsupport::LogCapture log;
    Rig rig;
    // A child of the car midway between the axles, which neither axle refers to.
    engine::GameObject* extra = rig.world.CreateObject("wheelExtra", &rig.car->transform());
    extra->transform().SetLocalPosition({0.0f, -0.1f, 0.0f});
    Wheel* stray = extra->AddComponent<Wheel>();
    rig.Steps(100);
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("Rolvex: wheel wheelExtra is on no axle") != std::string::npos; }),
              1);
    // The stray wheel must not take a share of the load from the four others.
    EXPECT_EQ(stray->normalForce, 0.0f);
    EXPECT_TRUE(std::isfinite(rig.body->velocity().y));
    EXPECT_TRUE(rig.dynamics->AllWheelsOnGround()) << "the four axle wheels still carry the car";
  }
}

// At rest on the flat the wheels carry the car's weight and hold it still. (The engine's start
// nudges the car forward at first, and it rolls to a stop.)
TEST(WholeCar, SettlesOnItsWheelsAndStaysPut) {
  Rig rig;
  // 8 s to settle, then 5 s more in which the car must not move.
  rig.Steps(400);
  engine::Vec3 settled = rig.car->transform().position();
  rig.Steps(250);
  EXPECT_TRUE(rig.dynamics->AllWheelsOnGround());
  float load = 0.0f;
  for (int k = 0; k < 4; ++k) load += rig.wheel(k).normalForce;
  // The four loads together equal the weight of 1000 kg, 9810 N, within 2% or about 196 N. The sum
  // is checked because the split between the wheels depends on the balance of the car.
  EXPECT_NEAR(load, 1000.0f * 9.81f, 0.02f * 1000.0f * 9.81f);
  for (int k = 0; k < 4; ++k) {
    // Above zero the spring carries load, and below full travel there is still room before the
    // bump stop.
    EXPECT_GT(rig.wheel(k).compression, 0.0f);
    EXPECT_LT(rig.wheel(k).compression, rig.wheel(k).suspensionTravel);
    EXPECT_EQ(rig.wheel(k).bumpStopForce, 0.0f) << "no bump stop at rest";
  }
  engine::Vec3 now = rig.car->transform().position();
  // Only the horizontal distance counts here, so a last bit of settling on the springs is not
  // taken for creeping.
  EXPECT_LT(std::hypot(now.x - settled.x, now.z - settled.z), 0.01f) << "no creeping";
  // The axles sit at equal distances of 1.5 m from the car's origin, so each should carry close to
  // half.
  EXPECT_NEAR(rig.dynamics->frontRearWeightRepartition, 0.5f, 0.03f);
  EXPECT_GE(rig.dynamics->factor, 0.25f);
  EXPECT_LE(rig.dynamics->factor, 1.0f);
}

TEST(WholeCar, DrivesTurnsBrakesAndRepeatsItself) {
  // Settle for 1 s, accelerate, steer, then brake, and return what was measured. The Rig comes by
  // reference because its wiring points at that very object.
  auto drive = [](Rig& rig) {
    rig.Steps(50);
    rig.pedals.throttle = 1.0f;
    rig.Steps(250);  // 5 s
    float speed = rig.forward();
    rig.pedals.steer = 0.5f;
    rig.Steps(50);
    // Read while the steering is still held, before the pedals are reset.
    float yaw = rig.body->angularVelocity().y;
    // Releases throttle and steering together, so only the brake acts from here on.
    rig.pedals = {};
    rig.pedals.brake = 1.0f;
    // Held at a standstill the brake would start the automatic reverse: count the steps to stop.
    int braking = 0;
    // The limit of 500 steps, or 10 s, keeps the loop from hanging if the car does not slow down.
    // The count then breaks the 200 step limit below and the test fails.
    while (rig.forward() > 0.3f && braking < 500) {
      rig.Step();
      ++braking;
    }
    return std::make_tuple(speed, yaw, braking, rig.car->transform().position());
  };
  Rig a;
  auto [speed, yaw, stopped, where] = drive(a);
  EXPECT_GT(speed, 10.0f) << "5 s of full throttle";
  EXPECT_GT(yaw, 0.1f) << "steering right turns +z toward +x";
  EXPECT_LT(stopped, 200) << "stops within 4 s";
  // Built while the first car still exists: its constructor makes its own world current and takes
  // over the pedals. The first car must not be stepped after this.
  Rig b;
  auto [speed2, yaw2, stopped2, where2] = drive(b);
  // Compared without a tolerance on purpose. Small differences grow over hundreds of steps, so
  // only exact equality shows that a run repeats.
  EXPECT_EQ(speed, speed2);
  EXPECT_EQ(where, where2) << "the same inputs drive the same way";
}

// Every step the up axis is the wheel's own, turned by the camber about the wheel's forward axis,
// so it follows the car's attitude.
TEST(Wheel, UpAxisFollowsTheCarWithCamber) {
  // There is no ground, so the car falls throughout: the axis has to be updated without contact as
  // well.
  Rig rig(false);
  // Only the front axle gets camber, so the loop below looks at wheels 0 and 1 alone.
  rig.axles->frontAxle.camber = 6.0f;
  rig.Step();
  for (float roll : {0.0f, 25.0f}) {
    // The yaw of 30 degrees keeps the car's forward axis away from world z, so camber applied
    // about a world axis would show up as an error.
    rig.car->transform().SetRotation(engine::Euler(0.0f, 30.0f, roll));
    rig.Step();
    for (int k = 0; k < 2; ++k) {
      Wheel& w = rig.wheel(k);
      const engine::Transform& t = w.transform();
      // The two sides hold camber of opposite sign, 6 and -6 degrees, so this one formula tilts
      // them in opposite directions.
      engine::Vec3 expected = engine::AngleAxis(-w.camber, t.forward()) * t.up();
      EXPECT_TRUE(Near(w.up, expected, 1e-4f)) << "roll " << roll << " wheel " << k;
      EXPECT_TRUE(std::isfinite(w.up.x) && std::isfinite(w.up.y) && std::isfinite(w.up.z));
    }
  }
  // Keeps the test from passing with no camber at all. A tilt of 6 degrees moves the tip of a unit
  // vector by about 0.10, well above the threshold even after yaw and roll.
  EXPECT_GT(std::fabs(rig.wheel(0).up.x - rig.wheel(0).transform().up().x), 0.01f) << "the camber tilts it";
}

// A dirty surface no longer sticks: the wheel looks up the ground every step.
TEST(Wheel, LooksUpTheSurfaceEveryStep) {
  Rig rig(false);
  // Each patch is 40 m square and their centres are 100 m apart, so the car stands on one or the
  // other and not on both.
  Ground(rig.world, {0.0f, 0.0f, 0.0f}, 20.0f, 0.0f, game::DriveTest::Grass());
  Ground(rig.world, {100.0f, 0.0f, 0.0f}, 20.0f, 0.0f, game::DriveTest::Asphalt());
  rig.Steps(50);
  Wheel& w = rig.wheel(0);
  EXPECT_TRUE(w.isDirty);
  EXPECT_FLOAT_EQ(w.gripMaterial, 0.5f);
  EXPECT_EQ(w.surfaceType, game::SurfaceType::grass);
  // Moved in one jump to just above the asphalt, so the same wheel object has to replace what it
  // remembered of the grass.
  rig.car->transform().SetPosition({100.0f, 0.55f, 0.0f});
  rig.Steps(10);
  EXPECT_FALSE(w.isDirty);
  EXPECT_FLOAT_EQ(w.gripMaterial, 0.8f);
  EXPECT_EQ(w.surfaceType, game::SurfaceType::track);
}

// In the air the wheels spin down only by friction (never past zero) and keep the drivetrain's
// push; everything the ground gave is cleared.
TEST(Wheel, AirborneWheelsSpinDownByFrictionOnly) {
  Rig rig(false);
  // High above nothing: with no surface in the world, the wheels cannot touch down during the
  // test.
  rig.car->transform().SetPosition({0.0f, 50.0f, 0.0f});
  rig.Steps(2);
  Wheel& free = rig.wheel(0);
  Wheel& braked = rig.wheel(1);
  // Set by hand after the first steps, so the single step below starts from known speeds.
  free.angularVelocity = 40.0f;
  braked.angularVelocity = 15.0f;
  braked.brake = 1.0f;
  rig.dynamics->controller = CarDynamics::Controller::external;
  rig.dynamics->SetController("external");  // Nothing overwrites the wheels' inputs
  rig.Step();
  EXPECT_FALSE(free.onGroundDown);
  float inertia = free.rotationalInertia + free.drivetrainInertia;
  // The change over one step of 0.02 s: the drivetrain's impulse and the friction impulse, each
  // divided by the inertia. It uses the impulse the wheel holds after the step, so the check does
  // not depend on what the engine delivered.
  float expected = 40.0f + free.lockingTorqueImpulse / inertia - free.wheelFrictionTorque * 0.02f / inertia;
  EXPECT_NEAR(free.angularVelocity, expected, 1e-3f);
  EXPECT_LT(free.angularVelocity, 40.0f);
  EXPECT_EQ(braked.angularVelocity, 0.0f) << "3000 N m of brake stops it, and not backwards";
  EXPECT_EQ(free.normalForce, 0.0f);
  EXPECT_EQ(free.slipVelo, 0.0f);
  // With no load the spring is fully extended.
  EXPECT_EQ(free.springLength, free.suspensionTravel);
  EXPECT_EQ(free.lastSkid, -1);
}

// On a slope the hand brake holds the car; without brakes it rolls away.
TEST(Wheel, HandbrakeHoldsTheCarOnASlope) {
  // The run without the hand brake is the control: it proves that the slope is steep enough to
  // move the car at all.
  for (bool handbrake : {true, false}) {
    Rig rig(false);
    Ground(rig.world, {0.0f, 0.0f, 0.0f}, 40.0f, -8.0f, game::DriveTest::Asphalt());  // Nose up
    rig.pedals.handbrake = handbrake ? 1.0f : 0.0f;
    rig.Steps(100);
    engine::Vec3 from = rig.car->transform().position();
    // Over these 5 s an 8 degree slope pulls with 9.81 * sin 8 = 1.37 m/s2, which without
    // resistance would be about 17 m. The limit of 1 m therefore leaves ample room for drag and
    // engine braking.
    rig.Steps(250);
    float moved = glm::length(rig.car->transform().position() - from);
    if (handbrake) {
      EXPECT_LT(moved, 0.05f);
    } else {
      EXPECT_GT(moved, 1.0f);
    }
  }
}

TEST(Wheel, BumpStopOnlyAtFullTravel) {
  Rig rig;
  rig.car->transform().SetPosition({0.0f, 2.5f, 0.0f});
  float most = 0.0f;
  // 3 s: the fall of about 2 m takes some 0.64 s, and the rest is time to bounce and settle.
  for (int step = 0; step < 150; ++step) {
    rig.Step();
    for (int k = 0; k < 4; ++k) {
      const Wheel& w = rig.wheel(k);
      if (w.bumpStopForce > 0.0f) {
        // The force may appear only when the suspension is at its limit, or is predicted to reach
        // it.
        EXPECT_TRUE(w.overTravel >= 0.0f || w.nextCompression >= w.suspensionTravel) << "step " << step;
        // The peak is kept because the check above says nothing if the force stays at zero
        // throughout.
        most = std::max(most, w.bumpStopForce);
      }
      // Compression stays capped at full travel even in the hardest part of the landing; the
      // excess is held apart in overTravel.
      EXPECT_LE(w.compression, w.suspensionTravel);
    }
  }
  EXPECT_GT(most, 0.0f) << "a 2 m drop reaches the bump stops";
  for (int k = 0; k < 4; ++k) EXPECT_EQ(rig.wheel(k).bumpStopForce, 0.0f) << "settled again";
}

TEST(Wheel, PuncturedTyreRunsOnTheRim) {
  Rig rig;
  Wheel& flat = rig.wheel(2);
  // Set before the first step, so the car settles on the flat tyre from the start.
  flat.tirePuncture = true;
  rig.Steps(100);
  EXPECT_TRUE(flat.rimScraping);
  EXPECT_FLOAT_EQ(flat.gripPressure, 0.1f);
  // That corner sits lower, by less than the sidewall: the other wheels and the anti-roll bar
  // carry part of it.
  float drop = rig.wheel(3).transform().position().y - flat.transform().position().y;
  // Measured against the other wheel of the same axle, so the height of the car itself cancels
  // out. The bounds are wide because the body leans and shares the load.
  EXPECT_GT(drop, 0.3f * flat.sidewallHeight);
  EXPECT_LT(drop, 1.1f * flat.sidewallHeight);
  // The puncture must stay with its own wheel and not spread to its neighbour.
  EXPECT_FALSE(rig.wheel(3).rimScraping);
  EXPECT_FLOAT_EQ(rig.wheel(3).gripPressure, 1.0f);
}

TEST(Wheel, AMissingModelIsReplacedByAnEmptyObject) {
  engine::World world;
  testsupport::LogCapture log;
  engine::GameObject* car = world.CreateObject("Car");
  car->AddComponent<CarDynamics>();
  engine::GameObject* object = world.CreateObject("wheelFR", &car->transform());
  Wheel* w = object->AddComponent<Wheel>();
  w->wheelPos = game::WheelPos::FRONT_RIGHT;
  w->SetUpSuspension();  // Awake already made one; a second set-up reuses it
  // The set-up ran twice but may warn only once, because the second run finds the object made by
  // the first.
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("Rolvex: wheel model in") != std::string::npos; }),
            1);
  ASSERT_NE(object->transform().Find("temp_model"), nullptr);
  // The second set-up must not hang another empty object beside the first.
  EXPECT_EQ(object->transform().childCount(), 1);
  // With no model to measure, the rim is taken as a fixed share of the tyre's radius: 0.3 m would
  // give 0.2205 m.
  EXPECT_FLOAT_EQ(w->rimRadius, 0.735f * w->radius);
  // The inertia of a solid disc. For example, 20 kg at a radius of 0.3 m gives 0.5 * 20 * 0.09 =
  // 0.9 kg m2.
  EXPECT_FLOAT_EQ(w->rotationalInertia, 0.5f * w->mass * w->radius * w->radius);
}
