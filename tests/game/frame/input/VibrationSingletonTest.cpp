// Pad rumble at SDL virtual pads: per-frame requests by maximum, pulses on game time, pause and
// the scene load that resumes, the strength setting, several pads, and the scenes without a
// rumble object.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/input/VirtualPad.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

using game::VibrationSingleton;
using testsupport::Step;

namespace {

class Rumble : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    game::InstallControls(*world);
    input = &world->GetOrCreateSystem<engine::InputSystem>();
    ASSERT_TRUE(input->devicesAvailable());
  }
  // The rumble object, made now (reading the vibration setting as it is).
  VibrationSingleton& Make() {
    game::BuildVibrationObject(*world);
    VibrationSingleton* v = VibrationSingleton::instance();
    EXPECT_NE(v, nullptr);
    return *v;
  }
  // A pad plugged in; it connects in the next frame.
  std::unique_ptr<engine::VirtualPad> Plug(const char* name) {
    auto pad = std::make_unique<engine::VirtualPad>(name);
    EXPECT_TRUE(pad->attached());
    Step(*world, 1);
    return pad;
  }
  engine::Joystick* Joy(const engine::VirtualPad& pad) { return input->FindJoystick(pad.instanceId()); }
  static float Level(uint16_t motor) { return static_cast<float>(motor) / 65535.0f; }

  engine::InputSystem* input = nullptr;
};

}  // namespace

TEST_F(Rumble, RequestsOfAFrameCombineByMaximumAndAreSpentAfterIt) {
  Make();
  auto pad = Plug("Pad");
  VibrationSingleton::SetRightMotorStrength(0.3f);
  VibrationSingleton::SetRightMotorStrength(0.7f);
  VibrationSingleton::SetLeftMotorStrength(0.2f);
  Step(*world, 1);
  EXPECT_NEAR(Level(pad->highFrequencyRumble()), 0.7f, 1e-4f);
  EXPECT_NEAR(Level(pad->lowFrequencyRumble()), 0.2f, 1e-4f);
  Step(*world, 1);
  EXPECT_EQ(pad->highFrequencyRumble(), 0);
  EXPECT_EQ(pad->lowFrequencyRumble(), 0);
}

TEST_F(Rumble, APulseHoldsItsStrengthOnGameTimeUnderAStrongerRequest) {
  Make();
  auto pad = Plug("Pad");
  // A 0.5 s pulse at 0.4 on the left motor and 0.6 asked for in each of the first 10 frames.
  VibrationSingleton::VibrateLeftMotor(0.5f, 0.4f);
  int frames = 0;
  for (; frames < 10; ++frames) {
    VibrationSingleton::SetLeftMotorStrength(0.6f);
    Step(*world, 1);
    EXPECT_NEAR(Level(pad->lowFrequencyRumble()), 0.6f, 1e-4f) << frames;
  }
  // Then the pulse alone while the frame time summed after the frame of the call is under 0.5 s:
  // called between two frames, that is 31 frames of 1/64 s.
  for (; frames < 31; ++frames) {
    Step(*world, 1);
    EXPECT_NEAR(Level(pad->lowFrequencyRumble()), 0.4f, 1e-4f) << frames;
  }
  Step(*world, 1);
  EXPECT_EQ(pad->lowFrequencyRumble(), 0);
  EXPECT_TRUE(VibrationSingleton::instance()->pulses.empty());
  EXPECT_EQ(pad->highFrequencyRumble(), 0);

  // At half speed the same pulse lasts twice as many frames.
  engine::Time::SetTimeScale(0.5f);
  VibrationSingleton::VibrateLeftMotor(0.5f, 0.4f);
  Step(*world, 63);
  EXPECT_NEAR(Level(pad->lowFrequencyRumble()), 0.4f, 1e-4f);
  Step(*world, 1);
  EXPECT_EQ(pad->lowFrequencyRumble(), 0);
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(Rumble, PausedPadsStayStillUntilResumedOrASceneLoads) {
  world->scenes().Register(5, "Next", [](engine::World&) {});
  Make();
  auto pad = Plug("Pad");
  VibrationSingleton::VibrateRightMotor(10.0f, 0.8f);
  Step(*world, 1);
  EXPECT_NEAR(Level(pad->highFrequencyRumble()), 0.8f, 1e-4f);
  VibrationSingleton::Pause();
  // Pausing clears the pulses; new requests and pulses still run, but no pad moves.
  VibrationSingleton::VibrateRightMotor(10.0f, 0.5f);
  for (int i = 0; i < 3; ++i) {
    VibrationSingleton::SetLeftMotorStrength(1.0f);
    Step(*world, 1);
    EXPECT_EQ(pad->highFrequencyRumble(), 0);
    EXPECT_EQ(pad->lowFrequencyRumble(), 0);
  }
  EXPECT_EQ(VibrationSingleton::instance()->pulses.size(), 1u);
  // A scene load resumes without UnPause; the kept service carries the pulse over.
  world->LoadScene(5);
  Step(*world, 1);
  ASSERT_NE(VibrationSingleton::instance(), nullptr);
  EXPECT_FALSE(VibrationSingleton::instance()->isPaused);
  Step(*world, 1);
  EXPECT_NEAR(Level(pad->highFrequencyRumble()), 0.5f, 1e-4f);
  // UnPause resumes too; ClearVibration stops it all at once.
  VibrationSingleton::Pause();
  VibrationSingleton::UnPause();
  VibrationSingleton::VibrateRightMotor(1.0f, 0.3f);
  Step(*world, 1);
  EXPECT_NEAR(Level(pad->highFrequencyRumble()), 0.3f, 1e-4f);
  VibrationSingleton::ClearVibration();
  EXPECT_EQ(pad->highFrequencyRumble(), 0);
  Step(*world, 1);
  EXPECT_EQ(pad->highFrequencyRumble(), 0);
}

TEST_F(Rumble, TheSettingScalesTheOutputAndIsHeldToItsRange) {
  struct Row {
    int saved;
    float strength;
  };
  for (Row row : {Row{5, 0.5f}, Row{10, 1.0f}, Row{0, 0.0f}, Row{25, 1.0f}, Row{-3, 0.0f}}) {
    SCOPED_TRACE(row.saved);
    Fresh();
    game::SaveGame::SetInt(game::PlayerPrefsConstants::GAME_SETTINGS_VIBRATION, row.saved);
    VibrationSingleton& v = Make();
    EXPECT_FLOAT_EQ(v.VibrationStrength, row.strength);
    auto pad = Plug("Pad");
    VibrationSingleton::SetLeftMotorStrength(1.0f);
    Step(*world, 1);
    EXPECT_NEAR(Level(pad->lowFrequencyRumble()), row.strength, 1e-4f);
  }
}

TEST_F(Rumble, OnlyTheFirstPadRumblesAndALaterPadStartsStill) {
  Make();
  // Requests while no pad is there are spent each frame all the same.
  for (int i = 0; i < 3; ++i) {
    VibrationSingleton::SetRightMotorStrength(0.9f);
    Step(*world, 1);
  }
  EXPECT_EQ(VibrationSingleton::instance()->RightMotorStrength, 0.0f);
  auto first = Plug("First");
  auto second = Plug("Second");
  EXPECT_EQ(first->highFrequencyRumble(), 0);
  EXPECT_EQ(Joy(*first)->GetVibration(1), 0.0f);
  VibrationSingleton::SetRightMotorStrength(0.6f);
  Step(*world, 1);
  EXPECT_NEAR(Level(first->highFrequencyRumble()), 0.6f, 1e-4f);
  EXPECT_EQ(second->highFrequencyRumble(), 0);
  EXPECT_EQ(Joy(*second)->GetVibration(1), 0.0f);
}

TEST_F(Rumble, TheLoadingGuardSilencesRequestsForThreeSecondsOfGameTime) {
  VibrationSingleton& v = Make();
  auto pad = Plug("Pad");
  v.StartRoutine(v.LoadingGuard());
  // Started between two frames: zeroed in each frame whose summed time is under 3 s.
  for (int frame = 1; frame < 192; ++frame) {
    VibrationSingleton::SetRightMotorStrength(1.0f);
    Step(*world, 1);
    ASSERT_EQ(pad->highFrequencyRumble(), 0) << frame;
  }
  VibrationSingleton::SetRightMotorStrength(1.0f);
  Step(*world, 1);
  EXPECT_EQ(pad->highFrequencyRumble(), 65535);
}

TEST_F(Rumble, WithoutARumbleObjectEveryCallDoesNothing) {
  auto pad = Plug("Pad");
  EXPECT_EQ(VibrationSingleton::instance(), nullptr);
  VibrationSingleton::SetRightMotorStrength(1.0f);
  VibrationSingleton::VibrateLeftMotor(1.0f, 1.0f);
  VibrationSingleton::Pause();
  VibrationSingleton::UnPause();
  VibrationSingleton::ClearVibration();
  VibrationSingleton::ResetMotorValues();
  VibrationSingleton::Init();
  Step(*world, 2);
  EXPECT_EQ(pad->highFrequencyRumble(), 0);
  EXPECT_EQ(pad->lowFrequencyRumble(), 0);
  // A second rumble object in a later scene gives way to the first.
  VibrationSingleton& first = Make();
  game::BuildVibrationObject(*world);
  Step(*world, 1);
  EXPECT_EQ(world->FindObjectsOfType<VibrationSingleton>().size(), 1u);
  EXPECT_EQ(VibrationSingleton::instance(), &first);
}
