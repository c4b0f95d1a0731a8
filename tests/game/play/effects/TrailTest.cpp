// The general ribbon trail: where it lays points, its colours, widths and triangles, and how a
// stopped trail fades away for good.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/play/effects/Trail.h"
#include "support/Fixtures.h"

namespace {

using engine::Vec3;
using engine::Vec4;
using game::Trail;

class TrailTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeCurrent(); }
  Trail* Make(float alpha = 0.5f) {
    auto material = std::make_shared<engine::Material>("TrailPaint");
    material->SetColor("_TintColor", Vec4(1.0f, 1.0f, 1.0f, alpha));
    engine::GameObject* o = world.CreateObject("Mover");
    trail = o->AddComponent<Trail>();
    trail->material = material;
    // Awake ran at once (outside a build): the copy is made from the scene's material.
    trail->instanceMaterial = material->Clone("TrailPaint (Instance)");
    trail->fadeOutRatio = 1.0f / alpha;
    return trail;
  }
  void Frame() { testsupport::Step(world, 1); }
  engine::Transform& mover() { return trail->transform(); }
  engine::World world;
  Trail* trail = nullptr;
};

TEST_F(TrailTest, PointsAreLaidByDistanceAndByTurn) {
  Make();
  Frame();
  EXPECT_EQ(trail->pointCnt, 2);
  // Each position is compared with the point laid before the head (point 1).
  struct Move {
    float by;   // m ahead
    float yaw;  // Degrees more
    int points;
  } moves[] = {
      {0.05f, 0.0f, 2},  // Within 0.1 m: the head moves along
      {0.5f, 0.0f, 2},   // Between, straight on: the head moves
      {0.3f, 0.0f, 2},
      {0.3f, 0.0f, 3},   // 1.15 m from point 1, beyond 1 m: a new point
      {0.05f, 1.0f, 3},  // Between, turned 1 degree: the head moves
      {0.05f, 4.0f, 4},  // Turned 5 degrees from point 1: a new point
      {0.03f, 0.0f, 4},  // Within 0.1 m of it: the head moves
  };
  float yaw = 0.0f;
  for (const Move& m : moves) {
    yaw += m.yaw;
    mover().SetPositionAndRotation(mover().position() + Vec3(0.0f, 0.0f, m.by), engine::Euler(0.0f, yaw, 0.0f));
    Frame();
    EXPECT_EQ(trail->pointCnt, m.points) << m.by << " " << m.yaw;
    EXPECT_EQ(trail->points[0]->position, mover().position());
  }
}

TEST_F(TrailTest, ColoursAndWidthsAlongTheAgeForNoneToThreeEntries) {
  const Vec4 red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
  struct Row {
    std::vector<Vec4> colors;
    float f;
    Vec4 want;
  } colours[] = {{{}, 0.25f, Vec4(0.75f)},
                 {{red}, 0.5f, Vec4(0.5f, 0, 0, 0.5f)},
                 {{red, green}, 0.25f, Vec4(0.75f, 0.25f, 0, 1)},
                 {{red, green, blue}, 0.75f, Vec4(0, 0.5f, 0.5f, 1)},
                 {{red, green, blue}, 1.0f, blue},
                 {{red, green, blue}, 1.5f, blue}};
  for (const Row& r : colours) {
    Vec4 got = Trail::ColorAt(r.colors, r.f);
    EXPECT_NEAR(glm::distance(got, r.want), 0.0f, 1e-5f) << r.colors.size() << " at " << r.f;
  }
  struct Width {
    std::vector<float> widths;
    float f, want;
  } widths[] = {{{}, 0.5f, 1.0f}, {{0.3f}, 0.9f, 0.3f}, {{1.0f, 0.0f}, 0.25f, 0.75f}, {{1.0f, 0.5f, 0.0f}, 0.75f, 0.25f}};
  for (const Width& w : widths) EXPECT_NEAR(Trail::WidthAt(w.widths, w.f), w.want, 1e-6f) << w.widths.size();
}

TEST_F(TrailTest, RibbonHasTwoVerticesAPointAndTwoTrianglesASegment) {
  Make();
  trail->widths = {2.0f};
  Frame();
  for (int k = 0; k < 2; ++k) {
    mover().SetPosition(mover().position() + Vec3(0.0f, 0.0f, 2.0f));
    Frame();
  }
  ASSERT_EQ(trail->pointCnt, 4);
  const engine::Mesh& mesh = *trail->mesh;
  ASSERT_EQ(mesh.vertexCount(), 8);
  EXPECT_EQ(mesh.triangles(),
            (std::vector<int>{0, 1, 2, 3, 2, 1, 2, 3, 4, 5, 4, 3, 4, 5, 6, 7, 6, 5}));
  // One metre each way along the point's own vertical; u from the newest (0) to the oldest (1).
  EXPECT_EQ(mesh.vertices()[0], mover().position() + Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(mesh.vertices()[1], mover().position() - Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(mesh.uv()[0], engine::Vec2(0.0f, 0.0f));
  EXPECT_EQ(mesh.uv()[1], engine::Vec2(0.0f, 1.0f));
  EXPECT_EQ(mesh.uv()[7].x, 1.0f);
}

TEST_F(TrailTest, AStoppedTrailFadesRemovesItselfAndNeverRestarts) {
  Make(0.5f);
  Frame();
  engine::Ref<engine::GameObject> ribbon = trail->trailObj;
  engine::Ref<Trail> self = trail;
  ASSERT_TRUE(ribbon);
  trail->emit = false;
  Frame();
  trail->emit = true;  // Too late: the latch holds
  float before = trail->instanceMaterial->GetColor("_TintColor").w;
  mover().SetPosition({0.0f, 0.0f, 5.0f});
  Frame();
  EXPECT_FALSE(trail->emit);
  EXPECT_LT(trail->instanceMaterial->GetColor("_TintColor").w, before);
  // Every point expires (after 1 s) before the fade ends; the trail keeps fading, then goes.
  for (int k = 0; k < 64 * 2 && self; ++k) Frame();
  EXPECT_FALSE(self);
  EXPECT_FALSE(ribbon);
}

TEST_F(TrailTest, AnInvisibleMaterialGoesAsSoonAsEmissionStops) {
  auto material = std::make_shared<engine::Material>("Clear");
  material->SetColor("_TintColor", Vec4(1.0f, 1.0f, 1.0f, 0.0f));
  world.BeginBuild();
  engine::GameObject* o = world.CreateObject("Mover");
  auto* t = o->AddComponent<Trail>();
  t->material = material;
  world.EndBuild();
  EXPECT_EQ(t->fadeOutRatio, 0.0f);
  engine::Ref<Trail> self = t;
  testsupport::Step(world, 2);
  EXPECT_TRUE(self);
  t->emit = false;
  testsupport::Step(world, 2);
  EXPECT_FALSE(self);
}

}  // namespace
