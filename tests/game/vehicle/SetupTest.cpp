// The car-setup text: the reader on a table of texts, the settings folded in while loading, the
// writer's edits and round trip, the file paths and the loading handshake.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/platform/Files.h"
#include "game/vehicle/body/CarRigBuilder.h"
#include "game/vehicle/control/MouseCarController.h"
#include "game/vehicle/setup/SetupKeys.h"
#include "game/vehicle/setup/SetupText.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "support/Fixtures.h"
#include "tests/game/vehicle/SetupCar.h"

namespace {

using testcar::SetupCar;
namespace st = game::SetupText;

// One text and the check of what it did. The check gets the car after the text was applied, and a
// log that covers the applying but not the building of the car.
struct ReadCase {
  const char* name;
  const char* text;
  std::function<void(const SetupCar&, const testsupport::LogCapture&)> check;
};

// A row that expects a value its text does not set is checking that the car kept its own: 6000 for
// maxRPM, 1000 for minRPM, 1200 for the mass.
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
         // The list holds reverse, neutral and then the forward gears, so gears=2 gives 2 + 2 = 4
         // entries and gear-ratio-1 lands at index 2. A reader matching by prefix could take the 9
         // of gear-ratio-10 for it. The second gear has no line and stays 0.
         ASSERT_EQ(c.drivetrain->gearRatios.size(), 4u);
         EXPECT_FLOAT_EQ(c.drivetrain->gearRatios[2], 3.5f);
         EXPECT_FLOAT_EQ(c.drivetrain->gearRatios[3], 0.0f);
       }},
      {"CR LF text", "[body]\r\nweight=1400\r\n[engine]\r\ncanStall=TRUE\r\n[transmission]\r\ntransmissionType=FWD\r\n"
                     "[tires-frontAxle]\r\ntireType=Sport_Front\r\n[controllerType]\r\ncontroller=mouse\r\n",
       [](const SetupCar& c, auto&) {
         // A carriage return left on a line would end up in the header or the value, so this row
         // covers a number, a flag and three kinds of name. TRUE and Sport_Front also show that
         // letter case does not matter for them.
         EXPECT_FLOAT_EQ(c.body->mass(), 1400.0f);
         EXPECT_TRUE(c.drivetrain->canStall);
         EXPECT_EQ(c.drivetrain->transmission, game::Drivetrain::Transmissions::FWD);
         EXPECT_EQ(c.axles->frontAxle.tires, game::CarDynamics::Tires::sport_front);
         EXPECT_EQ(c.dynamics->controller, game::CarDynamics::Controller::mouse);
       }},
      {"bad numbers keep the value and warn", "[engine]\nmaxRPM=7,5\nminRPM=abc\nengineInertia=nan\nrevLimiterTime=\n"
                                              "revLimiter=yes\nengineOrientation=(1,2)\n",
       [](const SetupCar& c, const testsupport::LogCapture& log) {
         // Each line fails in its own way: a decimal comma, letters, a number that is not finite,
         // nothing after the equals sign, a word that is not a flag, and a vector with two parts
         // instead of three.
         EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 6000.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->minRPM, 1000.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->engineInertia, 0.3f);
         EXPECT_FLOAT_EQ(c.drivetrain->revLimiterTime, 0.1f);
         EXPECT_FALSE(c.drivetrain->revLimiter);
         EXPECT_EQ(c.drivetrain->engineOrientation, engine::Vec3(0.0f, 0.0f, 1.0f));
         EXPECT_TRUE(log.Contains("Rolvex: value \"7,5\" of maxRPM in [engine]"));
         // An empty value also keeps the field, but silently, unlike the malformed ones.
         EXPECT_FALSE(log.Contains("of revLimiterTime"));
       }},
      {"every drive layout the writer writes", "[transmission]\ntransmissionType=XWD\n",
       [](const SetupCar& c, auto&) { EXPECT_EQ(c.drivetrain->transmission, game::Drivetrain::Transmissions::XWD); }},
      {"an unknown drive layout keeps the old one", "[transmission]\ntransmissionType=4WD\n",
       [](const SetupCar& c, auto&) { EXPECT_EQ(c.drivetrain->transmission, game::Drivetrain::Transmissions::RWD); }},
      {"huge and negative gears keep the ratios", "[transmission]\ngears=1000000000\n",
       [](const SetupCar& c, const testsupport::LogCapture& log) {
         // The count has to be refused before the list is resized to it; the seven ratios the car
         // was built with stay.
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
         // Reverse is at index 0, neutral at 1 and forward gear n at n + 1. Five gears make 5 + 2
         // = 7 entries, so gear-ratio-6 has no place and is passed over.
         EXPECT_EQ(c.drivetrain->gearRatios, (std::vector<float>{-3, 0, 3, 2, 1.5f, 1.2f, 1}));
       }},
      {"shiftUpRPM 0 keeps, 0.0 sets", "[transmission]\nshiftDownRPM=0\nshiftUpRPM=0\n",
       [](const SetupCar& c, auto&) {
         // The loop below puts 4321 here before the text is applied. The literal text 0 leaves
         // shiftUpRPM alone, while the same text sets shiftDownRPM; the next row shows that 0.0
         // does set shiftUpRPM to zero.
         EXPECT_FLOAT_EQ(c.drivetrain->shiftUpRPM, 4321.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->shiftDownRPM, 0.0f);
       }},
      {"shiftUpRPM 0.0", "[transmission]\nshiftUpRPM=0.0\n",
       [](const SetupCar& c, auto&) { EXPECT_FLOAT_EQ(c.drivetrain->shiftUpRPM, 0.0f); }},
      {"torque curve, commented rows ignored, maxRPM from the last row with torque",
       "[engine]\nmaxRPM=0\nmaxPower=999\ntorque-curve=1000,200\ntorque-curve=5000,300\n#torque-curve=6000,900\n"
       "torque-curve=7000,0\ntorque-curve=oops\n",
       [](const SetupCar& c, auto&) {
         // Three rows count: 1000, 5000 and 7000 rpm. The commented row and the unreadable one are
         // left out. The 7000 row has no torque, so the maximum engine speed comes from the 5000
         // row before it.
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
         // An unknown name keeps the axle's tyre type but does not end the section: the grip
         // factor on the following line is still applied.
         EXPECT_EQ(c.axles->rearAxle.tires, game::CarDynamics::Tires::competition_front);
         EXPECT_FLOAT_EQ(c.axles->rearAxle.sidewaysGripFactor, 0.9f);
         EXPECT_TRUE(log.Contains("Rolvex: tire type \"slick\" in setup file \"CarSetup/r34\" doesn't exist"));
       }},
      {"controller name with blanks", "[controllerType]\ncontroller= External \n",
       [](const SetupCar& c, auto&) { EXPECT_EQ(c.dynamics->controller, game::CarDynamics::Controller::external); }},
      {"force feedback, the writer's spelling", "[forcefeedback]\nenabled=true\nclampValue=12\ninvertForceFeedback=true\n",
       [](const SetupCar& c, auto&) {
         // The section feeds two components: the enabled flag goes to the car body, the other keys
         // to the force feedback itself.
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
         // The section names one side of one axle, so index 3 changes while the left rear wheel at
         // index 2 keeps its 0.34.
         EXPECT_FLOAT_EQ(c.wheels[3]->radius, 0.31f);
         EXPECT_FLOAT_EQ(c.wheels[2]->radius, 0.34f);
         EXPECT_EQ(c.wing->angleOfAttack, -2);
         // The track section writes to the first entry of the surface list.
         EXPECT_FLOAT_EQ(c.dynamics->physicMaterials[0].grip, 1.1f);
         EXPECT_TRUE(c.dynamics->physicMaterials[0].isDirty);
         // Here the flag switches the component itself off, and the strength after it is still
         // read.
         EXPECT_FALSE(c.arcader->enabled());
         EXPECT_FLOAT_EQ(c.arcader->overallStrength, 0.8f);
         EXPECT_FLOAT_EQ(c.tank->tankCapacity(), 30.0f);
         // The tank is filled to its new capacity. The two values after it are raised to a floor
         // rather than refused: a weight of 0 becomes 0.001 and a density of -1 becomes 0.
         EXPECT_FLOAT_EQ(c.tank->currentFuel(), 30.0f);
         EXPECT_FLOAT_EQ(c.tank->tankWeight(), 0.001f);
         EXPECT_FLOAT_EQ(c.tank->fuelDensity(), 0.0f);
       }},
      {"no header, key without =, stray bytes", "weight=5\n[body\n[body]\nweight\n\x01\xff=\n[engine]maxRPM=1\n",
       [](const SetupCar& c, auto&) {
         // None of these lines may set anything: the first weight stands before any header, the
         // second has no equals sign, and maxRPM shares a line with its header. The unclosed
         // header and the stray bytes must not stop the reader either.
         EXPECT_FLOAT_EQ(c.body->mass(), 1200.0f);
         EXPECT_FLOAT_EQ(c.drivetrain->maxRPM, 6000.0f);
       }},
  };
  for (const ReadCase& k : cases) {
    SCOPED_TRACE(k.name);
    // A new car for each row keeps one text's values from reaching the next check.
    SetupCar car;
    // A value no text in the table contains, so a kept shiftUpRPM can be told from one that was
    // set.
    car.drivetrain->shiftUpRPM = 4321.0f;
    // The text is handed over directly and this file is not opened here; the path is set because
    // the warnings quote it.
    car.setup->filePath = "CarSetup/r34";
    testsupport::LogCapture log;
    car.setup->ApplySetupText(k.text);
    // The flag has to be down after any text, even a malformed one, because the drivetrain waits
    // for it.
    EXPECT_FALSE(car.setup->loadingSetup);
    k.check(car, log);
  }
}

// Values a car cannot run on are refused as text that does not parse: the field keeps its value
// and the reader warns. Engine speeds lie within 0..30000 rpm; masses, lengths and radii are above
// 0 (a rim radius of 0 still means "from the tyre's").
TEST(Setup, RefusesValuesOutsideTheirRange) {
  // A row is either refused, with its warning, or accepted, with the value the field must then
  // hold.
  struct Case {
    const char* text;
    const char* warning;  // Empty: accepted
    std::function<float(const SetupCar&)> field;
    float accepted;       // The field's value when accepted (refused, it keeps the value it had)
  };
  // These four fields are checked by several rows, so their getters are shared; the other rows
  // bring their own.
  auto maxRPM = [](const SetupCar& c) { return c.drivetrain->maxRPM; };
  auto minRPM = [](const SetupCar& c) { return c.drivetrain->minRPM; };
  auto wheelRadius = [](const SetupCar& c) { return c.wheels[0]->radius; };
  auto rimRadius = [](const SetupCar& c) { return c.wheels[0]->rimRadius; };
  // The limits are tried from both sides: 30000 is accepted and 30000.5 refused, minRPM takes 0
  // but not -1, and a wheel radius of 0 is refused while a rim radius of 0 passes.
  const Case cases[] = {
      {"[engine]\nmaxRPM=16777217\n", "value \"16777217\" of maxRPM in [engine]", maxRPM, 0.0f},
      {"[engine]\nmaxRPM=30000.5\n", "value \"30000.5\" of maxRPM in [engine]", maxRPM, 0.0f},
      {"[engine]\nmaxRPM=3e38\n", "value \"3e38\" of maxRPM in [engine]", maxRPM, 0.0f},
      {"[engine]\nmaxRPM=30000\n", "", maxRPM, 30000.0f},
      {"[engine]\nminRPM=-1\n", "value \"-1\" of minRPM in [engine]", minRPM, 0.0f},
      {"[engine]\nminRPM=0\n", "", minRPM, 0.0f},
      {"[engine]\nmaxPowerRPM=2e7\n", "value \"2e7\" of maxPowerRPM in [engine]",
       [](const SetupCar& c) { return c.drivetrain->maxPowerRPM; }, 0.0f},
      {"[engine]\nmaxTorqueRPM=-2500\n", "value \"-2500\" of maxTorqueRPM in [engine]",
       [](const SetupCar& c) { return c.drivetrain->maxTorqueRPM; }, 0.0f},
      {"[transmission]\nshiftUpRPM=40000\n", "value \"40000\" of shiftUpRPM in [transmission]",
       [](const SetupCar& c) { return c.drivetrain->shiftUpRPM; }, 0.0f},
      {"[transmission]\nshiftDownRPM=-1\n", "value \"-1\" of shiftDownRPM in [transmission]",
       [](const SetupCar& c) { return c.drivetrain->shiftDownRPM; }, 0.0f},
      {"[transmission]\nengageRPM=1e9\n", "value \"1e9\" of engageRPM in [transmission]",
       [](const SetupCar& c) { return c.drivetrain->engageRPM; }, 0.0f},
      {"[transmission]\ndisengageRPM=-0.5\n", "value \"-0.5\" of disengageRPM in [transmission]",
       [](const SetupCar& c) { return c.drivetrain->disengageRPM; }, 0.0f},
      {"[body]\nweight=0\n", "value \"0\" of weight in [body]", [](const SetupCar& c) { return c.body->mass(); },
       0.0f},
      {"[body]\nweight=-1400\n", "value \"-1400\" of weight in [body]",
       [](const SetupCar& c) { return c.body->mass(); }, 0.0f},
      {"[suspensions-frontAxle]\nsuspensionTravel=0\n", "value \"0\" of suspensionTravel in [suspensions-frontAxle]",
       [](const SetupCar& c) { return c.axles->frontAxle.suspensionTravel; }, 0.0f},
      {"[wheels-frontAxle-left]\nradius=0\n", "value \"0\" of radius in [wheels-frontAxle-left]", wheelRadius,
       0.0f},
      {"[wheels-frontAxle-left]\nradius=-0.3\n", "value \"-0.3\" of radius in [wheels-frontAxle-left]",
       wheelRadius, 0.0f},
      {"[wheels-frontAxle-left]\nradius=0.31\n", "", wheelRadius, 0.31f},
      {"[wheels-frontAxle-left]\nmass=-20\n", "value \"-20\" of mass in [wheels-frontAxle-left]",
       [](const SetupCar& c) { return c.wheels[0]->mass; }, 0.0f},
      {"[wheels-frontAxle-left]\nwidth=0\n", "value \"0\" of width in [wheels-frontAxle-left]",
       [](const SetupCar& c) { return c.wheels[0]->width; }, 0.0f},
      {"[wheels-frontAxle-left]\nrimRadius=-0.1\n", "value \"-0.1\" of rimRadius in [wheels-frontAxle-left]",
       rimRadius, 0.0f},
      {"[wheels-frontAxle-left]\nrimRadius=0\n", "", rimRadius, 0.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    SetupCar car;
    car.drivetrain->shiftUpRPM = 4321.0f;
    car.setup->filePath = "CarSetup/r34";
    // Read after shiftUpRPM was changed above, so for that row the value to be kept is 4321.
    float before = k.field(car);
    testsupport::LogCapture log;
    car.setup->ApplySetupText(k.text);
    EXPECT_FALSE(car.setup->loadingSetup);
    if (*k.warning) {
      // A refused value needs both checks: the field alone would not show whether the player is
      // told, and the warning alone would not show that the value was dropped.
      EXPECT_FLOAT_EQ(k.field(car), before);
      EXPECT_TRUE(log.Contains("Rolvex: " + std::string(k.warning) + " of setup file \"CarSetup/r34\" is not valid"));
    } else {
      EXPECT_FLOAT_EQ(k.field(car), k.accepted);
      EXPECT_FALSE(log.Contains("is not valid"));
    }
  }
}

// A torque-curve row beyond the engine speeds a text may give is left out with the same warning;
// the rows around it stay.
TEST(Setup, RefusesATorqueCurveRowOutsideTheEngineSpeeds) {
  SetupCar car;
  car.setup->filePath = "CarSetup/r34";
  testsupport::LogCapture log;
  car.setup->ApplySetupText("[engine]\nmaxRPM=0\ntorque-curve=1000,200\ntorque-curve=50000,400\n"
                            "torque-curve=5000,300\n");
  // Three rows less the refused one leave two, and the 5000 row moves up to index 1 without a gap.
  // Since maxRPM=0 takes the speed from the curve, a row wrongly kept would also disturb the
  // maximum checked below.
  ASSERT_EQ(car.drivetrain->torqueRPMValuesLen, 2);
  EXPECT_FLOAT_EQ(car.drivetrain->torqueRPMValues[1][0], 5000.0f);
  EXPECT_FLOAT_EQ(car.drivetrain->maxRPM, 5000.0f);
  EXPECT_TRUE(log.Contains("Rolvex: value \"50000,400\" of torque-curve in [engine] of setup file \"CarSetup/r34\" is "
                           "not valid"));
}

// The top gear reveals the order. The text sets the third gear to 0.8 and difficulty 0 replaces it
// with 1.2; were the gearbox read afterwards, 0.8 would overwrite that again. At difficulties 1
// and 2 the text's own 0.8 remains.
TEST(Setup, DifficultyIsAppliedAfterTheGearbox) {
  struct Case {
    int difficulty;
    float power, torque, finalDrive, topGear;
  };
  // The power and torque of the text, 300 each, do not survive at any difficulty. A difficulty of
  // 7 lies beyond the known ones and gives the same figures as 2.
  const Case cases[] = {{0, 370, 370, 6.8f, 1.2f}, {1, 490, 420, 5.8f, 0.8f}, {2, 600, 510, 4.5f, 0.8f},
                        {7, 600, 510, 4.5f, 0.8f}};
  const char* text = "[engine]\nmaxPower=300\nmaxTorque=300\n[transmission]\ngears=3\ngear-ratio-1=3\n"
                     "gear-ratio-2=1.5\ngear-ratio-3=0.8\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetupCar car;
    // The car is already built here; this works because the value is looked up while the text is
    // applied.
    car.settings["GAME_SETTINGS_DIFFICULTY"] = c.difficulty;
    car.setup->ApplySetupText(text);
    EXPECT_FLOAT_EQ(car.drivetrain->maxPower, c.power);
    EXPECT_FLOAT_EQ(car.drivetrain->maxTorque, c.torque);
    EXPECT_FLOAT_EQ(car.drivetrain->finalDriveRatio, c.finalDrive);
    // Three forward gears plus reverse and neutral, so back() below is the third gear.
    ASSERT_EQ(car.drivetrain->gearRatios.size(), 5u);
    EXPECT_FLOAT_EQ(car.drivetrain->gearRatios.back(), c.topGear);
  }
  // Without an engine section the difficulty is not touched.
  SetupCar car;
  // Difficulty 0 would give a power of 370, so the 210 the car was built with proves it was not
  // applied.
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
    // Starting from false makes the last two rows meaningful: the setting is on there, yet the
    // flag must not change, as their texts lack the key.
    car.controller->steerAssistance = false;
    car.settings["GAME_SETTINGS_STEERING_SENSITIVITY"] = c.sensitivity;
    car.settings["GAME_SETTINGS_STEER_ASSIST"] = c.steerAssist;
    car.setup->ApplySetupText(c.text);
    // The scaled time is a product of floats, so it is compared with a small tolerance.
    EXPECT_NEAR(car.controller->steerTime, c.steerTime, 1e-6f);
    EXPECT_EQ(car.controller->steerAssistance, c.assistance);
  }
}

// Each row writes 7000 under one key and compares the whole text, so a lost comment, blank line or
// line ending shows up as well as a wrong value.
TEST(SetupText, WriterEditsInPlace) {
  struct Case {
    const char* name;
    const char* before;
    const char* key;
    const char* section;
    const char* after;
  };
  // An existing live line is changed where it stands. A new key goes after the last line of its
  // section, ahead of the blank line or header that follows. A new section is set off from earlier
  // text by two blank lines, but an empty text gets none. What is added at the very end has no
  // closing line break.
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
    // Reading the value back through the loader shows that both sides agree on which line is the
    // live one.
    EXPECT_EQ(st::Trim(st::LoadValue(text, c.key, c.section)), "7000");
  }
}

// Points the persistent data folder at a fresh folder for one test.
struct DataFolder {
  // `old` takes the current path in its initialiser, before the constructor body replaces it. The
  // destructor body puts it back before `dir` is destroyed, so the application is not left
  // pointing at the test's folder.
  testsupport::TempDir dir;
  std::filesystem::path old = engine::Application::persistentDataPath();
  DataFolder() { engine::Application::SetPersistentDataPath(dir.path()); }
  ~DataFolder() { engine::Application::SetPersistentDataPath(old); }
  std::string Path(const std::string& name) const { return dir.path().string() + "/" + name; }
};

// Every (section, key) of a setup text that is not commented out, with its value.
std::map<std::pair<std::string, std::string>, std::string> KeysOf(const std::string& text) {
  // The map drops line order, comments and blank lines, so two texts compare equal when they hold
  // the same keys and values. A key repeated within a section takes up one entry.
  std::map<std::pair<std::string, std::string>, std::string> keys;
  std::string section;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The view points into `line` and is good for this pass of the loop, hence the copies made of
    // the section and the key.
    std::string_view l = st::Trim(line);
    if (l.size() > 2 && l.front() == '[' && l.back() == ']') {
      section = std::string(l.substr(1, l.size() - 2));
    } else if (!l.empty() && l.front() != '#' && l.find('=') != std::string_view::npos) {
      std::string key(st::Trim(l.substr(0, l.find('='))));
      // The value comes from the game's own loader and not from splitting the line here, so a
      // trailing comment is treated as the game treats it.
      keys[{section, key}] = std::string(st::Trim(st::LoadValue(text, key, section)));
    }
  }
  return keys;
}

// Finds the first row with this name; the section is not compared, so keys that share a name in
// several sections get the same row. The result points into the table and is null for an unknown
// name.
const game::SetupKeys::Key* RowNamed(const std::string& name) {
  for (const game::SetupKeys::Key& key : game::SetupKeys::Table()) {
    if (key.name == name) return &key;
  }
  return nullptr;
}

// The test car as the golden text expects it: its second surface is grass (scene data, not the
// text's) and its player has steer assistance off.
void PrepareForGolden(SetupCar& car) {
  // Has to run before the text is loaded, since the steer assist setting is read during loading.
  // The two flags let LoadSetup and SaveSetup work on files in the test's data folder.
  car.dynamics->physicMaterials[1].surfaceType = game::SurfaceType::grass;
  car.settings["GAME_SETTINGS_STEER_ASSIST"] = 0;
  car.setup->usePersistentDataPath = true;
  car.setup->canSaveFile = true;
}

// Leaves the car's filePath at the new name, so a later load or save of the same car uses it too.
// A file that cannot be read gives an empty string, which then fails the caller's comparison.
std::string SaveAs(SetupCar& car, const DataFolder& data, const std::string& name) {
  car.setup->filePath = name;
  car.setup->SaveSetup();
  return engine::Files::ReadAll(data.Path(name)).value_or("");
}

// Goes round in four stages: load the golden text, save it to a new file and compare the keys,
// check against an untouched car that the values really came from the text, then save again over
// existing files. A key added to the table needs a line in the golden text, with a value that
// differs from the car's own if it is read.
TEST(Setup, EveryKeyOfTheGoldenTextRoundTrips) {
  DataFolder data;
  const std::string golden =
      engine::Files::ReadAll(std::string(COUNTERSTEER_TEST_DATA) + "/setup/every_key.txt").value_or("");
  ASSERT_FALSE(golden.empty());
  const auto goldenKeys = KeysOf(golden);
  // The golden text holds every key of the table, so a key missing from the table shows below as
  // a key the writer leaves out.
  for (const game::SetupKeys::Key& key : game::SetupKeys::Table()) {
    // A match in any section is enough here; the comparison of the written keys further down
    // covers the sections.
    bool found = std::any_of(goldenKeys.begin(), goldenKeys.end(), [&](const auto& k) { return k.first.second == key.name; });
    EXPECT_TRUE(found) << key.name;
  }

  // The setup loads from the data folder, so the text is copied there. The last check also saves
  // over this copy, which leaves the source file untouched.
  ASSERT_TRUE(engine::Files::WriteAtomically(data.Path("golden.txt"), golden));
  SetupCar read;
  PrepareForGolden(read);
  read.setup->filePath = "golden.txt";
  testsupport::LogCapture log;
  read.setup->LoadSetup();
  EXPECT_TRUE(log.Contains("Car loaded succesfully"));
  // A refused value would keep the car's own and log a warning, so this catches golden values
  // outside their range.
  EXPECT_FALSE(log.Contains("Rolvex: value"));
  EXPECT_FALSE(log.Contains("error during setup"));

  // Written into an empty text, the car gives back every key with the golden value.
  const std::string written = SaveAs(read, data, "written.txt");
  // Saving to a missing file creates it, whereas loading from one is an error.
  EXPECT_TRUE(log.Contains("Rolvex: file '" + data.Path("written.txt") + "' not found, creating it"));
  EXPECT_TRUE(log.Contains("Rolvex: setup saved succesfully in the file '" + data.Path("written.txt") + "'"));
  const auto writtenKeys = KeysOf(written);
  // Equality works both ways: a key the writer leaves out fails, and so does one it adds.
  EXPECT_EQ(writtenKeys, goldenKeys);

  // A fresh car writes other values (or lacks the key: gears beyond its own) for every key the
  // reader reads, so each key above was read.
  SetupCar fresh;
  PrepareForGolden(fresh);
  // This car saves without loading anything, so its file shows the values it was built with.
  const auto freshKeys = KeysOf(SaveAs(fresh, data, "fresh.txt"));
  for (const auto& [key, value] : goldenKeys) {
    const game::SetupKeys::Key* row = RowNamed(key.second);
    ASSERT_NE(row, nullptr) << key.second;
    auto own = freshKeys.find(key);
    // Rows without a reader are skipped, as loading cannot change their value.
    if (row->read && own != freshKeys.end()) {
      // Were the two values equal, a reader that ignored the key would still pass the round trip
      // above.
      EXPECT_NE(own->second, value) << key.first << " " << key.second;
    }
  }

  // Read back, the written text writes itself again; into the golden text the car writes the
  // same lines in place.
  SetupCar again;
  PrepareForGolden(again);
  again.setup->filePath = "written.txt";
  again.setup->LoadSetup();
  // Here the texts are compared whole, not as keys, so order and number format must be stable too.
  EXPECT_EQ(SaveAs(again, data, "written.txt"), written);
  // `read` still holds the golden values and golden.txt is already there, so each value is
  // replaced by itself and the comments and layout must survive.
  EXPECT_EQ(SaveAs(read, data, "golden.txt"), golden);
}

// A path that is refused must leave the car as it was and still end the loading.
TEST(Setup, FilePathsStayInsideTheDataFolder) {
  DataFolder data;
  struct Case {
    const char* filePath;
    bool persistent;
    std::string error;
  };
  const std::string folder = data.dir.path().string();
  // The first two rows are ordinary failures and expect their full message. The other three are
  // refused for the path itself: one climbs out of the folder, one is absolute, and one contains a
  // backslash.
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
    // The flag is up once a car has been built, so a failed load has to lower it; otherwise the
    // drivetrain would go on waiting.
    EXPECT_FALSE(car.setup->loadingSetup);
    EXPECT_FLOAT_EQ(car.drivetrain->maxPower, 210.0f);
  }
  SetupCar car;
  car.setup->filePath = "sub/ok.txt";
  car.setup->usePersistentDataPath = true;
  // Subfolders are allowed. The path is just put together here, so the file does not have to
  // exist.
  EXPECT_EQ(car.setup->FilePath(), folder + "/sub/ok.txt");
}

// The flag is up from the moment the car is built. During the steps the setup loads its text and
// lowers the flag, and the drivetrain then finishes its own set-up.
TEST(Setup, TheDrivetrainWaitsForTheBuiltInText) {
  SetupCar car;
  // The path is set after the build but before the first step, which is early enough for the setup
  // to pick it up.
  car.setup->filePath = "CarSetup/r34";
  EXPECT_TRUE(car.setup->loadingSetup);
  testsupport::LogCapture log;
  testsupport::Step(car.world, 4);
  EXPECT_FALSE(car.setup->loadingSetup);
  EXPECT_TRUE(log.Contains("Car loaded succesfully"));
  EXPECT_FALSE(log.Contains("Rolvex: value"));
  // The car is built with 210, so this value can only come from loading. The settings map is
  // empty, so each lookup falls back to the default its caller passes.
  EXPECT_FLOAT_EQ(car.drivetrain->maxPower, 490.0f);
  // Six forward gears plus reverse and neutral; the car is built with seven entries, so the list
  // was replaced.
  EXPECT_EQ(car.drivetrain->gearRatios.size(), 8u);
  EXPECT_TRUE(car.drivetrain->setUpDone());
}

TEST(Setup, NoFilePathAppliesNothing) {
  SetupCar car;
  testsupport::Step(car.world, 2);
  // With nothing to load the flag must still come down, or the drivetrain would wait for good.
  EXPECT_FALSE(car.setup->loadingSetup);
  EXPECT_FLOAT_EQ(car.drivetrain->maxPower, 210.0f);
}

}  // namespace

namespace {

// Uses the car the game builds itself instead of the fixture, so the world is made current, the
// services are installed and they are reset by hand here.
TEST(Setup, TheDefaultCarReadsTheBuiltInText) {
  engine::World world;
  world.MakeCurrent();
  game::VehicleServicesWiring::Headless();
  engine::GameObject* car = game::CarRigBuilder::CreateNewCar(world);
  auto* setup = car->GetComponent<game::Setup>();
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(setup->filePath, "CarSetup/r34");
  // Starts after the car is built, so the checks below cover what is logged during the steps.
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
  // Read from the wheel and not from the axle, so it fails if the value was loaded but not passed
  // on.
  EXPECT_FLOAT_EQ(axles->frontAxle.leftWheel->maxSteeringAngle, 38.0f);
  EXPECT_NEAR(body->centerOfMass().y, 0.15f, 1e-5f);
  // Does what the fixture's destructor does elsewhere, so that the next test does not inherit
  // these services.
  game::VehicleServices::Reset();
}

}  // namespace
