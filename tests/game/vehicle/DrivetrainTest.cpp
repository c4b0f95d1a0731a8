// Engine, clutch, gearbox and differential. Engine figures were worked out by hand from the
// torque curve of the default engine (210 CV at 5000 rpm, 360 N m at 2500 rpm, 1000 to 6000 rpm).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CarFixture.h"
#include "support/Fixtures.h"

using game::Drivetrain;
using testcar::Car;

namespace {

// Every float of the drivetrain that the step writes.
bool DrivetrainFinite(const Drivetrain& d) {
  const float values[] = {d.rpm, d.engineAngularVelo, d.torque, d.netTorque, d.netTorqueImpulse, d.clutchDragImpulse,
                          d.differentialSpeed, d.clutchSpeed, d.wheelImpulse, d.wheelTireVelo, d.slipRatio,
                          d.idealSlipRatio, d.clutchPosition, d.clutch->clutch_position, d.idlethrottle,
                          d.lockingTorqueImpulse, d.currentPower, d.frictionTorque, d.drivetrainFraction};
  return std::all_of(std::begin(values), std::end(values), [](float v) { return std::isfinite(v); });
}

// The car's settings answer "manual gearbox" (call after building the car, before its first step).
void ManualGearbox() {
  game::VehicleServices::Get().getInt = [](std::string_view, int32_t) { return 0; };
}

}  // namespace

TEST(Drivetrain, DefaultEngineFigures) {
  Car<> car;
  car.PhysicsStep();  // Runs the set-up
  Drivetrain& d = *car.drivetrain;
  ASSERT_TRUE(d.setUpDone());
  const struct { const char* what; float actual, expected, tolerance; } figures[] = {
      {"torque at peak power", d.maxPowerEngineTorque, 295.1076f, 0.01f},
      {"power at 5000 rpm", d.CalcEnginePower(5000, false, 1), 209.99f, 0.01f},
      {"torque at 1000 rpm", d.CalcEngineTorque(1, 1000), 230.4f, 0.01f},
      {"friction at 1000 rpm", d.CalcEngineFrictionTorque(1, 1000), 18.4442f, 0.001f},
      {"idle throttle", d.idlethrottleMinRPMDown, 0.0801f, 1e-6f},
      {"idle net torque", d.idleNetTorque, 211.9558f, 0.01f},
      {"peak net torque", d.maxNetTorque, 325.4875f, 0.01f},
      {"peak net torque rpm", d.maxNetTorqueRPM, 2404.0f, 0.0f},
      {"clutch capacity", d.clutchMaxTorque, 521.0f, 0.0f},
      {"clutch's own capacity", d.clutch->maxTorque, 521.0f, 0.0f},
      {"rpm at 130 km/h in top gear", d.RPMAtSpeedInLastGear, 4385.29f, 0.5f},
      {"seconds to cover 100 km", d.secondsToCover100Km, 2769.23f, 0.05f},
      {"upshift point", d.shiftUpRPM, 5000.0f, 0.0f},
  };
  for (const auto& f : figures) EXPECT_NEAR(f.actual, f.expected, f.tolerance) << f.what;
  EXPECT_EQ(d.firstReverse, 0);
  EXPECT_EQ(d.neutral, 1);
  EXPECT_EQ(d.first, 2);
  EXPECT_EQ(d.poweredWheels.size(), 2u);
  EXPECT_TRUE(car.wheels[2]->isPowered && car.wheels[3]->isPowered && !car.wheels[0]->isPowered);
}

TEST(Drivetrain, MissingNeutralIsReportedAndTheDefaultIndicesKept) {
  testsupport::LogCapture log;
  Car<> car;
  car.drivetrain->gearRatios = {-3.0f, 3.0f, 2.0f, 1.0f};
  car.PhysicsStep();
  EXPECT_TRUE(log.Contains("Rolvex: Neutral gear (a gear with value 0) is missing in gearRatios array. Neutral gear "
                           "is mandatory (TestCar)"));
  EXPECT_EQ(car.drivetrain->neutral, 1);
}

// A setup whose text is still being applied: the test lowers the flag itself.
class SlowSetup : public game::Setup {
 public:
  void Start() override {}
};

TEST(Drivetrain, SetUpWaitsForTheSetupTextOfAnEnabledSetup) {
  Car<> car;
  auto* setup = car.root->AddComponent<SlowSetup>();
  car.drivetrain->setup = setup;
  setup->loadingSetup = true;
  car.PhysicsSteps(10);
  EXPECT_FALSE(car.drivetrain->setUpDone());
  setup->loadingSetup = false;
  car.PhysicsSteps(3);
  EXPECT_TRUE(car.drivetrain->setUpDone());

  Car<> ghost;
  auto* disabled = ghost.root->AddComponent<SlowSetup>();
  ghost.drivetrain->setup = disabled;
  disabled->loadingSetup = true;
  disabled->SetEnabled(false);
  ghost.PhysicsStep();
  EXPECT_TRUE(ghost.drivetrain->setUpDone()) << "a disabled setup holds nothing up";
}

// A table with a lower second hump: the peak is the first hump's.
TEST(Drivetrain, TorqueTablePeakIsTheRunningMaximum) {
  Car<> car;
  Drivetrain& d = *car.drivetrain;
  d.engineTorqueFromFile = true;
  d.torqueRPMValues = {{{500, 50}}, {{2000, 400}}, {{3000, 150}}, {{4000, 300}}, {{5000, 100}}, {{6500, 0}}};
  car.PhysicsStep();
  EXPECT_FLOAT_EQ(d.maxTorque, 400.0f);
  EXPECT_FLOAT_EQ(d.maxTorqueRPM, 2000.0f);
  // Interpolation between rows, and nothing outside the table.
  EXPECT_FLOAT_EQ(d.CalcEngineTorqueExt(1, 2500), 275.0f);
  EXPECT_FLOAT_EQ(d.CalcEngineTorqueExt(1, 400), 0.0f);
  EXPECT_FLOAT_EQ(d.CalcEngineTorqueExt(1, 7000), 0.0f);
}

// The peak scan counts its steps: a range whose ends a float counter cannot step through (above
// 2^24 rpm), or wider than its step budget, or not a range at all still ends, with the peaks
// inside the range.
TEST(Drivetrain, PeakScanEndsForAnyEngineSpeedRange) {
  const struct { const char* what; float minRPM, maxRPM; } cases[] = {
      {"ends above 2^24", 1.7e7f, 1.8e7f},
      {"from idle to 2e7", 1000.0f, 2.0e7f},
      {"to the largest float", 1000.0f, 3.4e38f},
      {"inverted", 6000.0f, 1000.0f},
      {"to infinity", 1000.0f, INFINITY},
      {"from NaN", NAN, 6000.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Car<> car;
    Drivetrain& d = *car.drivetrain;
    d.minRPM = c.minRPM;
    d.maxRPM = c.maxRPM;
    d.CalcValues(1.0f, false);
    bool scanned = c.maxRPM > c.minRPM && std::isfinite(c.maxRPM - c.minRPM);
    if (scanned) {
      EXPECT_GE(d.maxNetTorqueRPM, c.minRPM);
      EXPECT_LE(d.maxNetTorqueRPM, c.maxRPM * 1.0001f);
      EXPECT_GE(d.maxNetPowerRPM, c.minRPM);
      EXPECT_LE(d.maxNetPowerRPM, c.maxRPM * 1.0001f);
    } else if (!std::isnan(c.minRPM)) {
      EXPECT_EQ(d.maxNetTorqueRPM, c.minRPM) << "nothing scanned past the start";
    }
  }
}

TEST(Drivetrain, ShiftRequests) {
  struct Case {
    const char* what;
    int from, to;
    bool autoClutch;
    float clutch;
    bool shifter, playback;
    bool accepted, immediate;
  };
  const Case cases[] = {
      {"up a gear", 2, 3, true, 1, false, false, true, false},
      {"beyond the top gear", 6, 7, true, 1, false, false, false, false},
      {"below reverse", 0, -1, true, 1, false, false, false, false},
      {"into neutral", 3, 1, true, 1, false, false, true, true},
      {"neutral into first", 1, 2, true, 1, false, false, true, true},
      {"neutral into reverse", 1, 0, true, 1, false, false, true, true},
      {"manual clutch not open", 2, 3, false, 0.5f, false, false, false, false},
      {"manual clutch open", 2, 3, false, 0, false, false, true, false},
      {"sequential shifter", 2, 3, true, 1, true, false, true, true},
      {"replay playback", 2, 3, true, 1, false, true, true, true},
  };
  Car<> car;
  car.PhysicsStep();
  Drivetrain& d = *car.drivetrain;
  for (const Case& c : cases) {
    game::VehicleServices::Get().replayIsPlayback = [&c] { return c.playback; };
    d.changingGear = false;
    d.gear = c.from;
    d.autoClutch = c.autoClutch;
    d.clutch->SetClutchPosition(c.clutch);
    d.shifter = c.shifter;
    d.Shift(c.to);
    EXPECT_EQ(d.changingGear, c.accepted) << c.what;
    if (c.accepted) {
      EXPECT_EQ(d.nextGear, c.to) << c.what;
      EXPECT_EQ(d.shiftImmediately, c.immediate) << c.what;
      int next = c.to == 3 ? 4 : 3;
      d.Shift(next);
      EXPECT_EQ(d.nextGear, c.to) << c.what << ": a request during a shift is ignored";
    }
  }
}

// A shift opens the clutch for shiftTime, passes neutral at a third and the new gear at two thirds.
TEST(Drivetrain, ShiftTimeline) {
  Car<> car;
  ManualGearbox();
  car.PhysicsStep();
  Drivetrain& d = *car.drivetrain;
  ASSERT_FALSE(d.automatic);
  d.Shift(3);
  double start = -1, neutralAt = -1, targetAt = -1;
  int triggers = 0;
  for (int step = 0; step < 40 && d.changingGear; ++step) {
    d.shiftTriggered = false;
    car.PhysicsStep();
    double now = car.world.time().fixedTime;
    if (start < 0) start = now;
    if (d.gear == d.neutral && neutralAt < 0) neutralAt = now - start;
    if (d.gear == 3 && targetAt < 0) targetAt = now - start;
    if (d.shiftTriggered) {
      ++triggers;
      d.soundPlayed = true;  // The engine sound answers the handshake
    }
    if (now - start < 0.5 - 1e-6) {
      EXPECT_EQ(d.clutch->GetClutchPosition(), 0.0f) << "clutch open during the shift";
    }
  }
  EXPECT_NEAR(neutralAt, 0.18, 1e-4) << "first step at or after 0.165 s";
  EXPECT_NEAR(targetAt, 0.34, 1e-4) << "first step at or after 0.33 s";
  EXPECT_EQ(triggers, 1);
  EXPECT_FALSE(d.changingGear) << "the shift ends";
}

TEST(Drivetrain, AutomaticShiftsAtTheirPoints) {
  struct Case {
    const char* what;
    float rpm, speed;
    int gear;
    bool onGround;
    bool shifts;
    int next;
  };
  const Case cases[] = {
      {"at the upshift point", 5100, 30, 3, true, true, 4},
      {"below the upshift point", 4900, 30, 3, true, false, 0},
      {"airborne at the upshift point", 5100, 30, 3, false, false, 0},
      {"top gear", 5100, 60, 6, true, false, 0},
      {"at the downshift point", 1900, 10, 4, true, true, 3},
      {"above the downshift point", 2100, 10, 4, true, false, 0},
      {"below 3 m/s: straight to first", 1900, 2.5f, 5, true, true, 2},
      {"first gear does not shift down", 1900, 2.5f, 2, true, false, 0},
  };
  for (const Case& c : cases) {
    Car<> car;
    car.PhysicsStep();
    Drivetrain& d = *car.drivetrain;
    ASSERT_TRUE(d.automatic);
    for (game::Wheel* w : car.wheels) w->onGroundDown = c.onGround;
    car.SetForwardSpeed(c.speed);
    d.gear = c.gear;
    d.clutch->SetClutchPosition(1.0f);
    d.clutchPosition = 1.0f;
    d.clutch->speedDiff = 0.0f;
    d.engaging = false;
    d.CanShiftAgain = true;
    d.rpm = c.rpm;
    d.engineAngularVelo = c.rpm * d.RPM2angularVelo;
    d.FixedUpdate();
    EXPECT_EQ(d.changingGear, c.shifts) << c.what;
    if (c.shifts) {
      EXPECT_EQ(d.nextGear, c.next) << c.what;
      EXPECT_FALSE(d.CanShiftAgain) << c.what << ": the hold-off starts";
    }
  }
}

// The limiter cuts the throttle for 0.1 s (five physics steps), then the raw throttle applies for
// one step.
TEST(Drivetrain, RevLimiterCutsTheThrottleForATenthOfASecond) {
  Car<> car;
  ManualGearbox();
  Drivetrain& d = *car.drivetrain;
  d.revLimiter = true;
  d.revLimiterTime = 0.1f;
  d.gear = 1;  // Neutral: the engine revs freely
  car.PhysicsStep();
  car.controller->in.throttle = 1.0f;
  int cut = 0;
  bool released = false;
  for (int step = 0; step < 500 && !released; ++step) {
    car.PhysicsStep();
    if (d.revLimiterTriggered) {
      EXPECT_EQ(car.controller->throttle, 0.0f);
      ++cut;
    } else if (d.revLimiterReleased) {
      released = true;
      EXPECT_EQ(car.controller->throttle, car.controller->throttleInput);
    }
  }
  ASSERT_TRUE(released);
  EXPECT_EQ(cut, 5);
  car.PhysicsStep();
  EXPECT_FALSE(d.revLimiterReleased) << "released for one step only";
}

TEST(Drivetrain, EngineSpeedAboveTheHardCapFallsBackToTheRedLine) {
  for (bool limiter : {false, true}) {
    Car<> car;
    car.PhysicsSteps(3);
    Drivetrain& d = *car.drivetrain;
    d.revLimiter = limiter;
    d.gear = d.neutral;  // No clutch drag: only the engine's friction this step
    d.throttle = 0.0f;
    d.rpm = 9000.0f;
    d.engineAngularVelo = 9000.0f * d.RPM2angularVelo;
    d.FixedUpdate();
    EXPECT_NEAR(d.rpm, 9000.0f, 0.5f);
    // Back at the red line, less this step's friction.
    float redLine = 6000.0f * d.RPM2angularVelo;
    EXPECT_LE(d.engineAngularVelo, redLine) << limiter;
    EXPECT_GT(d.engineAngularVelo, redLine - 10.0f) << limiter;
  }
}

// A stalled engine with a starter gets pulses of the idle net torque: 0.1 s on, every 0.3 s.
TEST(Drivetrain, StarterPulses) {
  Car<> car;
  Drivetrain& d = *car.drivetrain;
  d.canStall = true;
  d.startEngine = true;
  car.PhysicsStep();
  d.gear = d.neutral;
  std::vector<int> pulseSteps;
  for (int step = 0; step < 75; ++step) {
    d.engineAngularVelo = 0.0f;  // Held stalled
    d.rpm = 0.0f;
    car.PhysicsStep();
    if (d.startTorque != 0.0f) {
      EXPECT_FLOAT_EQ(d.startTorque, d.idleNetTorque);
      pulseSteps.push_back(step);
    }
  }
  ASSERT_FALSE(pulseSteps.empty());
  // Group into pulses: lengths and the period between their starts.
  std::vector<int> starts{pulseSteps[0]}, lengths{1};
  for (size_t k = 1; k < pulseSteps.size(); ++k) {
    if (pulseSteps[k] == pulseSteps[k - 1] + 1) {
      ++lengths.back();
    } else {
      starts.push_back(pulseSteps[k]);
      lengths.push_back(1);
    }
  }
  ASSERT_GE(starts.size(), 4u);
  for (size_t k = 0; k + 1 < starts.size(); ++k) {
    EXPECT_EQ(lengths[k], 5) << "pulse " << k << " lasts 0.1 s";
    EXPECT_EQ(starts[k + 1] - starts[k], 15) << "pulses start 0.3 s apart";
  }
}

TEST(Drivetrain, NoPoweredWheelsWarnsOnceAndStaysFinite) {
  testsupport::LogCapture log;
  Car<> car;
  Drivetrain& d = *car.drivetrain;
  d.transmission = Drivetrain::Transmissions::XWD;  // No axle is marked powered
  car.controller->in.throttle = 1.0f;
  car.PhysicsSteps(100);
  d.SetTransmission(Drivetrain::Transmissions::XWD);
  car.PhysicsSteps(10);
  EXPECT_EQ(d.drivetrainFraction, 0.0f);
  EXPECT_TRUE(d.poweredWheels.empty());
  EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("Rolvex: no powered wheels") != std::string::npos; }),
            1);
  EXPECT_TRUE(DrivetrainFinite(d));
  engine::Vec3 spin = car.body->angularVelocity();
  EXPECT_TRUE(std::isfinite(spin.x) && std::isfinite(spin.y) && std::isfinite(spin.z));
}

TEST(Drivetrain, TransmissionLayouts) {
  struct Case { Drivetrain::Transmissions t; bool front, rear; };
  const Case cases[] = {{Drivetrain::Transmissions::RWD, false, true},
                        {Drivetrain::Transmissions::FWD, true, false},
                        {Drivetrain::Transmissions::AWD, true, true}};
  Car<> car;
  for (const Case& c : cases) {
    car.drivetrain->SetTransmission(c.t);
    EXPECT_EQ(car.axles->frontAxle.powered, c.front);
    EXPECT_EQ(car.axles->rearAxle.powered, c.rear);
    EXPECT_EQ(car.wheels[0]->isPowered, c.front);
    EXPECT_EQ(car.wheels[3]->isPowered, c.rear);
    EXPECT_FLOAT_EQ(car.drivetrain->drivetrainFraction, 1.0f / ((c.front ? 2 : 0) + (c.rear ? 2 : 0)));
  }
  // XWD keeps the axles already marked.
  car.axles->frontAxle.powered = true;
  car.axles->rearAxle.powered = false;
  car.drivetrain->SetTransmission(Drivetrain::Transmissions::XWD);
  EXPECT_TRUE(car.wheels[0]->isPowered);
  EXPECT_FALSE(car.wheels[2]->isPowered);
}

// With no drag and no torque to compare, the engagement pace is the slowest (1 s), not NaN.
TEST(Drivetrain, ClutchEngagementWithNothingToCompare) {
  Car<> car;
  car.PhysicsStep();
  Drivetrain& d = *car.drivetrain;
  d.rpm = 1200.0f;
  d.clutchDragImpulse = 0.0f;
  d.netTorqueImpulse = 0.0f;
  d.clutch->SetClutchPosition(0.2f);
  d.EngageClutch();
  EXPECT_FLOAT_EQ(d.clutchEngageSpeed, 1.0f);
  EXPECT_NEAR(d.clutch->GetClutchPosition(), 0.22f, 1e-6f);
  EXPECT_EQ(d.clutchPosition, d.clutch->GetClutchPosition());
}

TEST(Drivetrain, ClutchDragImpulse) {
  game::Clutch clutch;
  clutch.clutch_position = 1.0f;
  // Id = 2 / 4^2 = 0.125; J = (0.125 x 0.3 x 100 + 0.125 x 5) / 0.425 = 10.294 N m s.
  const struct { float maxTorque, expected; } cases[] = {{1000.0f, 10.2941f}, {100.0f, 2.0f}};
  for (const auto& c : cases) {
    clutch.maxTorque = c.maxTorque;
    EXPECT_NEAR(clutch.GetDragImpulse(300, 200, 0.3f, 2.0f, 4.0f, 0.0f, 5.0f), c.expected, 1e-3f);
    EXPECT_FLOAT_EQ(clutch.speedDiff, 100.0f);
  }
}

// In neutral the body twists against the engine's torque about the crank axis, at most 2000 N m.
TEST(Drivetrain, OpenClutchTwistsTheBodyAtMost2000Nm) {
  Car<> car;
  car.PhysicsStep();
  Drivetrain& d = *car.drivetrain;
  d.gear = d.neutral;
  d.powerMultiplier = 20.0f;  // An engine strong enough to pass the cap
  d.throttle = 1.0f;
  d.rpm = 3000.0f;
  d.engineAngularVelo = 3000.0f * d.RPM2angularVelo;
  d.FixedUpdate();
  ASSERT_GT(d.netTorque, 2000.0f);
  // Only this torque acts in the next physics step: the parts sit it out.
  d.SetEnabled(false);
  car.controller->SetEnabled(false);
  car.body->SetAngularVelocity(engine::Vectors::zero);
  car.PhysicsStep();
  // About the car's forward (crank) axis: -2000 N m for 0.02 s.
  EXPECT_NEAR(car.body->angularVelocity().z, -2000.0f * 0.02f / testcar::kCarInertia.z, 1e-4f);
  EXPECT_NEAR(car.body->angularVelocity().x, 0.0f, 1e-6f);
}
