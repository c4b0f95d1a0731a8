// The car-setup text: the reader on a table of texts, the settings folded in while loading, the
// writer's edits and round trip, the file paths and the loading handshake.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "game/vehicle/body/CarRigBuilder.h"
#include "game/vehicle/control/MouseCarController.h"
#include "game/vehicle/setup/SetupText.h"
#include "support/Fixtures.h"
#include "tests/game/vehicle/SetupCar.h"

namespace {

using testcar::SetupCar;
namespace st = game::SetupText;

struct ReadCase {
  const char* name;
  const char* text;
  std::function<void(const SetupCar&, const testsupport::LogCapture&)> check;
};

TEST(Setup, ReadsATableOfTexts) {
  const ReadCase cases[] = {
      {"plain keys and a trailing comment", "[engine]\nmaxRPM=7000 # red line\nminRPM = 900\n",
       [](const SetupCar& c, auto&) {
         EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 7000.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->minRPM, 900.0f);
       }},
      {"a commented-out line does not hide the live one",
       "[engine]\n#maxRPM=9000\n# maxRPM=8000\n  #  maxRPM=8500\nmaxRPM=7000\n",
       [](const SetupCar& c, auto&) { EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 7000.0f); }},
      {"a key is never taken from a later section", "[engine]\n\n[transmission]\nmaxRPM=9000\n",
       [](const SetupCar& c, auto&) { EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 6000.0f); }},
      {"a key only in a comment is absent", "[engine]\n# maxRPM is the red line\n",
       [](const SetupCar& c, auto&) { EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 6000.0f); }},
      {"unknown sections and keys change nothing", "[nonsense]\nweight=1\n[body]\nweightt=5\n",
       [](const SetupCar& c, auto&) { EXPECT_FLOAT_EQ(c.body->mass(), 1200.0f); }},
      {"whole words only", "[transmission]\ngears=2\ngear-ratio-10=9\ngear-ratio-1=3.5\n",
       [](const SetupCar& c, auto&) {
         ASSERT_EQ(c.drivetrain->gearRatios.size(), 4u);
         EXPECT_FLOAT_EQ(c.drivetrain->gearRatios[2], 3.5f);
         EXPECT_FLOAT_EQ(c.drivetrain->gearRatios[3], 0.0f);
       }},
      {"CR LF text", "[body]\r\nweight=1400\r\n[engine]\r\ncanStall=TRUE\r\n[transmission]\r\ntransmissionType=FWD\r\n"
                     "[tires-frontAxle]\r\ntireType=Sport_Front\r\n[controllerType]\r\ncontroller=mouse\r\n",
       [](const SetupCar& c, auto&) {
         EXPECT_FLOAT_EQ(c.body->mass(), 1400.0f);
         EXPECT_TRUE(c.drivetrain->canStall);
         EXPECT_EQ(c.drivetrain->transmission, game::Drivetrain::Transmissions::FWD);
         EXPECT_EQ(c.axles->frontAxle.tires, game::CarDynamics::Tires::sport_front);
         EXPECT_EQ(c.dynamics->controller, game::CarDynamics::Controller::mouse);
       }},
      {"bad numbers keep the value and warn", "[engine]\nmaxRPM=7,5\nminRPM=abc\nengineInertia=nan\nrevLimiterTime=\n"
                                              "revLimiter=yes\nengineOrientation=(1,2)\n",
       [](const SetupCar& c, const testsupport::LogCapture& log) {
         EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 6000.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->minRPM, 1000.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->engineInertia, 0.3f);
         EXPECT_FLOAT_EQ(c.drivetrain->revLimiterTime, 0.1f);
         EXPECT_FALSE(c.drivetrain->revLimiter);
         EXPECT_EQ(c.drivetrain->engineOrientation, engine::Vec3(0.0f, 0.0f, 1.0f));
         EXPECT_TRUE(log.Contains("Rolvex: value \"7,5\" of maxRPM in [engine]"));
         EXPECT_FALSE(log.Contains("of revLimiterTime"));
       }},
      {"huge and negative gears keep the ratios", "[transmission]\ngears=1000000000\n",
       [](const SetupCar& c, const testsupport::LogCapture& log) {
         EXPECT_EQ(c.drivetrain->gearRatios.size(), 7u);
         EXPECT_TRUE(log.Contains("Rolvex: gears 1000000000"));
       }},
      {"gears beyond int", "[transmission]\ngears=-99999999999999999999\n",
       [](const SetupCar& c, auto&) { EXPECT_EQ(c.drivetrain->gearRatios.size(), 7u); }},
      {"gears -1", "[transmission]\ngears=-1\n",
       [](const SetupCar& c, auto&) { EXPECT_EQ(c.drivetrain->gearRatios.size(), 7u); }},
      {"five gears, a sixth ratio ignored",
       "[transmission]\ngears=5\ngear-ratio-r=-3\ngear-ratio-1=3\ngear-ratio-2=2\ngear-ratio-3=1.5\ngear-ratio-4=1.2\n"
       "gear-ratio-5=1\ngear-ratio-6=0.8\n",
       [](const SetupCar& c, auto&) {
         EXPECT_EQ(c.drivetrain->gearRatios, (std::vector<float>{-3, 0, 3, 2, 1.5f, 1.2f, 1}));
       }},
      {"shiftUpRPM 0 keeps, 0.0 sets", "[transmission]\nshiftDownRPM=0\nshiftUpRPM=0\n",
       [](const SetupCar& c, auto&) {
         EXPECT_FLOAT_EQ(c.drivetrain->shiftUpRPM, 4321.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->shiftDownRPM, 0.0f);
       }},
      {"shiftUpRPM 0.0", "[transmission]\nshiftUpRPM=0.0\n",
       [](const SetupCar& c, auto&) { EXPECT_FLOAT_EQ(c.drivetrain->shiftUpRPM, 0.0f); }},
      {"torque curve, commented rows ignored, maxRPM from the last row with torque",
       "[engine]\nmaxRPM=0\nmaxPower=999\ntorque-curve=1000,200\ntorque-curve=5000,300\n#torque-curve=6000,900\n"
       "torque-curve=7000,0\ntorque-curve=oops\n",
       [](const SetupCar& c, auto&) {
         EXPECT_TRUE(c.drivetrain->engineTorqueFromFile);
         ASSERT_EQ(c.drivetrain->torqueRPMValuesLen, 3);
         EXPECT_FLOAT_EQ(c.drivetrain->torqueRPMValues[1][1], 300.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 5000.0f);
         // No difficulty and no maxPower with a curve.
         EXPECT_FLOAT_EQ(c.drivetrain->maxPower, 210.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->finalDriveRatio, 6.09f);
       }},
      {"unknown tyre type", "[tires-rearAxle]\ntireType=slick\nsidewaysGripFactor=0.9\n",
       [](const SetupCar& c, const testsupport::LogCapture& log) {
         EXPECT_EQ(c.axles->rearAxle.tires, game::CarDynamics::Tires::competition_front);
         EXPECT_FLOAT_EQ(c.axles->rearAxle.sidewaysGripFactor, 0.9f);
         EXPECT_TRUE(log.Contains("Rolvex: tire type \"slick\" in setup file \"CarSetup/r34\" doesn't exist"));
       }},
      {"controller name with blanks", "[controllerType]\ncontroller= External \n",
       [](const SetupCar& c, auto&) { EXPECT_EQ(c.dynamics->controller, game::CarDynamics::Controller::external); }},
      {"force feedback, the writer's spelling", "[forcefeedback]\nenabled=true\nclampValue=12\ninvertForceFeedback=true\n",
       [](const SetupCar& c, auto&) {
         EXPECT_TRUE(c.dynamics->enableForceFeedback);
         EXPECT_EQ(c.forceFeedback->clampValue, 12);
         EXPECT_TRUE(c.forceFeedback->invertForceFeedback);
       }},
      {"force feedback, the reader's spelling first", "[forcefeedback]\ninvertForcefeedback=true\ninvertForceFeedback=false\n",
       [](const SetupCar& c, auto&) { EXPECT_TRUE(c.forceFeedback->invertForceFeedback); }},
      {"per-axle, wheel, wing, surface, drift-assist and tank sections",
       "[suspensions-rearAxle]\nsuspensionRate=31000\n[brakes-rearAxle]\nhandbrakeFrictionTorque=1800\n"
       "[brakes]\nfrontRearBrakeBalance=0.6\n[wheels-rearAxle-right]\nradius=0.31\n[wing1]\nangleOfAttack=-2\n"
       "[physicMaterials-track]\ngrip=1.1\nisDirty=true\n[arcader]\nenabled=false\noverallStrength=0.8\n"
       "[fuelTank-1]\ntankCapacity=30\ntankWeight=0\nfuelDensity=-1\n",
       [](const SetupCar& c, auto&) {
         EXPECT_FLOAT_EQ(c.axles->rearAxle.suspensionRate, 31000.0f);
         EXPECT_FLOAT_EQ(c.axles->rearAxle.handbrakeFrictionTorque, 1800.0f);
         EXPECT_FLOAT_EQ(c.dynamics->frontRearBrakeBalance, 0.6f);
         EXPECT_FLOAT_EQ(c.wheels[3]->radius, 0.31f);
         EXPECT_FLOAT_EQ(c.wheels[2]->radius, 0.34f);
         EXPECT_EQ(c.wing->angleOfAttack, -2);
         EXPECT_FLOAT_EQ(c.dynamics->physicMaterials[0].grip, 1.1f);
         EXPECT_TRUE(c.dynamics->physicMaterials[0].isDirty);
         EXPECT_FALSE(c.arcader->enabled());
         EXPECT_FLOAT_EQ(c.arcader->overallStrength, 0.8f);
         EXPECT_FLOAT_EQ(c.tank->tankCapacity(), 30.0f);
         EXPECT_FLOAT_EQ(c.tank->currentFuel(), 30.0f);
         EXPECT_FLOAT_EQ(c.tank->tankWeight(), 0.001f);
         EXPECT_FLOAT_EQ(c.tank->fuelDensity(), 0.0f);
       }},
      {"no header, key without =, stray bytes", "weight=5\n[body\n[body]\nweight\n\x01\xff=\n[engine]maxRPM=1\n",
       [](const SetupCar& c, auto&) {
         EXPECT_FLOAT_EQ(c.body->mass(), 1200.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 6000.0f);
       }},
  };
  for (const ReadCase& k : cases) {
    SCOPED_TRACE(k.name);
    SetupCar car;
    car.drivetrain->shiftUpRPM = 4321.0f;
    car.setup->filePath = "CarSetup/r34";
    testsupport::LogCapture log;
    car.setup->ApplySetupText(k.text);
    EXPECT_FALSE(car.setup->loadingSetup);
    k.check(car, log);
  }
}

TEST(Setup, DifficultyIsAppliedAfterTheGearbox) {
  struct Case {
    int difficulty;
    float power, torque, finalDrive, topGear;
  };
  const Case cases[] = {{0, 370, 370, 6.8f, 1.2f}, {1, 490, 420, 5.8f, 0.8f}, {2, 600, 510, 4.5f, 0.8f},
                        {7, 600, 510, 4.5f, 0.8f}};
  const char* text = "[engine]\nmaxPower=300\nmaxTorque=300\n[transmission]\ngears=3\ngear-ratio-1=3\n"
                     "gear-ratio-2=1.5\ngear-ratio-3=0.8\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetupCar car;
    car.settings["GAME_SETTINGS_DIFFICULTY"] = c.difficulty;
    car.setup->ApplySetupText(text);
    EXPECT_FLOAT_EQ(car.drivetrain->maxPower, c.power);
    EXPECT_FLOAT_EQ(car.drivetrain->maxTorque, c.torque);
    EXPECT_FLOAT_EQ(car.drivetrain->finalDriveRatio, c.finalDrive);
    ASSERT_EQ(car.drivetrain->gearRatios.size(), 5u);
    EXPECT_FLOAT_EQ(car.drivetrain->gearRatios.back(), c.topGear);
  }
  // Without an engine section the difficulty is not touched.
  SetupCar car;
  car.settings["GAME_SETTINGS_DIFFICULTY"] = 0;
  car.setup->ApplySetupText("[transmission]\ngears=3\n");
  EXPECT_FLOAT_EQ(car.drivetrain->maxPower, 210.0f);
}

TEST(Setup, SteeringSensitivityAndSteerAssistComeFromTheSettings) {
  struct Case {
    int sensitivity, steerAssist;
    const char* text;
    float steerTime;
    bool assistance;
  };
  const Case cases[] = {
      {4, 1, "[axisController]\nsteerTime=0.2\nsteerAssistance=false\n", 0.2f, true},
      {0, 0, "[axisController]\nsteerTime=0.2\nsteerAssistance=true\n", 0.28f, false},
      {9, 1, "[axisController]\nsteerTime=0.2\n", 0.1f, false},
      {0, 1, "[axisController]\n", 0.14f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetupCar car;
    car.controller->steerAssistance = false;
    car.settings["GAME_SETTINGS_STEERING_SENSITIVITY"] = c.sensitivity;
    car.settings["GAME_SETTINGS_STEER_ASSIST"] = c.steerAssist;
    car.setup->ApplySetupText(c.text);
    EXPECT_NEAR(car.controller->steerTime, c.steerTime, 1e-6f);
    EXPECT_EQ(car.controller->steerAssistance, c.assistance);
  }
}

TEST(SetupText, WriterEditsInPlace) {
  struct Case {
    const char* name;
    const char* before;
    const char* key;
    const char* section;
    const char* after;
  };
  const Case cases[] = {
      {"keeps a trailing comment", "[engine]\nmaxRPM=6000 # red line\n", "maxRPM", "engine",
       "[engine]\nmaxRPM=7000 # red line\n"},
      {"new key before the blank line", "[engine]\nminRPM=1000\n\n[body]\nweight=1\n", "maxRPM", "engine",
       "[engine]\nminRPM=1000\nmaxRPM=7000\n\n[body]\nweight=1\n"},
      {"header right after the last key", "[engine]\nminRPM=1000\n[body]\n", "maxRPM", "engine",
       "[engine]\nminRPM=1000\nmaxRPM=7000\n[body]\n"},
      {"empty section at the end", "[engine]", "maxRPM", "engine", "[engine]\nmaxRPM=7000"},
      {"new section", "[body]\nweight=1\n", "maxRPM", "engine", "[body]\nweight=1\n\n\n[engine]\nmaxRPM=7000"},
      {"empty text", "", "maxRPM", "engine", "[engine]\nmaxRPM=7000"},
      {"live line, not the commented one", "[engine]\n#maxRPM=1\nmaxRPM=2\n", "maxRPM", "engine",
       "[engine]\n#maxRPM=1\nmaxRPM=7000\n"},
      {"CR LF kept", "[engine]\r\nmaxRPM=6000\r\n", "maxRPM", "engine", "[engine]\r\nmaxRPM=7000\r\n"},
      {"a [ inside a value", "[engine]\nname=[x]\n", "maxRPM", "engine", "[engine]\nname=[x]\nmaxRPM=7000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.before;
    st::SaveValue(text, c.key, "7000", c.section);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(st::Trim(st::LoadValue(text, c.key, c.section)), "7000");
  }
}

// Sets every field the writer writes to a value that differs from its default.
void Detune(SetupCar& c) {
  c.body->SetMass(1333.0f);
  c.dynamics->frontRearWeightRepartition = 0.45f;
  c.dynamics->inertiaFactor = 1.25f;
  c.aero->Cx = 0.31f;
  c.aero->Area = 1.9f;
  game::Drivetrain& d = *c.drivetrain;
  d.maxPowerRPM = 6100.0f;
  d.maxTorqueRPM = 3900.0f;
  d.minRPM = 950.0f;
  d.maxRPM = 7100.0f;
  d.revLimiter = true;
  d.revLimiterTime = 0.15f;
  d.engineInertia = 0.27f;
  d.engineFrictionFactor = 0.2f;
  d.engineOrientation = {1.0f, 0.0f, 0.0f};
  d.canStall = true;
  d.SetFuelConsumptionAtCostantSpeed(6.1f);
  d.SetFuelConsumptionSpeed(120.0f);
  d.transmission = game::Drivetrain::Transmissions::AWD;
  d.drivetrainInertia = 0.03f;
  d.differentialLockCoefficient = 70.0f;
  d.shifter = true;
  d.autoReverse = false;
  d.shiftDownRPM = 2500.0f;
  d.shiftUpRPM = 6500.0f;
  d.shiftTime = 0.35f;
  d.clutchMaxTorque = 600.0f;
  d.autoClutch = false;
  d.engageRPM = 1600.0f;
  d.disengageRPM = 1100.0f;
  d.gearRatios = {-3.1f, 0.0f, 3.3f, 2.2f, 1.6f, 1.25f, 1.0f, 0.85f};
  game::Axle& r = c.axles->rearAxle;
  r.suspensionTravel = 0.25f;
  r.suspensionRate = 30000.0f;
  r.bumpRate = 4100.0f;
  r.reboundRate = 4200.0f;
  r.fastBumpFactor = 0.35f;
  r.fastReboundFactor = 0.4f;
  r.camber = -1.5f;
  r.antiRollBarRate = 9000.0f;
  r.maxSteeringAngle = 2.0f;
  r.brakeFrictionTorque = 1400.0f;
  r.handbrakeFrictionTorque = 1700.0f;
  r.tires = game::CarDynamics::Tires::touring_rear;
  r.forwardGripFactor = 1.1f;
  r.sidewaysGripFactor = 0.9f;
  r.tiresPressure = 210.0f;
  r.optimalTiresPressure = 205.0f;
  c.dynamics->frontRearBrakeBalance = 0.6f;
  c.dynamics->frontRearHandBrakeBalance = 0.1f;
  c.wheels[1]->mass = 22.0f;
  c.wheels[1]->radius = 0.33f;
  c.wheels[1]->rimRadius = 0.24f;
  c.wheels[1]->width = 0.25f;
  c.wing->dragCoefficient = 0.07f;
  c.wing->angleOfAttack = 3;
  c.wing->area = 0.8f;
  c.dynamics->controller = game::CarDynamics::Controller::mobile;
  game::CarController& k = *c.controller;
  k.smoothInput = false;
  k.throttleTime = 0.11f;
  k.throttleReleaseTime = 0.12f;
  k.maxThrottleInReverse = 0.6f;
  k.brakesTime = 0.13f;
  k.brakesReleaseTime = 0.14f;
  k.steerTime = 0.15f;
  k.steerReleaseTime = 0.16f;
  k.veloSteerTime = 0.03f;
  k.veloSteerReleaseTime = 0.04f;
  k.steerCorrectionFactor = 1.5f;
  k.SteerAssistanceMinVelocity = 25.0f;
  k.TCS = false;
  k.TCSThreshold = 0.2f;
  k.TCSMinVelocity = 21.0f;
  k.ABS = false;
  k.ABSThreshold = 0.3f;
  k.ABSMinVelocity = 22.0f;
  k.ESP = false;
  k.ESPStrength = 1.5f;
  k.ESPMinVelocity = 40.0f;
  c.dynamics->physicMaterials[1].surfaceType = game::SurfaceType::grass;
  c.dynamics->physicMaterials[1].grip = 0.7f;
  c.dynamics->physicMaterials[1].rollingFriction = 0.05f;
  c.dynamics->physicMaterials[1].staticFriction = 0.8f;
  c.dynamics->physicMaterials[1].isSkidSmoke = false;
  c.dynamics->physicMaterials[1].isSkidMark = false;
  c.dynamics->physicMaterials[1].isDirty = true;
  c.arcader->SetEnabled(false);
  c.arcader->minVelocity = 40.0f;
  c.arcader->overallStrength = 0.7f;
  c.arcader->COGHelperStrength = 0.9f;
  c.arcader->torqueHelperStrength = 0.8f;
  c.arcader->gripHelperStrength = 0.6f;
  c.tank->SetTankCapacity(40.0f);
  c.tank->SetCurrentFuel(25.0f);
  c.tank->SetTankWeight(8.0f);
  c.tank->SetFuelDensity(0.75f);
  c.dynamics->enableForceFeedback = true;
  c.forceFeedback->factor = 900;
  c.forceFeedback->multiplier = 0.6f;
  c.forceFeedback->smoothingFactor = 0.4f;
  c.forceFeedback->clampValue = 15;
  c.forceFeedback->invertForceFeedback = true;
}

// Every field the reader applies as written (the difficulty's figures and the automatic gearbox
// belong to the player's settings, steering sensitivity 4 keeps steerTime).
void ExpectSameTuning(const SetupCar& a, const SetupCar& b) {
  EXPECT_FLOAT_EQ(a.body->mass(), b.body->mass());
  EXPECT_FLOAT_EQ(a.dynamics->frontRearWeightRepartition, b.dynamics->frontRearWeightRepartition);
  EXPECT_FLOAT_EQ(a.dynamics->inertiaFactor, b.dynamics->inertiaFactor);
  EXPECT_FLOAT_EQ(a.aero->Cx, b.aero->Cx);
  EXPECT_FLOAT_EQ(a.aero->Area, b.aero->Area);
  const game::Drivetrain &d = *a.drivetrain, &e = *b.drivetrain;
  for (auto [x, y] : {std::pair{d.maxPowerRPM, e.maxPowerRPM}, {d.maxTorqueRPM, e.maxTorqueRPM}, {d.minRPM, e.minRPM},
                      {d.maxRPM, e.maxRPM}, {d.revLimiterTime, e.revLimiterTime}, {d.engineInertia, e.engineInertia},
                      {d.engineFrictionFactor, e.engineFrictionFactor},
                      {d.fuelConsumptionAtCostantSpeed(), e.fuelConsumptionAtCostantSpeed()},
                      {d.fuelConsumptionSpeed(), e.fuelConsumptionSpeed()}, {d.drivetrainInertia, e.drivetrainInertia},
                      {d.differentialLockCoefficient, e.differentialLockCoefficient}, {d.shiftDownRPM, e.shiftDownRPM},
                      {d.shiftUpRPM, e.shiftUpRPM}, {d.shiftTime, e.shiftTime}, {d.clutchMaxTorque, e.clutchMaxTorque},
                      {d.engageRPM, e.engageRPM}, {d.disengageRPM, e.disengageRPM}}) {
    EXPECT_FLOAT_EQ(x, y);
  }
  EXPECT_EQ(d.revLimiter, e.revLimiter);
  EXPECT_EQ(d.canStall, e.canStall);
  EXPECT_EQ(d.engineOrientation, e.engineOrientation);
  EXPECT_EQ(d.transmission, e.transmission);
  EXPECT_EQ(d.shifter, e.shifter);
  EXPECT_EQ(d.autoReverse, e.autoReverse);
  EXPECT_EQ(d.autoClutch, e.autoClutch);
  EXPECT_EQ(d.gearRatios, e.gearRatios);
  const game::Axle &r = a.axles->rearAxle, &s = b.axles->rearAxle;
  for (auto [x, y] : {std::pair{r.suspensionTravel, s.suspensionTravel}, {r.suspensionRate, s.suspensionRate},
                      {r.bumpRate, s.bumpRate}, {r.reboundRate, s.reboundRate}, {r.fastBumpFactor, s.fastBumpFactor},
                      {r.fastReboundFactor, s.fastReboundFactor}, {r.camber, s.camber},
                      {r.antiRollBarRate, s.antiRollBarRate}, {r.maxSteeringAngle, s.maxSteeringAngle},
                      {r.brakeFrictionTorque, s.brakeFrictionTorque},
                      {r.handbrakeFrictionTorque, s.handbrakeFrictionTorque}, {r.forwardGripFactor, s.forwardGripFactor},
                      {r.sidewaysGripFactor, s.sidewaysGripFactor}, {r.tiresPressure, s.tiresPressure},
                      {r.optimalTiresPressure, s.optimalTiresPressure}}) {
    EXPECT_FLOAT_EQ(x, y);
  }
  EXPECT_EQ(r.tires, s.tires);
  EXPECT_FLOAT_EQ(a.dynamics->frontRearBrakeBalance, b.dynamics->frontRearBrakeBalance);
  EXPECT_FLOAT_EQ(a.dynamics->frontRearHandBrakeBalance, b.dynamics->frontRearHandBrakeBalance);
  EXPECT_FLOAT_EQ(a.wheels[1]->mass, b.wheels[1]->mass);
  EXPECT_FLOAT_EQ(a.wheels[1]->radius, b.wheels[1]->radius);
  EXPECT_FLOAT_EQ(a.wheels[1]->rimRadius, b.wheels[1]->rimRadius);
  EXPECT_FLOAT_EQ(a.wheels[1]->width, b.wheels[1]->width);
  EXPECT_FLOAT_EQ(a.wing->dragCoefficient, b.wing->dragCoefficient);
  EXPECT_EQ(a.wing->angleOfAttack, b.wing->angleOfAttack);
  EXPECT_FLOAT_EQ(a.wing->area, b.wing->area);
  EXPECT_EQ(a.dynamics->controller, b.dynamics->controller);
  const game::CarController &k = *a.controller, &l = *b.controller;
  for (auto [x, y] : {std::pair{k.throttleTime, l.throttleTime}, {k.throttleReleaseTime, l.throttleReleaseTime},
                      {k.maxThrottleInReverse, l.maxThrottleInReverse}, {k.brakesTime, l.brakesTime},
                      {k.brakesReleaseTime, l.brakesReleaseTime}, {k.steerTime, l.steerTime},
                      {k.steerReleaseTime, l.steerReleaseTime}, {k.veloSteerTime, l.veloSteerTime},
                      {k.veloSteerReleaseTime, l.veloSteerReleaseTime},
                      {k.steerCorrectionFactor, l.steerCorrectionFactor},
                      {k.SteerAssistanceMinVelocity, l.SteerAssistanceMinVelocity}, {k.TCSThreshold, l.TCSThreshold},
                      {k.TCSMinVelocity, l.TCSMinVelocity}, {k.ABSThreshold, l.ABSThreshold},
                      {k.ABSMinVelocity, l.ABSMinVelocity}, {k.ESPStrength, l.ESPStrength},
                      {k.ESPMinVelocity, l.ESPMinVelocity}}) {
    EXPECT_FLOAT_EQ(x, y);
  }
  EXPECT_EQ(k.smoothInput, l.smoothInput);
  EXPECT_EQ(k.TCS, l.TCS);
  EXPECT_EQ(k.ABS, l.ABS);
  EXPECT_EQ(k.ESP, l.ESP);
  const game::MyPhysicMaterial &m = a.dynamics->physicMaterials[1], &n = b.dynamics->physicMaterials[1];
  EXPECT_FLOAT_EQ(m.grip, n.grip);
  EXPECT_FLOAT_EQ(m.rollingFriction, n.rollingFriction);
  EXPECT_FLOAT_EQ(m.staticFriction, n.staticFriction);
  EXPECT_EQ(m.isSkidSmoke, n.isSkidSmoke);
  EXPECT_EQ(m.isSkidMark, n.isSkidMark);
  EXPECT_EQ(m.isDirty, n.isDirty);
  EXPECT_EQ(a.arcader->enabled(), b.arcader->enabled());
  for (auto [x, y] : {std::pair{a.arcader->minVelocity, b.arcader->minVelocity},
                      {a.arcader->overallStrength, b.arcader->overallStrength},
                      {a.arcader->COGHelperStrength, b.arcader->COGHelperStrength},
                      {a.arcader->torqueHelperStrength, b.arcader->torqueHelperStrength},
                      {a.arcader->gripHelperStrength, b.arcader->gripHelperStrength},
                      {a.tank->tankCapacity(), b.tank->tankCapacity()}, {a.tank->currentFuel(), b.tank->currentFuel()},
                      {a.tank->tankWeight(), b.tank->tankWeight()}, {a.tank->fuelDensity(), b.tank->fuelDensity()},
                      {a.forceFeedback->multiplier, b.forceFeedback->multiplier},
                      {a.forceFeedback->smoothingFactor, b.forceFeedback->smoothingFactor}}) {
    EXPECT_FLOAT_EQ(x, y);
  }
  EXPECT_EQ(a.dynamics->enableForceFeedback, b.dynamics->enableForceFeedback);
  EXPECT_EQ(a.forceFeedback->factor, b.forceFeedback->factor);
  EXPECT_EQ(a.forceFeedback->clampValue, b.forceFeedback->clampValue);
  EXPECT_EQ(a.forceFeedback->invertForceFeedback, b.forceFeedback->invertForceFeedback);
}

// Points the persistent data folder at a fresh folder for one test.
struct DataFolder {
  testsupport::TempDir dir;
  std::filesystem::path old = engine::Application::persistentDataPath();
  DataFolder() { engine::Application::SetPersistentDataPath(dir.path()); }
  ~DataFolder() { engine::Application::SetPersistentDataPath(old); }
};

TEST(Setup, WriterThenReaderRoundTripsEveryWrittenKey) {
  DataFolder data;
  SetupCar written;
  Detune(written);
  written.setup->filePath = "mycar.txt";
  written.setup->usePersistentDataPath = true;
  written.setup->canSaveFile = true;
  testsupport::LogCapture log;
  written.setup->SaveSetup();
  std::string path = data.dir.path().string() + "/mycar.txt";
  EXPECT_TRUE(log.Contains("Rolvex: file '" + path + "' not found, creating it"));
  EXPECT_TRUE(log.Contains("Rolvex: setup saved succesfully in the file '" + path + "'"));
  std::optional<std::string> text = engine::Files::ReadAll(path);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("invertForceFeedback=True"), std::string::npos);
  EXPECT_NE(text->find("centerOfMass=("), std::string::npos);
  EXPECT_NE(text->find("tireType=touring_rear"), std::string::npos);

  SetupCar read;
  read.dynamics->physicMaterials[1].surfaceType = game::SurfaceType::grass;  // Scene data, not the text's
  read.setup->filePath = "mycar.txt";
  read.setup->usePersistentDataPath = true;
  read.setup->canSaveFile = true;
  read.setup->LoadSetup();
  EXPECT_TRUE(log.Contains("Car loaded succesfully"));
  EXPECT_FALSE(log.Contains("error during setup"));
  ExpectSameTuning(written, read);

  // Saving again edits the same lines in place.
  written.setup->SaveSetup();
  EXPECT_EQ(engine::Files::ReadAll(path), text);
}

TEST(Setup, FilePathsStayInsideTheDataFolder) {
  DataFolder data;
  struct Case {
    const char* filePath;
    bool persistent;
    std::string error;
  };
  const std::string folder = data.dir.path().string();
  const Case cases[] = {
      {"", true, "Rolvex: error during setup loading (file path empty)"},
      {"missing.txt", true, "Rolvex: error during setup loading (file '" + folder + "/missing.txt' couldn't be found)"},
      {"../escape.txt", true, "is not a file inside the data folder"},
      {"/etc/passwd", false, "is not a file inside the data folder"},
      {"a\\b.txt", true, "is not a file inside the data folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filePath);
    SetupCar car;
    car.setup->filePath = c.filePath;
    car.setup->usePersistentDataPath = c.persistent;
    car.setup->canSaveFile = true;
    testsupport::LogCapture log;
    car.setup->LoadSetup();
    EXPECT_TRUE(log.Contains(c.error));
    EXPECT_FALSE(car.setup->loadingSetup);
    EXPECT_FLOAT_EQ(car.drivetrain->maxPower, 210.0f);
  }
  SetupCar car;
  car.setup->filePath = "sub/ok.txt";
  car.setup->usePersistentDataPath = true;
  EXPECT_EQ(car.setup->FilePath(), folder + "/sub/ok.txt");
}

TEST(Setup, TheDrivetrainWaitsForTheBuiltInText) {
  SetupCar car;
  car.setup->filePath = "CarSetup/r34";
  EXPECT_TRUE(car.setup->loadingSetup);
  testsupport::LogCapture log;
  testsupport::Step(car.world, 4);
  EXPECT_FALSE(car.setup->loadingSetup);
  EXPECT_TRUE(log.Contains("Car loaded succesfully"));
  EXPECT_FALSE(log.Contains("Rolvex: value"));
  EXPECT_FLOAT_EQ(car.drivetrain->maxPower, 490.0f);
  EXPECT_EQ(car.drivetrain->gearRatios.size(), 8u);
  EXPECT_TRUE(car.drivetrain->setUpDone());
}

TEST(Setup, NoFilePathAppliesNothing) {
  SetupCar car;
  testsupport::Step(car.world, 2);
  EXPECT_FALSE(car.setup->loadingSetup);
  EXPECT_FLOAT_EQ(car.drivetrain->maxPower, 210.0f);
}

}  // namespace

namespace {

TEST(Setup, TheDefaultCarReadsTheBuiltInText) {
  game::VehicleServices::Reset();
  game::VehicleServices::Get().getInt = [](std::string_view, int32_t fallback) { return fallback; };
  engine::World world;
  world.MakeCurrent();
  engine::GameObject* car = game::CarRigBuilder::CreateNewCar(world);
  auto* setup = car->GetComponent<game::Setup>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->filePath, "CarSetup/r34");
  testsupport::LogCapture log;
  testsupport::Step(world, 4);
  EXPECT_FALSE(setup->loadingSetup);
  EXPECT_FALSE(log.Contains("Rolvex: value"));
  EXPECT_FALSE(log.Contains("error during setup"));
  auto* body = car->GetComponent<engine::Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass(), 1350.0f);
  EXPECT_FLOAT_EQ(car->GetComponent<game::Drivetrain>()->maxPower, 490.0f);
  EXPECT_TRUE(car->GetComponent<game::Arcader>()->enabled());
  EXPECT_FLOAT_EQ(car->GetComponent<game::Arcader>()->gripHelperStrength, 0.0f);
  // The car body pushed the text's axle values into the wheels at start.
  auto* axles = car->GetComponent<game::Axles>();
  EXPECT_FLOAT_EQ(axles->frontAxle.leftWheel->maxSteeringAngle, 38.0f);
  EXPECT_NEAR(body->centerOfMass().y, -0.1f, 1e-5f);
  game::VehicleServices::Reset();
}

}  // namespace
