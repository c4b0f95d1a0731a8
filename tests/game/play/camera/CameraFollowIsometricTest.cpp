// The follow camera: its field of view from the camera setting, the lead of its target point,
// its glide (also while a paused replay plays), and the quality settings' frame cap.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PostEffects.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/ReplayManager.h"
#include "game/play/camera/CameraFollowIsometric.h"
#include "game/play/camera/CameraQualitySettings.h"
#include "game/play/camera/MainCameraRig.h"

namespace {

using engine::Vec3;
using game::CameraFollowIsometric;
using game::PlayerPrefsConstants;

// Runs the camera that MainCameraRig builds against hand-made cars in a bare world. A test creates
// a car and the camera, steps the world, then compares the camera's position, view angle or log
// lines with values worked out by hand. Tests that loop over rows call Fresh between rows and must
// make the new world current again before they create objects in it.
class CameraTest : public testsupport::FrameTest {
 protected:
  // The log history has to be set up before a frame runs, because Logged searches the lines it
  // keeps.
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
  }

  // A car alone in a world without gravity, with its "CameraTarget" child.
  engine::GameObject* Car(const Vec3& velocity, const Vec3& spin = Vec3(0.0f)) {
    // With gravity and both drags off, the car keeps the velocity and spin it is given, so the
    // expected lead stays constant however many frames a test runs.
    engine::GameObject* car = world->CreateObject("Car");
    world->CreateObject("CameraTarget", &car->transform());
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetUseGravity(false);
    body->SetDrag(0.0f);
    body->SetAngularDrag(0.0f);
    body->SetVelocity(velocity);
    body->SetAngularVelocity(spin);
    return car;
  }

  // Replaces the camera's own search for the car with one that returns the given car. This must
  // happen before the first Step, so that the camera's first frame already uses it.
  CameraFollowIsometric* Camera(engine::GameObject* car) {
    engine::GameObject* camera = game::MainCameraRig::Build(*world, game::MainCameraPlacement{});
    auto* follow = camera->GetComponent<CameraFollowIsometric>();
    follow->findCar = [car] { return car; };
    return follow;
  }

  static bool Logged(std::string_view text) {
    for (const auto& line : game::BrimbleDebug::logs()) {
      if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(CameraTest, FieldOfViewFollowsTheSavedSettingClampedToTheRow) {
  // Setting 0 gives 50 degrees and 15 gives 80; 40 and -7 lie outside and land on those two ends.
  // Without a saved value the view is 70, which differs from what a saved 0 gives, so the second
  // row also shows that the first row's setting is gone.
  struct Row {
    bool saved;
    int setting;
    float fov;
  } rows[] = {{true, 0, 50.0f}, {false, 0, 70.0f}, {true, 15, 80.0f}, {true, 40, 80.0f}, {true, -7, 50.0f}};
  for (const Row& r : rows) {
    Fresh();
    world->MakeCurrent();
    if (r.saved) game::SaveGame::SetInt(PlayerPrefsConstants::GAME_SETTINGS_CAMERA_FOV, r.setting);
    CameraFollowIsometric* follow = Camera(Car(Vec3(0.0f)));
    testsupport::Step(*world, 1);
    EXPECT_FLOAT_EQ(follow->GetComponent<engine::Camera>()->fieldOfView, r.fov) << r.setting << " saved " << r.saved;
    EXPECT_FLOAT_EQ(follow->defaultFOV, r.fov);
  }
}

TEST_F(CameraTest, LeadFollowsForwardSpeedAndTurnsBackInAFastSpin) {
  struct Row {
    float speed, spin, fov, lead;
  } rows[] = {
      {20.0f, 0.0f, 70.0f, 20.0f},   // Full lead
      {10.0f, 0.0f, 70.0f, 10.0f},
      {40.0f, 0.0f, 70.0f, 20.0f},   // Held at 20 m
      {-8.0f, 0.0f, 70.0f, -8.0f},   // Reversing: behind the car
      {10.0f, 9.0f, 70.0f, -10.0f},  // 9 rad/s: reversed
      {10.0f, 4.5f, 70.0f, 5.0f},    // A spin above 3 rad/s shortens it
      {10.0f, 0.0f, 35.0f, 5.0f},    // Zoomed in to half the view: half the lead
      {10.0f, 0.0f, 90.0f, 10.0f},   // Wider than the default: unchanged
  };
  // The rows fit a product. Speed is held to 20, spin above 3 rad/s takes off a third per rad/s
  // (4.5 leaves 1 - 1.5 / 3 = 0.5, 9 leaves 1 - 6 / 3 = -1), and a view narrower than the default
  // of 70 scales by its share (35 / 70 = 0.5).
  for (const Row& r : rows) {
    EXPECT_NEAR(CameraFollowIsometric::Lead(r.speed, r.spin, r.fov, 70.0f), r.lead, 1e-4f)
        << r.speed << " m/s, " << r.spin << " rad/s, " << r.fov << " deg";
  }
}

TEST_F(CameraTest, TargetLeadsTheCarAndTheCameraGlidesToItWithTheSceneOffsets) {
  engine::GameObject* car = Car(Vec3(0.0f, 0.0f, 20.0f));
  CameraFollowIsometric* follow = Camera(car);
  testsupport::Step(*world, 1);
  // It starts far off, at the scene's height above the car.
  Vec3 start = follow->transform().position();
  EXPECT_FLOAT_EQ(start.y - car->transform().position().y, follow->distance);
  EXPECT_GT(std::fabs(start.x) + std::fabs(start.z), 0.0f);
  engine::Quat rotation = follow->transform().rotation();
  testsupport::Step(*world, 1);
  engine::Transform* target = car->transform().Find("CameraTarget");
  EXPECT_NEAR(target->localPosition().z, 20.0f, 1e-3f);
  // Each frame a share dt x 3 of the way to the goal.
  testsupport::Step(*world, 64 * 6);
  Vec3 at = car->transform().position();
  Vec3 goal(at.x + follow->xOffset, at.y + follow->distance, at.z + 20.0f + follow->zOffset);
  // Six seconds of gliding have used up the far starting distance. What stays is a steady lag
  // behind the moving goal of about 20 / 3 = 6.7 m, so the camera is checked by the share it
  // covers in one frame and not by arriving.
  Vec3 before = follow->transform().position();
  testsupport::Step(*world, 1);
  // The goal is taken from the car's position after the step, while the share is measured from the
  // camera's position before it.
  at = car->transform().position();
  goal = Vec3(at.x + follow->xOffset, at.y + follow->distance, at.z + 20.0f + follow->zOffset);
  Vec3 expected = glm::mix(before, goal, 3.0f * testsupport::kFrame);
  EXPECT_NEAR(glm::distance(follow->transform().position(), expected), 0.0f, 1e-2f);
  // The rotation is the scene's, never changed.
  EXPECT_NEAR(std::fabs(glm::dot(follow->transform().rotation(), rotation)), 1.0f, 1e-6f);
}

TEST_F(CameraTest, TheCameraFollowsWhereTheCarIsDrawnBetweenItsSteps) {
  engine::GameObject* car = Car(Vec3(0.0f, 0.0f, 20.0f));
  auto* body = car->GetComponent<engine::Rigidbody>();
  // Interpolation makes the drawn position differ from the position of the last physics step; the
  // goal below is built from the drawn one.
  body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  CameraFollowIsometric* follow = Camera(car);
  const float frame = 1.0f / 60.0f;
  for (int k = 0; k < 60 * 6; ++k) world->Tick(frame);
  int unstepped = 0;
  for (int k = 0; k < 12; ++k) {
    Vec3 before = follow->transform().position();
    world->Tick(frame);
    Vec3 drawn = body->drawPosition();
    // In such a frame physics stands still and just the drawn position moves on, so a camera tied
    // to the physics position would miss its goal here.
    if (world->time().fixedStepsThisFrame == 0) ++unstepped;
    Vec3 goal(drawn.x + follow->xOffset, drawn.y + follow->distance, drawn.z + 20.0f + follow->zOffset);
    EXPECT_NEAR(glm::distance(follow->transform().position(), glm::mix(before, goal, 3.0f * frame)), 0.0f, 1e-3f)
        << "frame " << k;
  }
  // Makes sure that the twelve frames included at least one without a physics step; otherwise the
  // loop would not have covered that case.
  EXPECT_GT(unstepped, 0);
}

TEST_F(CameraTest, StoppedGameTimeHoldsTheCameraExceptWhileAReplayPlays) {
  for (bool replay : {false, true}) {
    Fresh();
    world->MakeCurrent();
    CameraFollowIsometric* follow = Camera(Car(Vec3(0.0f)));
    // After two frames the camera is placed but still far from its goal, so a single frame of
    // glide is long enough to measure: more than 1 m at a share of 3/64 means over 21 m were left.
    testsupport::Step(*world, 2);
    game::ReplayManager::Instance().replayState =
        replay ? game::ReplayManager::ReplayState::Playback : game::ReplayManager::ReplayState::Idle;
    engine::Time::SetTimeScale(0.0f);
    Vec3 before = follow->transform().position();
    testsupport::Step(*world, 1);
    float moved = glm::distance(follow->transform().position(), before);
    if (replay) {
      EXPECT_GT(moved, 1.0f) << "the camera glides on real time during a paused replay";
    } else {
      EXPECT_EQ(moved, 0.0f);
    }
  }
}

TEST_F(CameraTest, MissingCarIsLoggedAndFoundLater) {
  engine::GameObject* car = nullptr;
  engine::GameObject* camera = game::MainCameraRig::Build(*world, game::MainCameraPlacement{});
  auto* follow = camera->GetComponent<CameraFollowIsometric>();
  // Captures the pointer by reference, so the search returns null until the car is created below
  // and finds it from then on without being set again.
  follow->findCar = [&car] { return car; };
  testsupport::Step(*world, 1);
  EXPECT_TRUE(Logged("error finding player"));
  car = Car(Vec3(0.0f, 0.0f, 10.0f));
  testsupport::Step(*world, 2);
  EXPECT_EQ(follow->currentTransform.get(), car);
  EXPECT_NEAR(car->transform().Find("CameraTarget")->localPosition().z, 10.0f, 1e-3f);
}

// A saved 0 caps at 30; no saved value, 1 and the out-of-range 7 cap at 60. Missing wheels cost an
// error line and leave the trail list empty, but the cap and the effect switches must still be
// applied.
TEST_F(CameraTest, FrameCapAndEffectSwitchesApplyWithOrWithoutTheWheels) {
  struct Row {
    bool saved;
    int setting;
    bool wheels;
    int cap;
  } rows[] = {{true, 0, false, 30}, {true, 0, true, 30}, {false, 0, false, 60}, {true, 1, true, 60}, {true, 7, false, 60}};
  for (const Row& r : rows) {
    Fresh();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
    // The frame rate is static and outlives the world. Clearing it keeps a row that expects 60
    // from passing on the 60 of the row before.
    engine::Application::SetTargetFrameRate(0);
    if (r.saved) game::SaveGame::SetInt(PlayerPrefsConstants::GAME_SETTINGS_TARGET_FPS, r.setting);
    if (r.wheels) {
      engine::GameObject* wheels = world->CreateObject("Wheels");
      world->CreateObject("Skidmarks", &wheels->transform())->AddComponent<engine::TrailRenderer>();
    }
    engine::GameObject* camera = game::MainCameraRig::Build(*world, game::MainCameraPlacement{});
    testsupport::Step(*world, 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), r.cap) << r.setting;
    EXPECT_TRUE(Logged("Camera quality fps: " + std::to_string(r.cap)));
    EXPECT_EQ(Logged("Error: Skidmarks are null"), !r.wheels);
    EXPECT_EQ(camera->GetComponent<game::CameraQualitySettings>()->skidmarks.size(), r.wheels ? 1u : 0u);
    EXPECT_FALSE(camera->GetComponent<engine::AmbientOcclusionEffect>()->enabled());
    EXPECT_FALSE(camera->GetComponent<engine::BloomEffect>()->enabled());
    EXPECT_FALSE(camera->GetComponent<engine::ColorGradingEffect>()->enabled());
  }
  engine::Application::SetTargetFrameRate(0);
}

}  // namespace
