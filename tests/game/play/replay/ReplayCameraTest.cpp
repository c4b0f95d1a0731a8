// The replay camera: zoom, cinematic cuts and their visibility ray, the free camera, and the
// touch controls and overlay of a watched replay.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/play/ReplayManager.h"
#include "game/play/camera/CameraFollowIsometric.h"
#include "game/play/replay/ReplayCamera.h"
#include "game/play/replay/ReplayControlsOverlay.h"
#include "game/play/replay/ReplayDebugPicker.h"
#include "game/play/replay/ReplayOverlayBuilder.h"
#include "game/play/replay/TouchReplayControls.h"
#include "game/vehicle/CarFixture.h"

namespace {

using engine::Vec3;
using game::ReplayCamera;

// Builds a car and a main camera carrying both the follow camera and the replay camera, so tests
// can watch one hand over to the other. The world owns the objects; the fixture keeps plain
// pointers to them.
class ReplayCameraTest : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
    // SetUp can run twice in one test, so the layer is named only if it has no number yet.
    if (engine::Layers::FromName("Wall") < 0) engine::Layers::SetName(12, "Wall");
    car = world->CreateObject("Car");
    car->transform().SetPosition({0.0f, 0.5f, 0.0f});
    // Added switched off, so it does not drive the car while the camera is being tested.
    car->AddComponent<testcar::ScriptedController>()->SetEnabled(false);
    engine::GameObject* cameraObject = world->CreateObject("Main Camera");
    cameraObject->tag = "MainCamera";
    camera = cameraObject->AddComponent<engine::Camera>();
    // Set before the replay camera is added, because that takes its default view angle from here.
    camera->fieldOfView = 70.0f;
    follow = cameraObject->AddComponent<game::CameraFollowIsometric>();
    // Reads the member at each call, so the follow camera gets whichever car the latest SetUp
    // made.
    follow->findCar = [this] { return car; };
    cameraObject->transform().SetRotation(engine::Euler(58.0f, 0.0f, 0.0f));
    // The follow camera gets a step of its own before the replay camera joins it, and the replay
    // camera gets one before a test touches it.
    testsupport::Step(*world, 1);
    replay = cameraObject->AddComponent<ReplayCamera>();
    testsupport::Step(*world, 1);
  }
  // A flat roof over the car on `layer`, blocking every view of it from above.
  void Roof(int layer) {
    engine::GameObject* roof = world->CreateObject("Roof");
    roof->layer = layer;
    roof->transform().SetPosition({0.0f, 20.0f, 0.0f});
    roof->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});
    // Gives the new collider a step in the world before a ray is cast at it.
    testsupport::Step(*world, 1);
  }
  // Searches the whole log by substring, so a line from earlier in the test counts too. The roof
  // test relies on a second SetUp starting without the lines of its first row.
  static bool Logged(std::string_view text) {
    for (const auto& line : game::BrimbleDebug::logs()) {
      if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
  }
  engine::GameObject* car = nullptr;
  engine::Camera* camera = nullptr;
  game::CameraFollowIsometric* follow = nullptr;
  ReplayCamera* replay = nullptr;
};

// Zoom runs linearly from the default angle to 20 degrees: 70 - 0.5 x 50 = 45. The second argument
// applies the result at once; without it the view eases there.
TEST_F(ReplayCameraTest, HalfZoomAimsHalfWayToTheNarrowestView) {
  EXPECT_FLOAT_EQ(replay->defaultFOV, 70.0f);
  replay->UpdateFov(0.5f, true);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 45.0f);
  replay->UpdateFov(3.0f, true);  // Held to full zoom
  EXPECT_FLOAT_EQ(camera->fieldOfView, 20.0f);
  // Not at once: a share of 5 x the real frame time each frame.
  replay->UpdateFov(0.0f, false);
  // The gap back to 70 is 50 degrees, and one frame covers 5 x the frame time of it: about 3.9
  // degrees if a frame is 1/64 s.
  EXPECT_NEAR(camera->fieldOfView, 20.0f + 50.0f * 5.0f * testsupport::kFrame, 1e-3f);
  // In the cinematic view the zoom starts from 35 degrees.
  replay->currentMode = ReplayCamera::ReplayCameraMode::Cinematic;
  replay->UpdateFov(0.5f, true);
  // 35 - 0.5 x 15 = 27.5: the narrowest view is the same, only the start differs.
  EXPECT_FLOAT_EQ(camera->fieldOfView, 27.5f);
}

TEST_F(ReplayCameraTest, CinematicCutsWaitAtLeastAndHoldAGoodPointUpToTheirLongest) {
  replay->SwitchCamera();
  EXPECT_EQ(replay->currentMode, ReplayCamera::ReplayCameraMode::Cinematic);
  EXPECT_FALSE(follow->enabled());
  EXPECT_LE(camera->fieldOfView, 35.0f);
  EXPECT_TRUE(Logged("Camera mode:Cinematic"));
  // Each cut, its point and how long the camera stayed.
  std::vector<std::pair<int, double>> cuts{{replay->cinematicOffsetIdx, replay->timeSwitchedToPoint}};
  // At 64 steps a second this is 30 s. Even if each point were held for the full 8 s, cuts near 8,
  // 16 and 24 s would join the first entry and make the four asked for below.
  for (int k = 0; k < 64 * 30; ++k) {
    testsupport::Step(*world, 1);
    // A cut is recognised by its time, because a search that finds nothing better can come back to
    // the same index.
    if (replay->timeSwitchedToPoint != cuts.back().second) cuts.emplace_back(replay->cinematicOffsetIdx, replay->timeSwitchedToPoint);
  }
  ASSERT_GE(cuts.size(), 4u);
  for (size_t k = 1; k < cuts.size(); ++k) {
    // The hold belongs to the point before the cut. The last point is left out, as the loop stops
    // while it is still showing.
    double held = cuts[k].second - cuts[k - 1].second;
    EXPECT_GT(held, ReplayCamera::CINEMATIC_SWITCH_MIN_WAIT) << "cut " << k;
    // Points 0 and 1 see the car from above 40 degrees: held the full 8 s; 2 and 3 from below it.
    int from = cuts[k - 1].first;
    if (from == 0 || from == 1) {
      EXPECT_GT(held, ReplayCamera::CINEMATIC_SWITCH_DELAY) << "point " << from;
      // The 0.05 s allows for the cut falling on a frame and not on the exact moment.
      EXPECT_LT(held, ReplayCamera::CINEMATIC_SWITCH_DELAY + 0.05) << "point " << from;
    } else {
      EXPECT_LT(held, ReplayCamera::CINEMATIC_SWITCH_MIN_WAIT + 0.05) << "point " << from;
    }
  }
  // Back to the follow view with the scene's rotation.
  replay->SwitchCamera();
  EXPECT_TRUE(follow->enabled());
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_NEAR(std::fabs(glm::dot(replay->transform().rotation(), engine::Euler(58.0f, 0.0f, 0.0f))), 1.0f, 1e-5f);
}

// A roof on the Default layer blocks the ray, so the search goes once round and ends on the index
// it began with, 2. The ray ignores the Wall layer, so there the next point, 3, is taken at the
// first try.
TEST_F(ReplayCameraTest, WithNoPointSeeingTheCarAllAreTriedAndTheIndexComesBack) {
  struct Row {
    const char* layer;
    bool blocks;
  } rows[] = {{"Default", true}, {"Wall", false}};
  for (const Row& r : rows) {
    // Rebuilds the world for each row; otherwise the first roof would still block the view in the
    // second.
    Fresh();
    SetUp();
    Roof(std::string(r.layer) == "Default" ? 0 : engine::Layers::FromName(r.layer));
    replay->cinematicOffsetIdx = 2;
    replay->FindCinematicPoint();
    EXPECT_EQ(replay->cinematicOffsetIdx, r.blocks ? 2 : 3) << r.layer;
    EXPECT_EQ(Logged("Raycast hit: Roof"), r.blocks);
    // The offsets are in the car's own space. Even when no point sees the car, the camera is still
    // placed at the one the index names.
    Vec3 expected = car->transform().TransformPoint(replay->cinematicOffsets[static_cast<size_t>(replay->cinematicOffsetIdx)]);
    EXPECT_NEAR(glm::distance(replay->transform().position(), expected), 0.0f, 1e-4f);
  }
}

TEST_F(ReplayCameraTest, FreeCameraFliesOnRealTimeWithinItsHeightBand) {
  replay->ToggleFreeCam();
  EXPECT_TRUE(replay->freeCamera);
  EXPECT_FALSE(follow->enabled());
  // With the clock stopped, a camera moving on scaled time would stand still, so the distance
  // below can only come from real time.
  engine::Time::SetTimeScale(0.0f);
  Vec3 start(0.0f, 30.0f, -20.0f);
  replay->transform().SetPosition(start);
  testsupport::Step(*world, 1);
  replay->FreeCamera({0.0f, 1.0f}, {0.0f, 0.0f}, 0.0f);
  Vec3 moved = replay->transform().position() - start;
  // 20 m/s forward on the flat after one push, damped for one frame, over one frame.
  float expected = 20.0f * (1.0f - 3.0f * testsupport::kFrame) * testsupport::kFrame;
  EXPECT_NEAR(moved.z, expected, 1e-4f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-5f);
  // The speed is held at 25 m/s; the height stays within 0..75 m of the car's.
  for (int k = 0; k < 64 * 5; ++k) {
    testsupport::Step(*world, 1);
    replay->FreeCamera({0.0f, 0.0f}, {0.0f, 0.0f}, 1.0f);
    EXPECT_LE(glm::length(replay->velocity), 25.0f + 1e-3f);
  }
  EXPECT_FLOAT_EQ(replay->transform().position().y, car->transform().position().y + 75.0f);
  for (int k = 0; k < 64 * 8; ++k) {
    testsupport::Step(*world, 1);
    replay->FreeCamera({0.0f, 0.0f}, {0.0f, 0.0f}, -1.0f);
  }
  EXPECT_FLOAT_EQ(replay->transform().position().y, car->transform().position().y);
  // Look: a quarter of the input at first, 2 degrees a unit, turning about the world's vertical.
  float yaw = replay->transform().eulerAngles().y;
  replay->FreeCamera({0.0f, 0.0f}, {1.0f, 0.0f}, 0.0f);
  // One unit x 2 degrees x a quarter = 0.5. The remainder folds the difference into -180..180, so
  // a yaw that passes 360 still compares correctly.
  EXPECT_NEAR(std::remainder(replay->transform().eulerAngles().y - yaw - 0.5f, 360.0f), 0.0f, 1e-3f);
  // The time scale is shared, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1.0f);
}

// The four actions are held for 64 steps. A toggle on each step would come out even and leave the
// mode as it was; one toggle per press gives on, then off.
TEST_F(ReplayCameraTest, TheFreeCameraComboTogglesOncePerPress) {
  game::InstallControls(*world);
  game::ControlSchemeManager::EnableReplayMap(true);
  engine::Player& p = engine::Input::player(0);
  std::vector<bool> seen;
  for (int press = 0; press < 2; ++press) {
    for (const char* action : {"Rewind", "FastForward", "FreeMoveUp", "FreeMoveDown"}) p.SetScriptedValue(action, 1.0f);
    testsupport::Step(*world, 64);
    seen.push_back(replay->freeCamera);
    for (const char* action : {"Rewind", "FastForward", "FreeMoveUp", "FreeMoveDown"}) p.SetScriptedValue(action, 0.0f);
    testsupport::Step(*world, 64);
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  // Switching the camera leaves the free camera first.
  replay->ToggleFreeCam();
  p.SetScriptedValue("SwitchCamera", 1.0f);
  testsupport::Step(*world, 1);
  p.SetScriptedValue("SwitchCamera", 0.0f);
  EXPECT_FALSE(replay->freeCamera);
  EXPECT_EQ(replay->currentMode, ReplayCamera::ReplayCameraMode::Cinematic);
  // The map is switched through a static call, so it is turned off again here and does not stay on
  // past this test.
  game::ControlSchemeManager::EnableReplayMap(false);
}

TEST_F(ReplayCameraTest, TouchButtonsAnswerOnTheFrameTheyArePressedAndTheOverlayToggles) {
  engine::GameObject* root = game::ReplayOverlayBuilder::Build(*world);
  testsupport::Step(*world, 1);
  auto* touch = root->GetComponent<game::TouchReplayControls>();
  auto* overlay = root->GetComponent<game::ReplayControlsOverlay>();
  ASSERT_TRUE(overlay->ReplayScreen);
  EXPECT_FALSE(overlay->ReplayScreen->activeSelf());
  overlay->Enable();
  EXPECT_TRUE(overlay->ReplayScreen->activeSelf());
  struct Row {
    engine::Button* button;
    bool (*query)();
  } rows[] = {{touch->playPause.get(), &game::TouchReplayControls::getPlayPause},
              {touch->changeCamera.get(), &game::TouchReplayControls::getChangeCamera},
              {touch->back.get(), &game::TouchReplayControls::getBack},
              {touch->hide.get(), &game::TouchReplayControls::getHide}};
  // Each answer lasts one frame: true on the step after the press and false on the next. Hide has
  // to come last, because its press leaves the show region up for the checks that follow.
  for (const Row& r : rows) {
    ASSERT_NE(r.button, nullptr);
    r.button->Press();
    testsupport::Step(*world, 1);
    EXPECT_TRUE(r.query());
    testsupport::Step(*world, 1);
    EXPECT_FALSE(r.query());
  }
  // Hide laid the show region over the screen; pressing it answers hide again and lifts it.
  ASSERT_TRUE(touch->show);
  EXPECT_TRUE(touch->show->activeSelf());
  touch->show->GetComponent<engine::Button>()->Press();
  testsupport::Step(*world, 1);
  EXPECT_TRUE(game::TouchReplayControls::getHide());
  EXPECT_FALSE(touch->show->activeSelf());
  // Rewind and fast-forward: a press starts, the next stops.
  touch->rewind->Press();
  // Three steps, to show that rewind stays on without another press. Pressing fast-forward then
  // ends it, so the two do not run together.
  testsupport::Step(*world, 3);
  EXPECT_TRUE(game::TouchReplayControls::getRewind());
  touch->fastForward->Press();
  testsupport::Step(*world, 1);
  EXPECT_FALSE(game::TouchReplayControls::getRewind());
  EXPECT_EQ(game::TouchReplayControls::getFastForward(), 1.0f);
  overlay->Toggle();
  EXPECT_FALSE(overlay->ReplayScreen->activeSelf());
  // Fast-forward is still on at this point. The queries are static and get called after their
  // object is gone, so they must fall back to 0 and false.
  world->Destroy(root);
  testsupport::Step(*world, 1);
  EXPECT_EQ(game::TouchReplayControls::getFastForward(), 0.0f);
  EXPECT_FALSE(game::TouchReplayControls::getPlayPause());
}

}  // namespace

namespace {

// Uses the plain frame world, without the car and cameras of the fixture above.
class ReplayPickerTest : public testsupport::FrameTest {};

TEST_F(ReplayPickerTest, EscapeClosesTheListAndOnlyListedNamesArePicked) {
  world->MakeCurrent();
  engine::GameObject* holder = world->CreateObject("ReplayManager");
  auto* picker = holder->AddComponent<game::ReplayDebugPicker>();
  // The list is filled by hand so that it can hold a path leading out of the folder: being listed
  // is not enough for Pick to accept a name.
  picker->replayFilenames = {"../outside.replay", "Replay0_DriftTrack1.replay"};
  // The reference turns false once the component is destroyed, which the plain pointer cannot
  // tell.
  engine::Ref<game::ReplayDebugPicker> kept = picker;
  EXPECT_FALSE(picker->Pick(0));  // Not a name in the folder
  EXPECT_FALSE(picker->Pick(5));  // Not in the list
  EXPECT_FALSE(picker->Pick(1));  // Listed, but no such file: the list stays
  testsupport::Step(*world, 1);
  EXPECT_TRUE(kept);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  // The event goes straight to the input system, so the test needs no key press from the
  // platform's queue.
  engine::Input::system().HandleEvent(*world, e);
  // Two steps leave room for the key to be seen and for the destruction to be carried out.
  testsupport::Step(*world, 2);
  EXPECT_FALSE(kept);
}

}  // namespace
