/*
 * Builds a fixed picture from code alone: camera, sun, ground, three boxes, a circling sphere with
 * a trail, and a spark emitter. Apart from the sphere's Orbit, which sets its position from world
 * time, the objects are placed once during the build and not moved again here.
 */
#include "game/scenes/dev/RenderTestScene.h"

#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

namespace {

// Circles a point so the trail behind it has a shape.
class Orbit : public engine::Behaviour {
 public:
  engine::Vec3 centre{0.0f, 0.5f, 6.0f};   // m; behind the boxes, so it never hides them
  float radius = 3.0f;      // m
  float speed = 90.0f;      // Degrees per second
  // The position comes from the total world time instead of being added up per frame, so the frame
  // rate can't make the path drift. At 90 degrees per second a lap takes 4 s: at time 0 the sphere
  // is at (0, 0.5, 3), after 1 s at (3, 0.5, 6).
  void Update() override {
    float angle = static_cast<float>(world().time().time) * speed * engine::Deg2Rad;
    transform().SetPosition(centre + engine::Vec3(radius * std::sin(angle), 0.0f, -radius * std::cos(angle)));
  }
};

// Makes a new material on each call, so changing one object's colour leaves the others alone.
std::shared_ptr<engine::Material> Coloured(const char* name, engine::Vec4 color) {
  return std::make_shared<engine::Material>(name, color);
}

}  // namespace

void BuildRenderTestScene(engine::World& world) {
  using namespace engine;

  GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  Camera* cam = camera->AddComponent<Camera>();
  cam->backgroundColor = Vec4(0.20f, 0.40f, 0.80f, 1.0f);
  cam->fieldOfView = 60.0f;
  camera->transform().SetPosition({0.0f, 8.0f, -12.0f});
  camera->transform().LookAt({0.0f, 1.0f, 0.0f});

  GameObject* sun = world.CreateObject("Directional Light");
  sun->AddComponent<Light>();
  sun->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});

  GameObject* ground = CreatePrimitive(world, PrimitiveType::Plane, "Ground", Coloured("Ground", {0.45f, 0.45f, 0.42f, 1.0f}));
  ground->transform().SetLocalScale({4.0f, 1.0f, 4.0f});

  GameObject* red = CreatePrimitive(world, PrimitiveType::Cube, "Red Box", Coloured("Red", {0.90f, 0.10f, 0.10f, 1.0f}));
  // The height is half the scaled size, which rests the box on the ground at y = 0; the green box
  // does the same with 0.75 for 1.5.
  red->transform().SetPosition({0.0f, 1.0f, 0.0f});
  red->transform().SetLocalScale({2.0f, 2.0f, 2.0f});
  GameObject* green = CreatePrimitive(world, PrimitiveType::Cube, "Green Box", Coloured("Green", {0.10f, 0.80f, 0.20f, 1.0f}));
  green->transform().SetPosition({-4.0f, 0.75f, 3.0f});
  green->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
  green->transform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  GameObject* yellow = CreatePrimitive(world, PrimitiveType::Cube, "Yellow Box", Coloured("Yellow", {0.95f, 0.85f, 0.10f, 1.0f}));
  yellow->transform().SetPosition({4.0f, 0.5f, 2.0f});

  GameObject* runner = CreatePrimitive(world, PrimitiveType::Sphere, "Runner", Coloured("White", {1.0f, 1.0f, 1.0f, 1.0f}));
  runner->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  runner->AddComponent<Orbit>();
  TrailRenderer* trail = runner->AddComponent<TrailRenderer>();
  trail->time = 1.0f;
  trail->startWidth = 0.4f;
  trail->endWidth = 0.05f;
  trail->startColor = Vec4(1.0f, 0.5f, 0.0f, 1.0f);
  trail->endColor = Vec4(1.0f, 0.9f, 0.0f, 0.0f);
  auto trailMaterial = std::make_shared<Material>("Trail");
  // The trail's end colour has alpha 0, so it needs blending to fade out along its length; being
  // unlit keeps its colours independent of the sun.
  trailMaterial->blendMode = BlendMode::Transparent;
  trailMaterial->lit = false;
  trail->SetSharedMaterial(trailMaterial);

  GameObject* emitter = world.CreateObject("Sparks");
  // Same x and z as the yellow box, so the sparks rise from above it. The quarter turn about x
  // brings the emitter's z axis onto the vertical.
  emitter->transform().SetPosition({4.0f, 1.0f, 2.0f});
  emitter->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
  ParticleSystem* sparks = emitter->AddComponent<ParticleSystem>();
  sparks->main.startLifetime = MinMax(0.6f, 1.0f);
  sparks->main.startSpeed = MinMax(2.0f, 4.0f);
  sparks->main.startSize = MinMax(0.15f, 0.3f);
  sparks->main.startColor = Vec4(1.0f, 0.8f, 0.3f, 1.0f);
  sparks->main.gravityModifier = 0.5f;
  sparks->emission.rateOverTime = 60.0f;
  sparks->shape.angle = 20.0f;
  sparks->shape.radius = 0.2f;
  sparks->colorOverLifetime.enabled = true;
}

}  // namespace game
