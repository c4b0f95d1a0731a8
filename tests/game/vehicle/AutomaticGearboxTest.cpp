// The automatic gearbox on the whole car: full or part throttle from rest, the pedal going down at
// different moments and frames of different lengths. Traction control is off, so the rear wheels
// spin up and the engine meets its rev limiter in the low gears: every gear is left within half a
// second of reaching the limiter, and the car climbs through the gears.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"

namespace {

// The game's car (its built-in setup text) on the test surface.
struct GearboxRig {
  engine::World world;
  game::ScriptedDriver pedals;
  engine::GameObject* car = nullptr;
  game::Drivetrain* drivetrain = nullptr;
  game::AxisCarController* controller = nullptr;

  GearboxRig() {
    world.MakeCurrent();
    game::VehicleServicesWiring::Driven([this] { return pedals; });
    game::DriveTest::BuildSurface(world, false);
    car = game::DriveTest::SpawnCar();
    drivetrain = car->GetComponent<game::Drivetrain>();
    controller = car->GetComponent<game::AxisCarController>();
  }
  ~GearboxRig() { game::VehicleServices::Reset(); }

  float heading() const {
    engine::Vec3 f = car->transform().forward();
    return std::atan2(f.x, f.z);
  }
};

struct Outcome {
  double longestOnLimiter = 0.0;  // s in one gear from a limiter trip to the next shift
  int highestGear = 0;
};

Outcome Drive(float pedalDownAt, float frame, float throttle) {
  GearboxRig rig;
  game::Drivetrain& d = *rig.drivetrain;
  rig.world.Tick(frame);
  rig.controller->TCS = false;
  const int topGear = static_cast<int>(d.gearRatios.size()) - 1;
  Outcome run;
  int gear = d.gear;
  double limiterSince = -1.0;
  while (rig.world.time().time < pedalDownAt + 30.0) {
    double now = rig.world.time().time;
    rig.pedals.throttle = now >= pedalDownAt ? throttle : 0.0f;
    // Keeps the car on its line, as a driver would with the wheel.
    rig.pedals.steer = std::clamp(-2.0f * rig.heading(), -1.0f, 1.0f);
    rig.world.Tick(frame);
    if (d.gear != gear || d.rpm < 0.9f * d.maxRPM) {
      gear = d.gear;
      limiterSince = -1.0;
    } else if (gear != topGear && (d.revLimiterTriggered || d.rpm >= d.maxRPM) && limiterSince < 0.0) {
      limiterSince = rig.world.time().time;
    }
    if (limiterSince >= 0.0) run.longestOnLimiter = std::max(run.longestOnLimiter, rig.world.time().time - limiterSince);
    run.highestGear = std::max(run.highestGear, d.gear);
  }
  return run;
}

TEST(AutomaticGearbox, LeavesTheRevLimiterWhateverThePedalAndFrameTiming) {
  const struct {
    float pedalDownAt, frame, throttle;
  } cases[] = {
      {0.1f, 1.0f / 64.0f, 1.0f}, {2.0f, 1.0f / 64.0f, 1.0f}, {3.0f, 1.0f / 64.0f, 1.0f},
      {0.1f, 1.0f / 60.0f, 1.0f}, {2.0f, 1.0f / 60.0f, 1.0f}, {3.0f, 1.0f / 60.0f, 1.0f},
      {0.1f, 1.0f / 30.0f, 1.0f}, {2.0f, 1.0f / 30.0f, 1.0f}, {2.0f, 1.0f / 64.0f, 0.8f},
      {3.0f, 1.0f / 60.0f, 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pedal down at " << c.pedalDownAt << " s, frames of " << c.frame
                                    << " s, throttle " << c.throttle);
    Outcome run = Drive(c.pedalDownAt, c.frame, c.throttle);
    EXPECT_LT(run.longestOnLimiter, 0.5);
    // Fourth gear or higher (reverse and neutral come first).
    EXPECT_GE(run.highestGear, 5);
  }
}

}  // namespace
