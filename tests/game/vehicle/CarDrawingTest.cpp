// The moving car is drawn between its physics steps: at 60 frames a second over 50 steps a second
// its drawn pose moves on every frame and lies between the poses before and after the last step,
// while the car itself (what physics, scoring and replays read) keeps the step's pose. Its lamps
// are lit from where it is drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/scenes/DriveTestScene.h"
#include "game/play/camera/CameraFollowIsometric.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"

namespace {

// Notes where each physics step starts: the pose the step before left.
class StepStart : public engine::Behaviour {
 public:
  engine::Vec3 position{0.0f};
  void FixedUpdate() override { position = transform().position(); }
};

// Where the render system drew the object `name` this frame.
std::optional<engine::Mat4> DrawnModel(engine::World& world, const std::string& name) {
  const auto& frame = world.GetOrCreateSystem<engine::RenderSystem>().frame();
  for (const auto& pass : frame.passes) {
    for (const auto& item : pass.opaque) {
      if (item.objectName == name) return item.model;
    }
  }
  return std::nullopt;
}

TEST(CarDrawing, TheMovingCarIsDrawnBetweenItsLastTwoStepsOnEveryFrame) {
  engine::World world;
  world.MakeCurrent();
  game::ScriptedDriver pedals;
  pedals.throttle = 1.0f;
  game::VehicleServicesWiring::Driven([&pedals] { return pedals; });
  // The test surface, the placeholder car and a camera following it.
  game::DriveTest::BuildSurface(world, false);
  engine::GameObject* car = game::DriveTest::SpawnCar();
  engine::GameObject* camera = world.CreateObject("Main Camera");
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<game::CameraFollowIsometric>()->findCar = [car] { return car; };
  auto* body = car->GetComponent<engine::Rigidbody>();
  ASSERT_EQ(body->interpolation(), engine::RigidbodyInterpolation::Interpolate);
  auto* start = car->AddComponent<StepStart>();
  engine::GameObject* shell = car->transform().Find("Body") ? car->transform().Find("Body")->gameObject() : nullptr;
  ASSERT_NE(shell, nullptr);
  engine::GameObject* lamp = world.CreateObject("Lamp", &shell->transform());
  lamp->transform().SetLocalPosition({0.0f, 0.2f, 2.0f});
  lamp->AddComponent<engine::Light>()->type = engine::LightType::Spot;

  const float frame = 1.0f / 60.0f;
  // Under way first: three seconds of throttle.
  for (int k = 0; k < 180; ++k) world.Tick(frame);
  ASSERT_GT(glm::length(body->velocity()), 5.0f);

  std::optional<engine::Vec3> lastDrawn;
  int framesWithoutStep = 0;
  for (int k = 0; k < 120; ++k) {
    world.Tick(frame);
    if (world.time().fixedStepsThisFrame == 0) ++framesWithoutStep;
    engine::Vec3 before = start->position, after = car->transform().position();
    engine::Vec3 drawn = body->drawPosition();
    // On the segment from the pose before the last step to the pose after it.
    float span = glm::length(after - before);
    EXPECT_NEAR(glm::length(drawn - before) + glm::length(after - drawn), span, 1e-3f) << "frame " << k;
    // The render system drew the car's shell where the body is drawn, not where it stepped to.
    std::optional<engine::Mat4> model = DrawnModel(world, "Body");
    ASSERT_TRUE(model) << "frame " << k;
    engine::Mat4 expected = body->drawCorrection() * shell->transform().localToWorldMatrix();
    engine::Vec3 drawnShell((*model)[3]), expectedShell(expected[3]);
    EXPECT_LT(glm::length(drawnShell - expectedShell), 1e-3f) << "frame " << k;
    const auto& lights = world.GetOrCreateSystem<engine::RenderSystem>().frame().lights;
    ASSERT_EQ(lights.size(), 1u);
    engine::Vec3 expectedLamp(body->drawCorrection() * engine::Vec4(lamp->transform().position(), 1.0f));
    EXPECT_LT(glm::length(lights[0].position - expectedLamp), 1e-3f) << "frame " << k;
    EXPECT_LT(glm::length(lights[0].direction - glm::mat3(body->drawCorrection()) * lamp->transform().forward()), 1e-3f);
    // Moving at more than 5 m/s, the drawing moves on every frame, stepped or not.
    if (lastDrawn) {
      EXPECT_GT(glm::length(drawnShell - *lastDrawn), 0.01f) << "frame " << k;
    }
    lastDrawn = drawnShell;
    // The car itself keeps the step's pose.
    EXPECT_EQ(car->transform().position(), body->position());
  }
  // One frame in six runs no physics step: those are the frames the drawing used to stand still.
  EXPECT_GE(framesWithoutStep, 15);
  game::VehicleServices::Reset();
}

}  // namespace
