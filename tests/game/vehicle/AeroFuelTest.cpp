// Air drag, wings and fuel tanks.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/body/AerodynamicResistance.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/body/FuelTank.h"
#include "game/vehicle/body/Wing.h"
#include "support/Fixtures.h"

namespace {

// Checks the forces and fuel use of car parts by stepping a real physics world and comparing the
// results with hand-worked numbers. Floating builds a 1000 kg body with gravity off, so a change
// in its speed can be put down to the part under test. It leaves the build open: a test adds its
// parts, calls EndBuild, and only then steps. TankCar extends it with a drivetrain and tanks, and
// closes the build itself.
struct Floating {
  engine::World world;
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  Floating() {
    world.BeginBuild();
    root = world.CreateObject("Car");
    body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(1000.0f);
    body->SetUseGravity(false);
    root->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
  }
  // A frame can pass without a fixed step, so this ticks until a frame has run one. Forces and
  // fuel only change in those steps.
  void PhysicsStep() {
    do {
      world.Tick(testsupport::kFrame);
    } while (world.time().fixedStepsThisFrame == 0);
  }
};

TEST(Aerodynamics, DragGrowsWithTheSquareOfTheSpeed) {
  struct Case {
    engine::Vec3 velocity;
    float drag;
  };
  // 0.3 x 0.5 x 1.858 x 1.2041 x v^2.
  const Case cases[] = {{{30, 0, 0}, 302.0f}, {{0, 0, -15}, 75.5f}, {{0, 0, 0.02f}, 0.0f}, {{0, 0, 0}, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    // A fresh car for each case, so no speed carries over from the one before.
    Floating car;
    auto* aero = car.root->AddComponent<game::AerodynamicResistance>();
    car.world.EndBuild();
    car.PhysicsStep();  // The body joins the physics world
    car.body->SetVelocity(c.velocity);
    car.PhysicsStep();
    EXPECT_NEAR(aero->dragForce, c.drag, 0.1f);
    // The force slows the body along its own path.
    float speed = glm::length(c.velocity);
    if (speed > 0.1f) {
      // One step of 0.02 s at 302 N takes 302 / 1000 x 0.02 = 0.006 m/s off the 1000 kg car.
      EXPECT_NEAR(speed - glm::length(car.body->velocity()), c.drag / 1000.0f * 0.02f, 1e-4f);
    }
  }
}

// Drag ignores the angle of attack, while down force is drag times the angle: -2 gives 27.09 x -2
// = -54.18 N, which is lift.
TEST(Aerodynamics, WingPushesDownAndBackOnlyWithHorizontalSpeed) {
  struct Case {
    int angleOfAttack;
    engine::Vec3 velocity;
    float drag, down;
  };
  // 0.5 x 1.2041 x 0.05 x 1 x 900 = 27.09 N.
  const Case cases[] = {{1, {0, 0, 30}, 27.09f, 27.09f}, {0, {0, 0, 30}, 27.09f, 0.0f}, {-2, {30, 0, 0}, 27.09f, -54.18f},
                        {1, {0, 30, 0}, 0.0f, 0.0f},     {1, {0.3f, 0, 0}, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angleOfAttack << " " << c.velocity.x << " " << c.velocity.y);
    Floating car;
    auto* wing = car.world.CreateObject("wing", &car.root->transform())->AddComponent<game::Wing>();
    wing->transform().SetLocalPosition({0, 0.5f, -2});
    wing->angleOfAttack = c.angleOfAttack;
    car.world.EndBuild();
    car.PhysicsStep();  // The body joins the physics world
    car.body->SetVelocity(c.velocity);
    car.PhysicsStep();
    EXPECT_NEAR(wing->dragForce, c.drag, 0.01f);
    EXPECT_NEAR(wing->downForce, c.down, 0.01f);
    // Start minus end, so a push downwards counts as positive: 27.09 N for one step gives about
    // 0.00054 m/s.
    EXPECT_NEAR(c.velocity.y - car.body->velocity().y, c.down / 1000.0f * 0.02f, 1e-5f);
  }
}

// A car with a drivetrain whose engine figures the test sets (its own step is off) and tanks
// below it.
struct TankCar : Floating {
  game::Drivetrain* drivetrain = nullptr;
  std::vector<game::FuelTank*> tanks;
  explicit TankCar(int count) {
    drivetrain = root->AddComponent<game::Drivetrain>();
    engine::Transform* under = &world.CreateObject("Body", &root->transform())->transform();
    for (int k = 0; k < count; ++k) {
      auto* t = world.CreateObject("tank" + std::to_string(k), under)->AddComponent<game::FuelTank>();
      t->transform().SetLocalPosition({0.5f * static_cast<float>(k), 0, -1.5f});
      tanks.push_back(t);
    }
    world.EndBuild();
    // Switched off only after the build is closed. From here on rpm and istantConsumption keep
    // what a test writes into them.
    drivetrain->SetEnabled(false);
  }
};

TEST(FuelTank, BurnsItsShareAndGetsLighter) {
  TankCar car(2);
  // The burn is split by this count, so the shares below rely on both tanks being registered.
  ASSERT_EQ(car.drivetrain->fuelTanks.size(), 2u);
  car.drivetrain->rpm = 3000.0f;
  car.drivetrain->istantConsumption = 1.0f;  // l/s
  car.PhysicsStep();
  game::FuelTank& t = *car.tanks[0];
  engine::Rigidbody* rb = t.fuelTank.get();
  ASSERT_NE(rb, nullptr);
  // The tank has a body of its own, held to the car by the fixed joint checked below.
  EXPECT_NE(rb, car.body);
  EXPECT_EQ(t.boxCollider->size(), engine::Vec3(0.7f, 0.25f, 0.6f));
  auto* joint = t.gameObject()->GetComponent<engine::FixedJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody(), car.body);
  float fuel = t.currentFuel();
  EXPECT_NEAR(fuel, 50.0f - 0.5f * 0.02f * 1.0f, 1e-4f);  // Each of the two burns half
  EXPECT_NEAR(car.tanks[1]->currentFuel(), fuel, 1e-6f);
  EXPECT_NEAR(rb->mass(), 10.0f + 0.73722f * fuel, 1e-3f);
  // Fifty steps are one second, so about 0.5 l more leaves each tank; fuel still holds the earlier
  // reading.
  for (int k = 0; k < 50; ++k) car.PhysicsStep();
  EXPECT_LT(rb->mass(), 10.0f + 0.73722f * fuel);
  // Below 20 rpm nothing burns.
  car.drivetrain->rpm = 19.0f;
  fuel = t.currentFuel();
  car.PhysicsStep();
  EXPECT_FLOAT_EQ(t.currentFuel(), fuel);
  // Empty: the tank still weighs itself.
  car.drivetrain->rpm = 3000.0f;
  car.drivetrain->istantConsumption = 5000.0f;
  // Each tank's share is 5000 x 0.02 / 2 = 50 l, more than the roughly 49.5 l left, so the level
  // must stop at zero.
  car.PhysicsStep();
  EXPECT_FLOAT_EQ(t.currentFuel(), 0.0f);
  EXPECT_FLOAT_EQ(rb->mass(), 10.0f);
  // The tank holds on to the car.
  EXPECT_NEAR(glm::length(t.transform().position() - car.root->transform().position()), 1.5f, 0.01f);
}

TEST(FuelTank, PropertySettersClamp) {
  game::FuelTank t;
  // Lowering the capacity also pulls the current fuel down to it.
  t.SetTankCapacity(-5.0f);
  EXPECT_FLOAT_EQ(t.tankCapacity(), 0.0f);
  EXPECT_FLOAT_EQ(t.currentFuel(), 0.0f);
  t.SetTankCapacity(40.0f);
  t.SetCurrentFuel(60.0f);
  EXPECT_FLOAT_EQ(t.currentFuel(), 40.0f);
  t.SetCurrentFuel(-1.0f);
  EXPECT_FLOAT_EQ(t.currentFuel(), 0.0f);
  // The floor lies above zero because an empty tank's mass is its weight alone.
  t.SetTankWeight(0.0f);
  EXPECT_FLOAT_EQ(t.tankWeight(), 0.001f);
  t.SetFuelDensity(-0.1f);
  EXPECT_FLOAT_EQ(t.fuelDensity(), 0.0f);
}

TEST(FuelTank, WithoutADrivetrainItSwitchesItselfOff) {
  Floating car;
  auto* tank = car.world.CreateObject("tank", &car.root->transform())->AddComponent<game::FuelTank>();
  car.world.EndBuild();
  // Capturing starts after the build, so the message has to come from the steps that follow.
  testsupport::LogCapture log;
  for (int k = 0; k < 3; ++k) car.PhysicsStep();
  EXPECT_FALSE(tank->enabled());
  EXPECT_TRUE(log.Contains("Rolvex: fuel tank without a drivetrain above it is disabled (tank)"));
  EXPECT_FLOAT_EQ(tank->currentFuel(), 50.0f);
}

}  // namespace
