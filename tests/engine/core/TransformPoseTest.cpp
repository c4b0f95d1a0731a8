// World poses read through the hierarchy stay right after every kind of change above or at a
// transform, though each transform keeps its world pose between changes.

#include <gtest/gtest.h>

#include <functional>

#include "support/Fixtures.h"

using engine::GameObject;
using engine::Mat4;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using engine::World;

namespace {

// The world matrix composed from the local poses alone, walking up the parents.
Mat4 Composed(const Transform& t) {
  // Scale applies first, then rotation, then translation, as the rightmost factor acts on a point
  // first.
  Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
               glm::scale(Mat4(1.0f), t.localScale());
  // The parent's matrix goes on the left, so a point passes through the local pose before the
  // parent's. The recursion ends at a root.
  return t.parent() ? Composed(*t.parent()) * local : local;
}

// Compares what the transform reports with the matrix built afresh from local poses. That matrix
// reads no kept world pose, so a stale one shows up as a difference. The text in why names the
// change that came before.
void ExpectPoseMatches(const Transform& t, const std::string& why) {
  Mat4 m = Composed(t);
  Vec3 p = t.position();
  // glm stores matrices by column, so m[3] is the translation.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], m[3][i], 1e-4f) << why << " " << t.gameObject()->name;
  Mat4 cached = t.localToWorldMatrix();
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(cached[c][r], m[c][r], 1e-4f) << why << " " << t.gameObject()->name;
  }
  // The rotation turns the axes the way the matrix does (scale aside).
  Vec3 forward = glm::normalize(Vec3(m * engine::Vec4(0.0f, 0.0f, 1.0f, 0.0f)));
  Vec3 got = t.forward();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], forward[i], 1e-4f) << why << " " << t.gameObject()->name;
  Vec3 scale = t.lossyScale();
  // The expected scale is the product of the local scales up the parents, taken component by
  // component, and not a value drawn from the matrix.
  Vec3 want = t.parent() ? t.parent()->lossyScale() * t.localScale() : t.localScale();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(scale[i], want[i], 1e-5f) << why << " " << t.gameObject()->name;
  Vec3 point(1.0f, 2.0f, 3.0f);
  Vec3 moved = t.TransformPoint(point);
  Vec3 wantMoved = Vec3(m * engine::Vec4(point, 1.0f));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(moved[i], wantMoved[i], 1e-3f) << why << " " << t.gameObject()->name;
}

// Root -> Middle -> Leaf, and a second root to move things under.
struct Chain {
  // These point into objects that the world owns, so a Chain must not be used after its world
  // ends.
  Transform* root;
  Transform* middle;
  Transform* leaf;
  Transform* other;
  // The middle transform is turned, moved and scaled, and so is not a plain offset: the leaf's
  // world pose is right only if all three parts reach it in the right order.
  explicit Chain(World& world) {
    root = &world.CreateObject("Root")->transform();
    middle = &world.CreateObject("Middle", root)->transform();
    leaf = &world.CreateObject("Leaf", middle)->transform();
    other = &world.CreateObject("Other")->transform();
    root->SetLocalPosition({1.0f, 0.0f, 2.0f});
    root->SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    middle->SetLocalPosition({0.0f, 1.0f, 3.0f});
    middle->SetLocalEulerAngles({10.0f, 0.0f, 5.0f});
    middle->SetLocalScale({2.0f, 2.0f, 2.0f});
    leaf->SetLocalPosition({0.5f, 0.0f, -1.0f});
    other->SetLocalPosition({-4.0f, 0.0f, 0.0f});
    other->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
  }
  // Besides checking, this reads the world pose of all four transforms, which makes them keep it.
  // A later change then has something stale to leave behind.
  void ExpectAll(const std::string& why) const {
    for (const Transform* t : {root, middle, leaf, other}) ExpectPoseMatches(*t, why);
  }
};

}  // namespace

TEST(TransformPose, EveryChangeAboveOrAtATransformReachesItsWorldPose) {
  struct Case {
    const char* change;
    std::function<void(Chain&)> apply;
  };
  // The changes cover local setters, world setters, relative moves and new parents. They act at
  // the root, middle and leaf, and one puts the second root beneath the leaf.
  const Case cases[] = {
      {"root moved", [](Chain& c) { c.root->SetLocalPosition({5.0f, 1.0f, -2.0f}); }},
      {"root turned", [](Chain& c) { c.root->SetLocalRotation(engine::Euler(0.0f, 120.0f, 0.0f)); }},
      {"root scaled", [](Chain& c) { c.root->SetLocalScale({3.0f, 3.0f, 3.0f}); }},
      {"middle placed in the world", [](Chain& c) { c.middle->SetPosition({9.0f, 9.0f, 9.0f}); }},
      {"middle turned in the world", [](Chain& c) { c.middle->SetRotation(engine::Euler(0.0f, 0.0f, 45.0f)); }},
      {"root translated", [](Chain& c) { c.root->Translate({0.0f, 0.0f, 10.0f}); }},
      {"root rotated", [](Chain& c) { c.root->Rotate({0.0f, 15.0f, 0.0f}, engine::Space::World); }},
      {"middle rotated about an axis", [](Chain& c) { c.middle->Rotate({1.0f, 0.0f, 0.0f}, 30.0f); }},
      {"middle looks at a point", [](Chain& c) { c.middle->LookAt({0.0f, 0.0f, 50.0f}); }},
      {"leaf placed and turned", [](Chain& c) { c.leaf->SetPositionAndRotation({1.0f, 2.0f, 3.0f}, engine::Euler(5.0f, 6.0f, 7.0f)); }},
      {"middle moved under the other root", [](Chain& c) { c.middle->SetParent(c.other); }},
      {"middle moved under the other root, local pose kept", [](Chain& c) { c.middle->SetParent(c.other, false); }},
      {"middle made a root", [](Chain& c) { c.middle->SetParent(nullptr, false); }},
      {"other root put under the leaf", [](Chain& c) { c.other->SetParent(c.leaf, false); }},
  };
  for (const Case& c : cases) {
    // A new world per case keeps one change from affecting the next.
    World world;
    Chain chain(world);
    chain.ExpectAll("before");   // Every transform keeps its pose now
    c.apply(chain);
    chain.ExpectAll(c.change);
    // And again from what was kept after the change, then after a second change at the root.
    chain.ExpectAll(c.change);
    // This second move tests the links after the change. Where middle became a root, it and the
    // leaf must now stay put; where the other root went under the leaf, the move must reach it
    // through three parents.
    chain.root->SetLocalPosition(chain.root->localPosition() + Vec3(0.0f, 0.0f, 1.0f));
    chain.ExpectAll(std::string(c.change) + ", then the root moved");
  }
}

TEST(TransformPose, MovingAParentMovesWhatItsChildrenReport) {
  World world;
  GameObject* car = world.CreateObject("Car");
  GameObject* wheel = world.CreateObject("Wheel", &car->transform());
  wheel->transform().SetLocalPosition({0.8f, -0.3f, 1.3f});
  struct Step {
    Vec3 carAt;
    float carYaw;
    Vec3 wheelAt;   // m in the world
  };
  // A positive yaw turns +z toward +x.
  const Step steps[] = {
      {{0.0f, 0.5f, 0.0f}, 0.0f, {0.8f, 0.2f, 1.3f}},
      {{10.0f, 0.5f, 0.0f}, 0.0f, {10.8f, 0.2f, 1.3f}},
      {{10.0f, 0.5f, 0.0f}, 90.0f, {11.3f, 0.2f, -0.8f}},
      {{0.0f, 0.0f, 0.0f}, 180.0f, {-0.8f, -0.3f, -1.3f}},
  };
  for (const Step& s : steps) {
    // Only the car is moved here. The wheel's local pose was set once, so whatever it reports anew
    // comes from its parent.
    car->transform().SetPositionAndRotation(s.carAt, engine::Euler(0.0f, s.carYaw, 0.0f));
    Vec3 p = wheel->transform().position();
    // Row three as an example: a yaw of 90 degrees turns the wheel's local z of 1.3 into +x and
    // its local x of 0.8 into -z, so x is 10 + 1.3 = 11.3 and z is 0 - 0.8 = -0.8. The height is
    // 0.5 - 0.3 = 0.2.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], s.wheelAt[i], 1e-4f) << s.carYaw;
    Vec3 f = wheel->transform().forward();
    EXPECT_NEAR(f.x, std::sin(glm::radians(s.carYaw)), 1e-5f);
    EXPECT_NEAR(f.z, std::cos(glm::radians(s.carYaw)), 1e-5f);
    // The wheel's own world position must map back to its local origin, which tests the inverse of
    // the same pose.
    Vec3 back = wheel->transform().InverseTransformPoint(s.wheelAt);
    EXPECT_NEAR(glm::length(back), 0.0f, 1e-4f);
  }

  // A child added to a parent that was moved and turned starts at the right place.
  GameObject* spare = world.CreateObject("Spare", &car->transform());
  // The last row left the car at the origin with a yaw of 180 degrees, so the local z of -2
  // becomes +2 in the world.
  spare->transform().SetLocalPosition({0.0f, 0.0f, -2.0f});
  EXPECT_NEAR(spare->transform().position().z, 2.0f, 1e-4f);
  // SetPosition leaves the rotation alone, so the child still lies 2 m along +z from the car.
  car->transform().SetPosition({3.0f, 0.0f, 3.0f});
  EXPECT_NEAR(spare->transform().position().z, 3.0f + 2.0f, 1e-4f) << "turned round: 2 m behind is 2 m further along +z";
}
