// The small scene components: orbit, click-to-fade, billboard, the overworld follower, the
// headlight key, the sleeping body and the orthographic size.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/play/car/CarFixture.h"
#include "game/play/effects/SceneEffects.h"
#include "game/progression/WorldManager.h"

namespace {

using engine::Vec3;

// Steps the small scene components through game time and compares the transforms, materials or
// flags they change with worked-out values. Input goes through Press, which hands an SDL event to
// the engine's input system; the tests then step the world so that the component can react. They
// count 64 steps to the second, so 64 * 6 means six seconds.
class SceneEffectsTest : public testsupport::CarTest {
 protected:
  void Press(SDL_EventType type, SDL_Scancode key = SDL_SCANCODE_Z) {
    // SDL_Event is a union, so it is zeroed and then just the member that fits the type is filled.
    // A type other than SDL_MOUSEBUTTONDOWN is filled in as a key event.
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEBUTTONDOWN) {
      e.button.button = SDL_BUTTON_LEFT;
    } else {
      e.key.keysym.scancode = key;
    }
    engine::Input::system().HandleEvent(*world, e);
  }
};

TEST_F(SceneEffectsTest, OrbitCirclesItsTargetFacingIt) {
  engine::GameObject* target = world->CreateObject("Target");
  target->transform().SetPosition({1.0f, 0.0f, 1.0f});
  engine::GameObject* camera = world->CreateObject("Orbiter");
  // The offset from the target is (0, 5, -10): a distance of sqrt(25 + 100) = sqrt(125) and a
  // bearing of 180 degrees.
  camera->transform().SetPosition({1.0f, 5.0f, -9.0f});
  camera->AddComponent<game::CameraOrbit>()->target = target;
  testsupport::Step(*world, 64);  // One second: 100 degrees
  Vec3 from = camera->transform().position() - target->transform().position();
  EXPECT_NEAR(glm::length(from), std::sqrt(125.0f), 1e-3f);
  EXPECT_NEAR(from.y, 5.0f, 1e-3f);
  float angle = std::atan2(from.x, from.z) * engine::Rad2Deg;  // Started at 180 degrees
  // atan2 reports a bearing of 280 degrees as -80; remainder folds the difference of -360 back to
  // 0.
  EXPECT_NEAR(std::remainder(angle - (180.0f + 100.0f), 360.0f), 0.0f, 0.05f);
  // The dot product of two unit vectors is 1 when they point the same way, here from the camera to
  // the target.
  EXPECT_NEAR(glm::dot(camera->transform().forward(), glm::normalize(-from)), 1.0f, 1e-3f);
}

TEST_F(SceneEffectsTest, AClickArmsTheFadeWhichWaitsThenFadesAndHidesItsObject) {
  auto paint = std::make_shared<engine::Material>("Crate", engine::Vec4(0.8f, 0.4f, 0.2f, 1.0f));
  world->BeginBuild();
  engine::GameObject* crate = engine::CreatePrimitive(*world, engine::PrimitiveType::Cube, "Crate", paint);
  engine::GameObject* lid = engine::CreatePrimitive(*world, engine::PrimitiveType::Cube, "Lid", paint);
  // The lid becomes a child before the fade is added and the build ends, because the fade on the
  // crate also has to reach the lid.
  lid->transform().SetParent(&crate->transform(), false);
  auto* fade = crate->AddComponent<game::FadeObject>();
  world->EndBuild();
  EXPECT_NE(lid->GetComponent<game::FadeObject>(), nullptr);
  // Six seconds without a click: time alone must not arm the fade.
  testsupport::Step(*world, 64 * 6);
  EXPECT_FALSE(fade->armed);
  Press(SDL_MOUSEBUTTONDOWN);
  testsupport::Step(*world, 64 * 4);
  auto* renderer = crate->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(renderer->sharedMaterial()->color, paint->color);  // Still waiting
  // Now 10 s after the click. The wait ended somewhere between 4 and 10 s, and the alpha must be
  // strictly between 1 and 0 to show a fade in progress.
  testsupport::Step(*world, 64 * 6);
  EXPECT_EQ(renderer->sharedMaterial()->name, "Transparent/Diffuse");
  EXPECT_EQ(renderer->sharedMaterial()->blendMode, engine::BlendMode::Transparent);
  float alpha = renderer->sharedMaterial()->color.w;
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, 1.0f);
  EXPECT_EQ(paint->color.w, 1.0f);  // The shared paint is left alone
  testsupport::Step(*world, 64 * 10);
  EXPECT_FALSE(crate->activeSelf());
}

TEST_F(SceneEffectsTest, BillboardTurnsItsFrontToTheCameraAtItsOwnHeight) {
  engine::GameObject* camera = world->CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>();
  camera->transform().SetPosition({10.0f, 30.0f, 0.0f});
  engine::GameObject* sign = world->CreateObject("Sign");
  sign->AddComponent<game::BillboardToCamera>();
  testsupport::Step(*world, 1);
  // From the camera to the sign is (-10, -30, 0); without the height that points along (-1, 0, 0).
  // The forward axis therefore points away from the camera.
  EXPECT_NEAR(glm::distance(sign->transform().forward(), Vec3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(SceneEffectsTest, TheFollowerKeepsItsOffsetToTheCarOnlyInTheOverworld) {
  game::PlayerManager manager;
  engine::GameObject* car = manager.PlayerObject.get();
  // Kinematic, so gravity and contacts cannot move the car between the positions set here.
  car->GetComponent<engine::Rigidbody>()->SetKinematic(true);
  for (bool overworld : {false, true}) {
    game::WorldManager::playerManager = overworld ? &manager : nullptr;
    engine::GameObject* follower = world->CreateObject("Follower");
    follower->transform().SetPosition(car->transform().Find("CameraTarget")->position() + Vec3(0.0f, 10.0f, -5.0f));
    follower->AddComponent<game::Followz>();
    // The follower gets one step before the car moves, so that it starts from the offset it has to
    // keep.
    testsupport::Step(*world, 1);
    Vec3 start = follower->transform().position();
    car->transform().SetPosition(car->transform().position() + Vec3(20.0f, 0.0f, 0.0f));
    testsupport::Step(*world, 64 * 3);
    Vec3 want = car->transform().Find("CameraTarget")->position() + Vec3(0.0f, 10.0f, -5.0f);
    if (overworld) {
      EXPECT_NEAR(glm::distance(follower->transform().position(), want), 0.0f, 0.01f);
    } else {
      // Compared exactly: without the manager the follower must not move at all.
      EXPECT_EQ(follower->transform().position(), start);
    }
  }
  // The static pointer refers to the local manager, so it has to be cleared before that goes out
  // of scope.
  game::WorldManager::playerManager = nullptr;
}

TEST_F(SceneEffectsTest, ZTogglesTheHeadlightsSleepAndTheOrthographicSize) {
  engine::GameObject* lights = world->CreateObject("Headlights");
  lights->SetActive(false);
  world->CreateObject("Key")->AddComponent<game::TurnHeadlightsOn>()->headlights = lights;
  for (bool on : {true, false}) {
    Press(SDL_KEYDOWN);
    testsupport::Step(*world, 1);
    // The key is released before the next round, so that the next key down is a new press.
    Press(SDL_KEYUP);
    testsupport::Step(*world, 1);
    EXPECT_EQ(lights->activeSelf(), on);
  }
  // Two presses over four steps give exactly two toggles, so the release does not toggle.
  EXPECT_EQ(CountLogged("TOGGLING HEADLIGHTS"), 2);

  engine::GameObject* box = world->CreateObject("Box");
  box->AddComponent<engine::BoxCollider>();
  auto* body = box->AddComponent<engine::Rigidbody>();
  box->AddComponent<game::BodySleepAtStart>();
  engine::GameObject* camera = world->CreateObject("Camera");
  auto* cam = camera->AddComponent<engine::Camera>();
  camera->AddComponent<game::MobileCameraRotate>();
  // A single step has to be enough for both the sleep and the camera size.
  testsupport::Step(*world, 1);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_FLOAT_EQ(cam->orthographicSize, 38.0f);
}

}  // namespace
