// The car controller: smoothing, steer assistance, traction and stability control, anti-lock
// brakes, automatic reverse, the blow-off sound and the hand-over to the replay recorder.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CarFixture.h"
#include "game/vehicle/control/AxisCarController.h"
#include "engine/input/InputSystem.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/vehicle/control/MouseCarController.h"

using game::CarController;
using testcar::Car;

namespace {

// A car that has run its set-up, in first gear with the clutch closed, rolling straight ahead.
struct ReadyCar : Car<> {
  explicit ReadyCar(float speedKmh) {
    PhysicsSteps(2);
    drivetrain->gear = 2;
    drivetrain->ratio = drivetrain->gearRatios[2] * drivetrain->finalDriveRatio;
    drivetrain->clutch->SetClutchPosition(1.0f);
    SetForwardSpeed(speedKmh / 3.6f);
  }
  // One physics step of the controller alone, with these raw inputs.
  void ControllerStep(float throttleIn, float brakeIn, float steerIn = 0.0f) {
    controller->throttleInput = throttleIn;
    controller->brakeInput = brakeIn;
    controller->steerInput = steerIn;
    controller->FixedUpdate();
  }
};

}  // namespace

TEST(CarController, SmoothingRates) {
  ReadyCar car(36.0f);  // 10 m/s
  CarController& c = *car.controller;
  c.throttle = c.brake = c.steering = 0.0f;
  car.ControllerStep(1.0f, 1.0f, 1.0f);
  EXPECT_NEAR(c.brake, 0.2f, 1e-6f) << "0.1 s per unit";
  // Throttle: 0.2 per step, held at least at the idle throttle.
  EXPECT_NEAR(c.throttle, std::max(0.2f, car.drivetrain->idlethrottle), 1e-6f);
  // Steering away from centre at 10 m/s: 1 / (0.1 + 0.05 x 10) per second.
  EXPECT_NEAR(c.steering, 0.02f / 0.6f, 1e-6f);
  // Back towards centre across it, with a correction factor: faster by |0.8 - 0.5| x 2 + 1.
  c.steering = 0.8f;
  c.steerCorrectionFactor = 2.0f;
  c.steerAssistance = false;
  car.ControllerStep(0.0f, 0.0f, -0.5f);
  EXPECT_NEAR(c.steering, 0.8f - 0.02f / 0.6f * 1.6f, 1e-5f);
  // Released pedals fall at 10 per second.
  EXPECT_NEAR(c.brake, 0.0f, 1e-6f);
}

TEST(CarController, SteerAssistanceLimitsSteeringByTheSlide) {
  struct Case { float speedKmh, meanSlip, input, expected; };
  // After the fade-in, limit = 1 - |mean slip|; then the damping keeps 80 % of the step's change
  // undone at 50 steps a second: result = limited + 0.8 (input - limited).
  const Case cases[] = {
      {60, 0.4f, 0.8f, 0.6f + 0.8f * 0.2f},           // Clamped to 0.6
      {60, 0.4f, 0.3f, 0.3f},                         // Within the limit
      {60, 1.5f, 0.8f, -0.25f + 0.8f * (0.8f + 0.25f)},  // Limit -0.5: half of it, against the slide
      {60, -1.5f, 0.8f, 0.25f + 0.8f * (0.8f - 0.25f)},
      {15, 1.5f, 0.8f, 0.8f},                         // Below 20 km/h: no assistance
  };
  for (const Case& k : cases) {
    ReadyCar car(k.speedKmh);
    CarController& c = *car.controller;
    c.smoothInput = false;
    c.ESP = c.TCS = c.ABS = false;
    c.steerTimer = 2.0f;  // Faded in
    for (game::Wheel* w : car.wheels) w->lateralSlip = k.meanSlip;
    car.ControllerStep(0.0f, 0.0f, k.input);
    EXPECT_NEAR(c.steering, k.expected, 1e-5f) << k.speedKmh << " " << k.meanSlip << " " << k.input;
    EXPECT_EQ(car.wheels[0]->steering, c.steering);
  }
  // The limit fades in over the first second.
  ReadyCar car(60.0f);
  for (game::Wheel* w : car.wheels) w->lateralSlip = 0.4f;
  car.controller->steerTimer = 0.0f;
  car.ControllerStep(0.0f, 0.0f, 0.0f);
  EXPECT_NEAR(car.controller->maxSteer, 0.98f + 0.02f * 0.6f, 1e-6f);
}

TEST(CarController, TractionControlAboveItsSpeed) {
  struct Case { float speedKmh, excess, maxThrottle; bool triggered; };
  const Case cases[] = {
      {60, 1.0f, 1.0f, false}, {60, 1.05f, 1.0f, false}, {60, 1.5f, 0.5f, true},
      {60, 2.2f, 0.0f, true},  {25, 1.5f, 0.5f, true},   {15, 1.5f, 1.0f, false},  // Below 20 km/h: off
  };
  for (const Case& k : cases) {
    ReadyCar car(k.speedKmh);
    CarController& c = *car.controller;
    c.ESP = false;
    c.throttle = 1.0f;
    car.wheels[2]->longitudinalSlip = k.excess;  // A powered wheel
    car.wheels[0]->longitudinalSlip = 5.0f;     // Front wheels are not powered: not counted
    car.ControllerStep(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(c.maxThrottle, k.maxThrottle) << k.speedKmh << " " << k.excess;
    EXPECT_EQ(c.TCSTriggered, k.triggered) << k.speedKmh << " " << k.excess;
    EXPECT_FLOAT_EQ(car.drivetrain->throttle, std::max(k.maxThrottle, car.drivetrain->idlethrottle));
  }
}

// A driver steering against the slide keeps the throttle; steering into it, a wheel in the pad's
// dead band or a car that does not slide leave traction control on.
TEST(CarController, TractionControlWaitsWhileTheDriverCounterSteers) {
  struct Case { float sideways, steerIn, maxThrottle; bool triggered; };
  const Case cases[] = {
      {5.0f, 0.5f, 1.0f, false},   // Sliding right, steering right: counter-steering
      {-5.0f, -1.0f, 1.0f, false},  // The same to the left
      {5.0f, -0.5f, 0.5f, true},    // Steering into the slide
      {5.0f, 0.05f, 0.5f, true},    // Within the dead band
      {0.5f, 0.5f, 0.5f, true},     // Hardly sliding
      {0.0f, 0.0f, 0.5f, true},     // Straight ahead, wheel straight
  };
  for (const Case& k : cases) {
    ReadyCar car(60.0f);
    CarController& c = *car.controller;
    c.ESP = c.steerAssistance = false;
    c.throttle = 1.0f;
    car.body->SetVelocity({k.sideways, 0.0f, 60.0f / 3.6f});
    car.wheels[2]->longitudinalSlip = 1.5f;  // A powered wheel spinning: throttle 0.5 when acting
    car.ControllerStep(1.0f, 0.0f, k.steerIn);
    EXPECT_FLOAT_EQ(c.maxThrottle, k.maxThrottle) << k.sideways << " " << k.steerIn;
    EXPECT_EQ(c.TCSTriggered, k.triggered) << k.sideways << " " << k.steerIn;
  }
}

TEST(CarController, StabilityControlAboveItsSpeed) {
  struct Case { float speedKmh, slideAngle; bool triggered; float maxThrottle; };
  const Case cases[] = {
      {60, 0.3f, true, 1.0f - 0.3f * 2.0f},   // Sliding right
      {60, -0.3f, true, 1.0f - 0.3f * 2.0f},  // Sliding left
      {60, 0.05f, false, 1.0f},               // Within 0.1 rad
      {60, 0.6f, true, -1.0f},                // Limited by the idle throttle (below)
      {30, 0.3f, false, 1.0f},                // Below 35 km/h: off
  };
  for (const Case& k : cases) {
    ReadyCar car(k.speedKmh);
    CarController& c = *car.controller;
    c.TCS = c.steerAssistance = false;
    float speed = k.speedKmh / 3.6f;
    car.body->SetVelocity({speed * std::sin(k.slideAngle), 0.0f, speed * std::cos(k.slideAngle)});
    c.throttle = 1.0f;
    car.ControllerStep(1.0f, 0.0f);
    float expected = k.maxThrottle < 0.0f ? car.drivetrain->idlethrottle : k.maxThrottle;
    EXPECT_EQ(c.ESPTriggered, k.triggered) << k.speedKmh << " " << k.slideAngle;
    EXPECT_NEAR(c.maxThrottle, expected, 1e-5f) << k.speedKmh << " " << k.slideAngle;
    // Kept as tuned: the wheel braking is overwritten by the common brake in the same step.
    EXPECT_EQ(car.wheels[1]->brake, c.brake);
  }
}

TEST(CarController, AntiLockBrakesAboveTheirSpeed) {
  struct Case {
    const char* what;
    float speedKmh, slip;
    bool onGround;
    float wheelBrake;
    bool triggered;
  };
  const Case cases[] = {
      {"locking above 20 km/h", 30, -1.2f, true, 0.0f, true},
      {"rolling above 20 km/h", 30, -0.5f, true, 1.0f, false},
      {"locking below 20 km/h", 15, -1.2f, true, 1.0f, false},
      {"locking in the air", 30, -1.2f, false, 1.0f, false},
  };
  for (const Case& k : cases) {
    ReadyCar car(k.speedKmh);
    CarController& c = *car.controller;
    c.ESP = false;
    c.brake = 1.0f;
    for (game::Wheel* w : car.wheels) {
      w->longitudinalSlip = k.slip;
      w->onGroundDown = k.onGround;
      w->brake = 0.5f;  // A stale value from an earlier step
    }
    car.ControllerStep(0.0f, 1.0f);
    EXPECT_EQ(c.ABSTriggered, k.triggered) << k.what;
    for (game::Wheel* w : car.wheels) EXPECT_EQ(w->brake, k.wheelBrake) << k.what;
  }
}

// A car being reset is held with a brake of 1,000,000: no wheel sees more than 1.
TEST(CarController, BrakeFromOutsideIsClampedBeforeTheWheels) {
  for (float speedKmh : {0.0f, 30.0f}) {  // Anti-lock brakes off, then in charge
    ReadyCar car(speedKmh);
    car.controller->brake = 1000000.0f;
    car.ControllerStep(0.0f, 1.0f);
    EXPECT_EQ(car.controller->brake, 1.0f);
    for (game::Wheel* w : car.wheels) EXPECT_EQ(w->brake, 1.0f) << speedKmh;
  }
}

TEST(CarController, AutomaticReverseAtWalkingPace) {
  struct Case {
    const char* what;
    bool automatic, playback, reverseBefore;
    int gearBefore;
    float velo, throttle, brake;
    bool reverseAfter;
    int shiftTo;  // -1: no shift
    float throttleAfter, brakeAfter;
  };
  const Case cases[] = {
      {"brake at rest selects reverse", true, false, false, 2, 0.3f, 0, 1, true, 0, 1, 0},
      {"brake while rolling", true, false, false, 2, 0.6f, 0, 1, false, -1, 0, 1},
      {"throttle at rest in reverse", true, false, true, 0, 0.3f, 1, 0, false, 2, 1, 0},
      {"reverse drives with the brake", true, false, true, 0, 2.0f, 0, 1, true, -1, 1, 0},
      {"manual gearbox", false, false, true, 0, 0.3f, 0, 1, false, -1, 0, 1},
      {"replay playback", true, true, false, 2, 0.0f, 0, 1, false, -1, 0, 1},
  };
  for (const Case& k : cases) {
    ReadyCar car(0.0f);
    game::VehicleServices::Get().replayIsPlayback = [&k] { return k.playback; };
    game::Drivetrain& d = *car.drivetrain;
    CarController& c = *car.controller;
    d.automatic = k.automatic;
    d.gear = k.gearBefore;
    d.changingGear = false;
    c.reverse = k.reverseBefore;
    c.velo = k.velo;
    car.controller->in.throttle = k.throttle;
    car.controller->in.brake = k.brake;
    c.Update();
    EXPECT_EQ(c.reverse, k.reverseAfter) << k.what;
    EXPECT_EQ(d.changingGear, k.shiftTo >= 0) << k.what;
    if (k.shiftTo >= 0) {
      EXPECT_EQ(d.nextGear, k.shiftTo) << k.what;
    }
    EXPECT_EQ(c.throttleInput, k.throttleAfter) << k.what;
    EXPECT_EQ(c.brakeInput, k.brakeAfter) << k.what;
  }
}

TEST(CarController, BlowOffAtMostOncePerSecondAndNeverInSlowMotionOrFrozen) {
  Car<> car;
  int sounds = 0;
  game::VehicleServices::Get().playSoundEffect = [&sounds](int effect) {
    EXPECT_EQ(effect, 25);
    ++sounds;
  };
  car.controller->playerRigidbody = car.body;
  auto hold = [&](float throttle, int frames) {
    car.controller->in.throttle = throttle;
    testsupport::Step(car.world, frames);
  };
  hold(1.0f, 70);  // 1.09 s
  hold(0.0f, 2);
  EXPECT_EQ(sounds, 1);
  hold(1.0f, 5);
  hold(0.0f, 2);
  EXPECT_EQ(sounds, 1) << "within a second of the last one";
  hold(1.0f, 70);
  hold(0.05f, 2);
  EXPECT_EQ(sounds, 2);

  car.world.time().timeScale = 0.2f;
  hold(1.0f, 400);
  hold(0.0f, 2);
  EXPECT_EQ(sounds, 2) << "slow motion";
  car.world.time().timeScale = 1.0f;
  car.body->SetKinematic(true);
  hold(1.0f, 70);
  hold(0.0f, 2);
  EXPECT_EQ(sounds, 2) << "frozen";
}

TEST(CarController, RecorderGetsTheFinalInputsEveryPhysicsStep) {
  Car<> car;
  struct Record {
    CarController* car;
    float throttle, steering, brake, handbrake;
    int gear;
  };
  std::vector<Record> records;
  game::VehicleServices::Get().updatePlayerInputs = [&records](CarController* c, float t, float s, float b, float h,
                                                               int32_t g) { records.push_back({c, t, s, b, h, g}); };
  engine::Random::Seed(7);
  for (int step = 0; step < 100; ++step) {
    car.controller->in = {engine::Random::Value(), engine::Random::Value(), engine::Random::Range(-1.0f, 1.0f),
                          engine::Random::Value() < 0.3f ? 1.0f : 0.0f, 0.0f, 0};
    car.SetForwardSpeed(engine::Random::Range(0.0f, 40.0f));
    size_t before = records.size();
    car.PhysicsStep();
    ASSERT_EQ(records.size(), before + 1) << "one hand-over per physics step";
    const Record& r = records.back();
    const CarController& c = *car.controller;
    EXPECT_EQ(r.car, &c);
    EXPECT_EQ(r.throttle, c.throttle);
    EXPECT_EQ(r.steering, c.steering);
    EXPECT_EQ(r.brake, c.brake);
    // The raw handbrake of the step (the frame after it already read the next input).
    EXPECT_EQ(r.handbrake, car.wheels[0]->handbrake);
    EXPECT_EQ(r.gear, car.drivetrain->gear);
    EXPECT_LE(r.brake, 1.0f);
  }
  // Frames without a physics step hand nothing over.
  car.world.time().timeScale = 0.0f;
  size_t before = records.size();
  testsupport::Step(car.world, 10);
  EXPECT_EQ(records.size(), before);
}

TEST(AxisCarController, ReadsTheNamedActionsOrTheReplay) {
  Car<game::AxisCarController> car;
  car.PhysicsStep();
  auto& services = game::VehicleServices::Get();
  std::vector<std::string> pressed;
  services.actionValue = [](std::string_view action) -> float {
    if (action == "Throttle") return 0.7f;
    if (action == "Brake") return 0.2f;
    if (action == "Horizontal") return -0.4f;
    if (action == "Handbrake") return 1.0f;
    if (action == "Clutch") return 0.3f;
    return 0.0f;
  };
  services.actionPressedThisFrame = [&pressed](std::string_view action) {
    return std::find(pressed.begin(), pressed.end(), action) != pressed.end();
  };
  game::AxisCarController& c = *car.controller;
  EXPECT_EQ(c.playerRigidbody.get(), car.body);

  float t, b, s, h, cl;
  int gear = 0;
  pressed = {"ShiftUp"};
  car.drivetrain->automatic = true;
  c.GetInput(t, b, s, h, cl, gear);
  EXPECT_EQ(std::vector<float>({t, b, s, h, cl}), std::vector<float>({0.7f, 0.2f, -0.4f, 1.0f, 0.3f}));
  EXPECT_EQ(gear, car.drivetrain->gear) << "the automatic gearbox ignores the shift buttons";
  car.drivetrain->automatic = false;
  c.GetInput(t, b, s, h, cl, gear);
  EXPECT_EQ(gear, car.drivetrain->gear + 1);
  pressed = {"ShiftUp", "ShiftDown"};
  c.GetInput(t, b, s, h, cl, gear);
  EXPECT_EQ(gear, car.drivetrain->gear) << "both buttons in one frame cancel";

  services.overrideInputForPlayback = [](game::ReplayInputs& out) {
    out = {0.5f, 0.25f, 1.0f, 1.0f, 4};
    return true;
  };
  c.GetInput(t, b, s, h, cl, gear);
  EXPECT_EQ(std::vector<float>({t, b, s, h, cl}), std::vector<float>({0.5f, 0.25f, 1.0f, 1.0f, 0.0f}));
  EXPECT_EQ(gear, 4);

  services.rawAxis = [](std::string_view) { return 0.5f; };
  EXPECT_FLOAT_EQ(c.GetNormalizedRightTriggerInputForMac("RT"), 0.25f);
  EXPECT_FLOAT_EQ(c.GetNormalizedLeftTriggerInputForMac("LT"), 0.75f);
  services.rawAxis = [](std::string_view) { return 0.0f; };
  EXPECT_FLOAT_EQ(c.GetNormalizedRightTriggerInputForMac("RT"), 0.0f);
}

TEST(MouseCarController, PointerSteersAndButtonsDrive) {
  Car<game::MouseCarController> car;
  auto& services = game::VehicleServices::Get();
  services.mouseButton = [](int button) { return button == 0; };
  services.mouseX = [] { return 600.0f; };
  float width = 800.0f;
  services.screenWidth = [&width] { return width; };
  float t, b, s, h, cl;
  int gear = 0;
  car.controller->GetInput(t, b, s, h, cl, gear);
  EXPECT_EQ(t, 1.0f);
  EXPECT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(s, 0.5f);
  width = 0.0f;  // No screen: straight ahead, not a division by zero
  car.controller->GetInput(t, b, s, h, cl, gear);
  EXPECT_EQ(s, 0.0f);
}

// The player's car reads input player 0 of the world's input service.
TEST(AxisCarController, DrivesFromTheInputPlayersActions) {
  Car<game::AxisCarController> car;
  game::VehicleServices::Get().getInt = [](std::string_view, int32_t) { return 0; };  // Manual gearbox
  game::InstallControls(car.world);
  engine::Player& player = car.world.GetOrCreateSystem<engine::InputSystem>().player(0);
  car.PhysicsStep();
  ASSERT_FALSE(car.drivetrain->automatic);
  player.SetScriptedValue("Throttle", 1.0f);
  player.SetScriptedValue("Horizontal", -0.5f);
  player.SetScriptedValue("ShiftUp", 1.0f);
  testsupport::Step(car.world, 1);
  EXPECT_EQ(car.controller->throttleInput, 1.0f);
  EXPECT_EQ(car.controller->steerInput, -0.5f);
  EXPECT_TRUE(car.drivetrain->changingGear);
  EXPECT_EQ(car.drivetrain->nextGear, 3);
}
