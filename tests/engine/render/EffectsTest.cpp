#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/Fixtures.h"

using namespace engine;

namespace {

// Moves its object along +x at a fixed speed.
class Mover : public Behaviour {
 public:
  float speed = 1.0f;  // m/s
  void Update() override { transform().Translate(Vec3(speed * world().time().deltaTime, 0, 0), Space::World); }
};

}  // namespace

TEST(Trail, RecordsPointsByDistanceAndDropsThemWithAge) {
  World world;
  GameObject* o = world.CreateObject("Car");
  o->AddComponent<Mover>()->speed = 8.0f;   // 0.125 m per frame
  TrailRenderer* trail = o->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.25f;

  testsupport::Step(world, 16);   // 2 m in 0.25 s: a point every other frame
  EXPECT_EQ(trail->positionCount(), 9);
  EXPECT_EQ(trail->GetPosition(0), Vec3(0.0f));
  EXPECT_NEAR(trail->GetPosition(8).x, 2.0f, 1e-5f);

  testsupport::Step(world, 32);   // 0.5 s later: only the last half second is kept
  EXPECT_EQ(trail->positionCount(), 17);
  EXPECT_EQ(trail->GetPosition(0).x, 2.0f);

  // Stopped emitting: no new points, and the old ones age away.
  trail->emitting = false;
  testsupport::Step(world, 40);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->emitting = true;
  testsupport::Step(world, 1);
  EXPECT_EQ(trail->positionCount(), 1);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST(Trail, RibbonsFaceTheCameraAndNarrowTowardsTheTail) {
  World world;
  GameObject* cam = world.CreateObject("Camera");
  cam->AddComponent<Camera>();
  cam->transform().SetPosition({0, 10, 0});
  cam->transform().SetEulerAngles({90, 0, 0});   // Looking straight down
  GameObject* o = world.CreateObject("Line");
  LineRenderer* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}});
  line->startWidth = 1.0f;
  line->endWidth = 0.0f;
  line->startColor = Vec4(1, 0, 0, 1);
  line->endColor = Vec4(0, 0, 1, 1);
  testsupport::Step(world, 1);
  const auto& items = world.GetOrCreateSystem<RenderSystem>().frame().passes.at(0).opaque;
  ASSERT_EQ(items.size(), 1u);
  const Mesh& m = *items[0].mesh;
  ASSERT_EQ(m.vertexCount(), 6);
  EXPECT_EQ(m.triangles().size(), 12u);
  // Seen from above, the strip lies flat in the ground plane, 1 m wide at the start.
  EXPECT_NEAR(m.vertices()[0].y, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(m.vertices()[0], m.vertices()[1]), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(m.vertices()[4], m.vertices()[5]), 0.0f, 1e-5f);
  EXPECT_EQ(m.colors()[0], Vec4(1, 0, 0, 1));
  EXPECT_EQ(m.colors()[5], Vec4(0, 0, 1, 1));
  EXPECT_EQ(line->GetPosition(7), Vec3(0.0f)) << "outside the list";

  // The next frame's shorter strip is rebuilt in the same mesh with nothing left of the longer one.
  const Mesh* before = &m;
  uint64_t version = m.version();
  line->SetPositions({{0, 0, 0}, {2, 0, 0}});
  testsupport::Step(world, 1);
  ASSERT_EQ(items.size(), 1u);
  const Mesh& shorter = *items[0].mesh;
  EXPECT_EQ(&shorter, before);
  EXPECT_GT(shorter.version(), version);
  ASSERT_EQ(shorter.vertexCount(), 4);
  EXPECT_EQ(shorter.triangles(), (std::vector<int>{0, 1, 3, 0, 3, 2}));
  EXPECT_EQ(shorter.normals().size(), 4u);
  EXPECT_EQ(shorter.uv().size(), 4u);
  EXPECT_EQ(shorter.colors()[3], Vec4(0, 0, 1, 1));
  EXPECT_NEAR(shorter.bounds().max.x, 2.0f, 1e-5f);
}

TEST(Particles, EmitAtTheRateUpToTheLimitAndDie) {
  Random::Seed(7);
  World world;
  GameObject* o = world.CreateObject("Smoke");
  ParticleSystem* ps = o->AddComponent<ParticleSystem>();
  ps->main.startLifetime = 0.5f;
  ps->emission.rateOverTime = 16.0f;
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";

  testsupport::Step(world, 16);   // 0.25 s at 16/s
  EXPECT_EQ(ps->particleCount(), 4);
  testsupport::Step(world, 64);   // Steady state: births balance deaths after 0.5 s
  EXPECT_NEAR(ps->particleCount(), 8, 1);

  ps->main.maxParticles = 3;
  ps->Clear();
  ps->Emit(10);
  EXPECT_EQ(ps->particleCount(), 3);

  // Emission off stops births; the living particles age away.
  ps->main.maxParticles = 1000;
  ps->emission.enabled = false;
  EXPECT_FALSE(ps->isEmitting());
  testsupport::Step(world, 40);
  EXPECT_EQ(ps->particleCount(), 0);

  // Emit works while stopped, with explicit values where given.
  ps->Stop();
  EmitParams params;
  params.position = Vec3(1, 2, 3);
  params.velocity = Vec3(0, 0, 4);
  params.startSize = 0.25f;
  params.startLifetime = 2.0f;
  params.startColor = Vec4(1, 0, 0, 1);
  ps->Emit(params, 2);
  ASSERT_EQ(ps->particleCount(), 2);
  const Particle& p = ps->particles()[0];
  EXPECT_EQ(p.position, Vec3(1, 2, 3));
  EXPECT_EQ(p.startSize, 0.25f);
  testsupport::Step(world, 16);
  EXPECT_NEAR(ps->particles()[0].position.z, 4.0f, 1e-4f);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST(Particles, MoveUnderGravityAndFadeOverLife) {
  Random::Seed(1);
  World world;
  GameObject* o = world.CreateObject("Sparks");
  o->transform().SetPosition({0, 5, 0});
  o->transform().SetEulerAngles({-90, 0, 0});   // Forward points up
  ParticleSystem* ps = o->AddComponent<ParticleSystem>();
  ps->Stop();
  ps->shape.shape = ParticleShape::Point;
  ps->main.startSpeed = 2.0f;
  ps->main.startLifetime = 1.0f;
  ps->main.gravityModifier = 1.0f;
  ps->colorOverLifetime.enabled = true;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.endScale = 0.5f;
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_NEAR(ps->particles()[0].velocity.y, 2.0f, 1e-5f);
  ps->Simulate(0.5f);
  const Particle& p = ps->particles()[0];
  EXPECT_NEAR(p.velocity.y, 2.0f - 9.81f * 0.5f, 1e-4f);
  EXPECT_NEAR(ps->CurrentColor(p).w, 0.5f, 1e-5f);
  EXPECT_NEAR(ps->CurrentSize(p), 0.75f, 1e-5f);
  EXPECT_EQ(ps->particleCount(), 1);
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}
