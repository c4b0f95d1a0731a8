// Skid marks: the ring of mark sections, the quads drawn from it, what is refused, and the
// wheel that lays them.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/vehicle/effects/Skidmarks.h"
#include "support/Fixtures.h"
#include "game/vehicle/CarFixture.h"

namespace {

using engine::Vec3;
using game::Skidmarks;

constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};

class SkidmarksTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeCurrent(); }
  // Makes a ring of the given size on an object of its own. maxMarks has to be set before
  // InitSkidmarks for the ring to get that size.
  Skidmarks* Marks(int32_t maxMarks) {
    engine::GameObject* o = world.CreateObject("Skidmarks");
    o->AddComponent<engine::MeshRenderer>();
    auto* marks = o->AddComponent<Skidmarks>();
    marks->maxMarks = maxMarks;
    marks->InitSkidmarks();
    return marks;
  }
  engine::World world;
};

// Each call returns the index of the new mark, which the next call passes back as its predecessor;
// -1 starts a strip. A first mark has no direction yet, so its edges can be known once the second
// mark shows which way the strip runs.
TEST_F(SkidmarksTest, ThreeMarksGiveTwoQuadsAndTheFirstTakesItsEdgesFromTheSecond) {
  Skidmarks* marks = Marks(16);
  marks->markWidth = 0.4f;
  EXPECT_EQ(marks->AddSkidMark({0.0f, 0.0f, 0.0f}, kUp, 0.5f, -1), 0);
  EXPECT_EQ(marks->AddSkidMark({0.0f, 0.0f, 1.0f}, kUp, 0.75f, 0), 1);
  EXPECT_EQ(marks->AddSkidMark({0.0f, 0.0f, 2.0f}, kUp, 1.0f, 1), 2);
  const auto& s = marks->skidmarks;
  // Across a strip laid along +z on flat ground: 0.2 m each side, lifted by the ground offset.
  float lift = marks->groundOffset;
  EXPECT_EQ(s[1].posl, Vec3(-0.2f, lift, 1.0f));
  EXPECT_EQ(s[1].posr, Vec3(0.2f, lift, 1.0f));
  // The tangent points across the strip, from the right edge to the left one: -x for a strip along
  // +z.
  EXPECT_EQ(s[1].tangent, engine::Vec4(-1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(s[0].posl, s[1].posl);
  EXPECT_EQ(s[0].posr, s[1].posr);
  EXPECT_EQ(s[0].tangent, s[1].tangent);

  engine::Mesh mesh;
  marks->BuildMesh(mesh);
  ASSERT_EQ(mesh.vertexCount(), 8);
  // Each quad has four vertices of its own: the earlier mark's left and right, then the later
  // mark's left and right. The second quad repeats the first one's pattern with 4 added, so mark 1
  // appears in both.
  EXPECT_EQ(mesh.triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5}));
  EXPECT_EQ(mesh.vertices()[4], s[1].posl);
  EXPECT_EQ(mesh.vertices()[7], s[2].posr);
  // Black, as strong as each end's mark.
  EXPECT_EQ(mesh.colors()[4], engine::Vec4(0.0f, 0.0f, 0.0f, 0.75f));
  EXPECT_EQ(mesh.colors()[6], engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(mesh.uv()[3], engine::Vec2(1.0f, 1.0f));
  EXPECT_EQ(mesh.normals()[0], kUp);
}

// Indices go on counting past the ring's size: the fifth mark is number 4 although there is room
// for two. Marks 3 and 4 remain. Mark 3's predecessor, 2, has been overwritten, so it gives no
// quad, while mark 4 still finds 3.
TEST_F(SkidmarksTest, AFullRingKeepsTheNewestSegmentWhosePredecessorIsStillThere) {
  Skidmarks* marks = Marks(2);
  int32_t last = -1;
  for (int k = 0; k < 5; ++k) last = marks->AddSkidMark({0.0f, 0.0f, static_cast<float>(k)}, kUp, 1.0f, last);
  EXPECT_EQ(last, 4);
  engine::Mesh mesh;
  marks->BuildMesh(mesh);
  ASSERT_EQ(mesh.vertexCount(), 4);
  // From mark 3 to mark 4.
  EXPECT_FLOAT_EQ(mesh.vertices()[0].z, 3.0f);
  EXPECT_FLOAT_EQ(mesh.vertices()[2].z, 4.0f);
  // A new strip's first mark after a full ring draws nothing of its own.
  marks->AddSkidMark({5.0f, 0.0f, 0.0f}, kUp, 1.0f, -1);
  marks->BuildMesh(mesh);
  // The ring now holds marks 4 and 5. Mark 5 has no predecessor and mark 4 has just lost its own,
  // so no quad is left.
  EXPECT_EQ(mesh.vertexCount(), 0);
}

// An index of -1 means refused: the count stays 0 and the mesh is not marked for rebuilding. The
// row that is not a number matters because every ordered comparison with it is false, so a plain
// test for zero or less would let it through.
TEST_F(SkidmarksTest, NoIntensityIsRefusedAndMoreThanFullIsStoredAsFull) {
  struct Row {
    float intensity;
    int32_t index;
    float stored;
  } rows[] = {{0.0f, -1, 0.0f}, {-0.5f, -1, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), -1, 0.0f},
              {1.7f, 0, 1.0f}, {0.25f, 0, 0.25f}};
  for (const Row& r : rows) {
    // A new ring for each row, so that an accepted mark gets index 0 whatever came before.
    Skidmarks* marks = Marks(4);
    EXPECT_EQ(marks->AddSkidMark(Vec3(0.0f), kUp, r.intensity, -1), r.index) << r.intensity;
    EXPECT_EQ(marks->numMarks, r.index + 1);
    EXPECT_EQ(marks->updated, r.index == 0);
    if (r.index == 0) {
      EXPECT_EQ(marks->skidmarks[0].intensity, r.stored);
    }
  }
}

TEST_F(SkidmarksTest, ARingOfNoMarksAddsNothingAndWarnsOnce) {
  testsupport::LogCapture log;
  Skidmarks* marks = Marks(0);
  EXPECT_EQ(marks->AddSkidMark(Vec3(0.0f), kUp, 1.0f, -1), -1);
  EXPECT_EQ(marks->AddSkidMark(Vec3(0.0f), kUp, 1.0f, -1), -1);
  int warnings = 0;
  // The comparison adds 1 for a matching line and 0 for any other.
  for (const auto& line : log.lines) warnings += line.find("the ring holds no marks") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  engine::Mesh mesh;
  marks->BuildMesh(mesh);
  EXPECT_EQ(mesh.vertexCount(), 0);
}

// The marks are kept in world coordinates. The holder therefore leaves its parent and goes to the
// origin when it starts; if it stayed a child, driving on would drag the old marks along.
TEST_F(SkidmarksTest, MarksStayWhereTheyWereLaidAndGoWithTheCar) {
  world.BeginBuild();
  engine::GameObject* car = world.CreateObject("Car");
  car->transform().SetPosition({5.0f, 1.0f, 5.0f});
  engine::GameObject* holder = world.CreateObject("Skidmarks", &car->transform());
  holder->AddComponent<engine::MeshRenderer>();
  auto* marks = holder->AddComponent<Skidmarks>();
  world.EndBuild();
  EXPECT_EQ(holder->transform().parent(), nullptr);
  EXPECT_EQ(holder->transform().position(), Vec3(0.0f));
  // The inner call runs first and lays the mark at z 4; its index makes the outer mark, at z 5,
  // continue the same strip.
  marks->AddSkidMark({5.0f, 0.0f, 5.0f}, kUp, 1.0f, marks->AddSkidMark({5.0f, 0.0f, 4.0f}, kUp, 1.0f, -1));
  testsupport::Step(world, 1);
  EXPECT_EQ(marks->mesh()->vertexCount(), 4);
  EXPECT_FALSE(marks->updated);
  car->transform().SetPosition({50.0f, 1.0f, 5.0f});
  testsupport::Step(world, 1);
  // The car has moved 45 m, yet the left edge is still half a width beside x 5.
  EXPECT_FLOAT_EQ(marks->mesh()->vertices()[0].x, 5.0f - 0.5f * marks->markWidth);
  // The holder is no longer a child of the car, so destroying the car does not by itself take it
  // along. The reference turns false once the object is gone, which a raw pointer could not show.
  engine::Ref<engine::GameObject> kept = holder;
  world.Destroy(car);
  testsupport::Step(world, 2);
  EXPECT_FALSE(kept);
}

// lastSkid is the wheel's link to its strip. A slip of 3 is below the threshold and resets it to
// -1, so the next mark, number 2, starts a strip of its own. The last row slips enough but stands
// on ground that takes no marks, which ends the strip too.
TEST_F(SkidmarksTest, ASlippingWheelLaysOneStripAndAGripEndsIt) {
  testcar::Car<> car;
  // The car brings a world of its own, which has to take over from the fixture's before objects
  // are made in it.
  car.world.MakeCurrent();
  engine::GameObject* holder = car.world.CreateObject("Skidmarks");
  auto* marks = holder->AddComponent<Skidmarks>();
  game::Wheel& w = *car.wheels[2];
  w.skidmarks = marks;
  w.width = 0.25f;
  w.hitDown.normal = kUp;
  struct Step {
    float slip;
    bool markable;
    int32_t lastSkid;
  } steps[] = {{10.0f, true, 0}, {10.0f, true, 1}, {3.0f, true, -1}, {19.0f, true, 2}, {10.0f, false, -1}};
  for (const Step& s : steps) {
    w.slipVelo = s.slip;
    w.isSkidMark = s.markable;
    w.hitDown.point += Vec3(0.0f, 0.0f, 0.5f);
    w.CalcSkidmarks();
    EXPECT_EQ(w.lastSkid, s.lastSkid) << s.slip;
  }
  EXPECT_FLOAT_EQ(marks->markWidth, 0.25f);
  // Intensity by the slip above the 4 m/s threshold over 15 m/s.
  EXPECT_FLOAT_EQ(marks->skidmarks[0].intensity, 0.4f);
  EXPECT_FLOAT_EQ(marks->skidmarks[2].intensity, 1.0f);
  EXPECT_EQ(marks->skidmarks[1].lastIndex, 0);
  EXPECT_EQ(marks->skidmarks[2].lastIndex, -1);
}

}  // namespace
