/*
 * Checks the engine's rigid-body physics from the outside: how bodies come to rest, spin, carry
 * mass, report contacts, answer rays, obey joints and are drawn between steps. Every test builds a
 * World of its own, directly or through a scene function, fills it with objects and colliders,
 * advances it in frames with Step, and then reads transforms, bodies or recorded callbacks. Two
 * small behaviours link a test to the running simulation: one writes down the contact callbacks
 * its object receives, the other runs a lambda in the fixed update to push or move a body. Both
 * must be attached before the Step call whose effect they are to see or cause. Tables of cases run
 * the same scene under several setups, and a label in the failure message tells them apart.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "support/Fixtures.h"

using namespace engine;
using testsupport::Step;

namespace {

// With fixed steps of 0.02 s, these 64 frames hold about 50 physics steps, so counts of frames and
// counts of FixedUpdate calls differ. 1/64 is exact in binary, so adding up frame times brings in
// no rounding.
constexpr int kOneSecond = 64;   // Frames of 1/64 s

// Records every physics callback its object receives as "Callback:otherObject" lines.
class ContactLog : public Behaviour {
 public:
  std::vector<std::string> lines;
  // The first-contact records are stored by value, so a test can study speeds and contact points
  // after Step has returned.
  std::vector<Collision> enters;
  int Count(const std::string& line) const {
    int n = 0;
    // The comparison yields 0 or 1, which is added up. It matches whole lines, so
    // "TriggerEnter:Ball" does not count a line for an object called "Ball2".
    for (const auto& l : lines) n += l == line;
    return n;
  }
  void OnTriggerEnter(Collider& other) override { lines.push_back("TriggerEnter:" + other.gameObject()->name); }
  void OnTriggerStay(Collider& other) override { lines.push_back("TriggerStay:" + other.gameObject()->name); }
  void OnTriggerExit(Collider& other) override { lines.push_back("TriggerExit:" + other.gameObject()->name); }
  void OnCollisionEnter(const Collision& c) override {
    lines.push_back("CollisionEnter:" + c.gameObject->name);
    enters.push_back(c);
  }
  void OnCollisionStay(const Collision& c) override { lines.push_back("CollisionStay:" + c.gameObject->name); }
  void OnCollisionExit(const Collision& c) override { lines.push_back("CollisionExit:" + c.gameObject->name); }
};

// Runs a function in every FixedUpdate of its object.
class EachStep : public Behaviour {
 public:
  std::function<void()> fn;
  void FixedUpdate() override {
    // The function is assigned after AddComponent, so it may still be empty, and calling an empty
    // std::function throws.
    if (fn) fn();
  }
};

// Makes a box whose size lies in the collider, leaving the transform's scale alone, so local
// offsets on the object stay in metres. Without `body` it has no Rigidbody and serves as fixed
// scenery.
GameObject* Box(World& w, const char* name, const Vec3& pos, const Vec3& size, bool body = false) {
  GameObject* o = w.CreateObject(name);
  o->transform().SetPosition(pos);
  o->AddComponent<BoxCollider>()->SetSize(size);
  if (body) o->AddComponent<Rigidbody>();
  return o;
}

// Unlike the box helper, this one adds a Rigidbody every time, so the ball falls unless gravity is
// off or time stands still.
GameObject* Ball(World& w, const char* name, const Vec3& pos, float radius) {
  GameObject* o = w.CreateObject(name);
  o->transform().SetPosition(pos);
  o->AddComponent<SphereCollider>()->SetRadius(radius);
  o->AddComponent<Rigidbody>();
  return o;
}

// A flat square of two triangles, `half` m to each side, facing up at height y.
std::shared_ptr<CollisionMesh> Floor(float half, float y) {
  auto mesh = std::make_shared<CollisionMesh>();
  mesh->vertices = {{-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}};
  // The winding decides which way the floor faces. For 0, 2, 1 the product (v2 - v0) x (v1 - v0)
  // is (0, 4 * half^2, 0), which points up, and 0, 3, 2 gives the same. The triangles share the
  // diagonal through the origin, right below objects placed at x = z = 0.
  mesh->triangles = {0, 2, 1, 0, 3, 2};
  return mesh;
}

}  // namespace

TEST(Physics, BodiesComeToRestOnTheGround) {
  struct Case {
    const char* what;
    bool meshGround;
    bool sphere;
    // Ground top plus the body's half height of 0.5: 0.5 + 0.5 = 1.0 on the box, 0 + 0.5 = 0.5 on
    // the mesh.
    float restY;   // Height of the body's origin at rest
  };
  // Ground top at y = 0.5 (box) or y = 0 (mesh).
  const Case cases[] = {
      {"box on box", false, false, 1.0f},
      {"ball on box", false, true, 1.0f},
      {"box on mesh", true, false, 0.5f},
      {"ball on mesh", true, true, 0.5f},
  };
  for (const Case& c : cases) {
    World world;
    if (c.meshGround) {
      world.CreateObject("Ground")->AddComponent<MeshCollider>()->SetSharedMesh(Floor(20.0f, 0.0f));
    } else {
      Box(world, "Ground", {0, 0, 0}, {20, 1, 20});
    }
    GameObject* body = c.sphere ? Ball(world, "Body", {0, 3, 0}, 0.5f) : Box(world, "Body", {0, 3, 0}, {1, 1, 1}, true);
    // The drop is 2 m or 2.5 m and takes about 0.7 s, so more than two seconds remain for the body
    // to settle before its height and speed are read.
    Step(world, 3 * kOneSecond);
    Rigidbody* rb = body->GetComponent<Rigidbody>();
    EXPECT_NEAR(body->transform().position().y, c.restY, 0.02f) << c.what;
    EXPECT_LT(Magnitude(rb->velocity()), 0.05f) << c.what;
  }
}

// A body under another body is written back after its parent, whichever of them joined first:
// both fall alike, so the child stays beside the parent instead of taking the parent's fall twice.
TEST(Physics, ABodyUnderAnotherBodyKeepsItsPlaceWhicheverJoinedFirst) {
  // The order of joining is the variable here: the simulation may hold the bodies in that order,
  // while the hierarchy needs the parent's pose written first.
  for (bool childFirst : {false, true}) {
    World world;
    GameObject* parent = world.CreateObject("Parent");
    parent->transform().SetPosition({0, 10, 0});
    GameObject* child = world.CreateObject("Child", &parent->transform());
    child->transform().SetLocalPosition({5, 0, 0});
    auto addBody = [](GameObject* o) {
      o->AddComponent<SphereCollider>()->SetRadius(0.5f);
      o->AddComponent<Rigidbody>();
    };
    addBody(childFirst ? child : parent);
    addBody(childFirst ? parent : child);
    Step(world, kOneSecond / 2);
    // Two separate bodies must exist. If the child had been merged into its parent's body, it
    // would keep its place trivially and the checks below would prove nothing.
    ASSERT_EQ(world.FindSystem<PhysicsWorld>()->bodyCount(), 2u);
    Vec3 p = parent->transform().position();
    Vec3 c = child->transform().position();
    // Half a second of fall is about 1.2 m, so the parent is near 8.8. A child that took the fall
    // twice would hang about 1.2 m lower still, far outside the tolerance of the next check.
    EXPECT_LT(p.y, 9.0f) << childFirst;  // It fell
    EXPECT_NEAR(c.y, p.y, 1e-3f) << childFirst;
    EXPECT_NEAR(c.x - p.x, 5.0f, 1e-3f) << childFirst;
  }
}

TEST(Physics, ForceAtAnOffsetPointSpinsTheBodyTheRightWay) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  GameObject* o = Box(world, "Body", {0, 0, 0}, {1, 1, 1}, true);
  Rigidbody* rb = o->GetComponent<Rigidbody>();
  // Without drag, the spin gained during the push lasts until it is measured.
  rb->SetAngularDrag(0.0f);
  auto* push = o->AddComponent<EachStep>();
  int steps = 0;
  // A forward push on the right side turns the nose left: a negative yaw (+z toward -x).
  push->fn = [&] {
    // The push acts in the first five steps and the body then coasts. The arm is (0.5, 0, 0) and
    // the force (0, 0, 10), so the torque r x F is (0, -5, 0), purely about y. The centre of mass
    // is read afresh each time because the body moves off while being pushed.
    if (steps++ < 5) rb->AddForceAtPosition({0, 0, 10}, rb->worldCenterOfMass() + Vec3(0.5f, 0, 0));
  };
  Step(world, 16);
  EXPECT_LT(rb->angularVelocity().y, -0.1f);
  EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity().z, 0.0f, 1e-4f);
  EXPECT_GT(rb->velocity().z, 0.1f);
  EXPECT_LT(o->transform().forward().x, -0.01f);

  // The velocity of a point on the body is v + w x r.
  Vec3 p = rb->worldCenterOfMass() + Vec3(0.3f, 0.2f, -0.4f);
  Vec3 expected = rb->velocity() + glm::cross(rb->angularVelocity(), p - rb->worldCenterOfMass());
  Vec3 got = rb->GetPointVelocity(p);
  EXPECT_NEAR(got.x, expected.x, 1e-5f);
  EXPECT_NEAR(got.y, expected.y, 1e-5f);
  EXPECT_NEAR(got.z, expected.z, 1e-5f);
}

TEST(Physics, RelativeTorqueTurnsAboutTheObjectsOwnAxes) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  GameObject* o = Box(world, "Body", {0, 0, 0}, {1, 1, 1}, true);
  o->transform().SetRotation(Euler(0, 90, 0));   // Facing +x; its right is -z
  Rigidbody* rb = o->GetComponent<Rigidbody>();
  auto* push = o->AddComponent<EachStep>();
  // With the object's right along -z, the local torque (1, 0, 0) becomes (0, 0, -1) in the world.
  // Were it applied in world axes, the spin would show up in w.x instead of w.z.
  push->fn = [&] { rb->AddRelativeTorque({1, 0, 0}); };
  Step(world, 8);
  Vec3 w = rb->angularVelocity();
  EXPECT_LT(w.z, -0.01f);
  EXPECT_NEAR(w.x, 0.0f, 1e-4f);
  EXPECT_NEAR(w.y, 0.0f, 1e-4f);
}

TEST(Physics, MovingTheCentreOfMassEveryStepKeepsThePose) {
  World world;
  Physics::SetGravity(Vec3(0.0f));
  GameObject* o = Box(world, "Car", {1, 2, 3}, {2, 1, 4}, true);
  // The turn makes local and world axes differ, so a centre of mass shifted along the wrong axes
  // would show up as drift.
  o->transform().SetRotation(Euler(0, 30, 0));
  Rigidbody* rb = o->GetComponent<Rigidbody>();
  rb->SetMass(1200.0f);
  Vec3 p0 = o->transform().position();
  Quat q0 = o->transform().rotation();
  Vec3 inertia0 = rb->inertiaTensor();
  auto* mover = o->AddComponent<EachStep>();
  int step = 0;
  mover->fn = [&] {
    ++step;
    // The centre wanders by up to 0.1 in x and 0.2 in z, while y cycles through -0.3, -0.25 and
    // -0.2. With no gravity and no force, any change of pose or speed must come from this call.
    rb->SetCenterOfMass({0.1f * std::sin(step * 0.7f), -0.3f + 0.05f * (step % 3), 0.2f * std::cos(step * 0.3f)});
  };
  Step(world, kOneSecond);
  // Proves that the lambda really ran, about 50 times, since an untouched body would pass the
  // remaining checks as well.
  EXPECT_GT(step, 40);
  Vec3 p = o->transform().position();
  Quat q = o->transform().rotation();
  EXPECT_NEAR(glm::length(p - p0), 0.0f, 1e-4f);
  // q and -q stand for the same rotation, so the sign of the dot product is dropped.
  EXPECT_NEAR(std::fabs(glm::dot(q, q0)), 1.0f, 1e-6f);
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - o->transform().TransformPoint(rb->centerOfMass())), 0.0f, 1e-4f);
  // The tensor stays as it was.
  EXPECT_NEAR(glm::length(rb->inertiaTensor() - inertia0), 0.0f, 1e-3f);
  // A body at rest stays at rest.
  EXPECT_LT(Magnitude(rb->velocity()), 1e-5f);
}

TEST(Physics, ComputedMassPropertiesFollowTheColliders) {
  World world;
  GameObject* o = world.CreateObject("Body");
  o->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetMass(12.0f);
  // A solid box: I = m (b^2 + c^2) / 12 about each axis.
  Vec3 i = rb->inertiaTensor();
  // For the 2 x 1 x 4 box of mass 12 the three values are 17, 20 and 5. Three different numbers
  // reveal swapped axes.
  EXPECT_NEAR(i.x, 12.0f * (1 + 16) / 12.0f, 0.05f);
  EXPECT_NEAR(i.y, 12.0f * (4 + 16) / 12.0f, 0.05f);
  EXPECT_NEAR(i.z, 12.0f * (4 + 1) / 12.0f, 0.05f);
  // A second, equal box 2 m up moves the centre of mass halfway.
  GameObject* top = world.CreateObject("Top", &o->transform());
  top->transform().SetLocalPosition({0, 2, 0});
  // This object has no Rigidbody of its own, so its collider counts toward the parent's body.
  // Equal boxes at y = 0 and y = 2 put the centre at 1.
  top->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  Step(world, 1);
  EXPECT_NEAR(rb->centerOfMass().y, 1.0f, 1e-4f);
  rb->SetInertiaTensor({5, 6, 7});
  // A computed tensor would double along with the mass, from 12 to 24. One set by hand must stay
  // exactly as given.
  rb->SetMass(24.0f);
  EXPECT_EQ(rb->inertiaTensor(), Vec3(5, 6, 7));
}

TEST(Physics, TriggersReportEnterStayAndExitOnceEach) {
  struct Case {
    const char* what;
    bool moverIsTrigger;    // Else the fixed collider is the trigger
    bool moverKinematic;    // Else dynamic, sliding without gravity
  };
  const Case cases[] = {
      {"kinematic body through a static trigger", false, true},
      {"kinematic trigger over a static collider", true, true},
      {"dynamic body through a static trigger", false, false},
  };
  for (const Case& c : cases) {
    World world;
    Physics::SetGravity(Vec3(0.0f));
    GameObject* fixed = Box(world, "Fixed", {0, 0, 0}, {2, 2, 2});
    // Exactly one collider of the pair is a trigger in every case, and the callbacks must reach
    // both objects whichever side it is on.
    fixed->GetComponent<BoxCollider>()->SetTrigger(!c.moverIsTrigger);
    auto* fixedLog = fixed->AddComponent<ContactLog>();
    GameObject* mover = Box(world, "Mover", {-5, 0, 0}, {1, 1, 1}, true);
    mover->GetComponent<BoxCollider>()->SetTrigger(c.moverIsTrigger);
    auto* moverLog = mover->AddComponent<ContactLog>();
    Rigidbody* rb = mover->GetComponent<Rigidbody>();
    rb->SetKinematic(c.moverKinematic);
    if (c.moverKinematic) {
      auto* drive = mover->AddComponent<EachStep>();
      // 0.1 m per step of 0.02 s is 5 m/s, the same speed as the dynamic case, so one set of
      // expectations fits both.
      drive->fn = [rb] { rb->MovePosition(rb->position() + Vec3(0.1f, 0, 0)); };
    } else {
      rb->SetVelocity({5, 0, 0});
    }
    // In two seconds the mover covers about 10 m, from x = -5 to about 5. The boxes overlap while
    // its x lies between -1.5 and 1.5, about 30 steps, which leaves plenty of room for stays and a
    // clear exit.
    Step(world, 2 * kOneSecond);
    EXPECT_GT(mover->transform().position().x, 4.0f) << c.what;
    EXPECT_EQ(fixedLog->Count("TriggerEnter:Mover"), 1) << c.what;
    EXPECT_EQ(fixedLog->Count("TriggerExit:Mover"), 1) << c.what;
    EXPECT_GT(fixedLog->Count("TriggerStay:Mover"), 3) << c.what;
    EXPECT_EQ(moverLog->Count("TriggerEnter:Fixed"), 1) << c.what;
    EXPECT_EQ(moverLog->Count("TriggerExit:Fixed"), 1) << c.what;
    EXPECT_EQ(fixedLog->Count("CollisionEnter:Mover"), 0) << c.what;
    // Enter comes before every stay, exit after.
    ASSERT_FALSE(fixedLog->lines.empty());
    EXPECT_EQ(fixedLog->lines.front(), "TriggerEnter:Mover") << c.what;
    EXPECT_EQ(fixedLog->lines.back(), "TriggerExit:Mover") << c.what;
  }
}

TEST(Physics, CollisionReportsTheSpeedFromBeforeTheSolver) {
  World world;
  Box(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundLog = world.Find("Ground")->AddComponent<ContactLog>();
  // The ball's bottom 5 m above the ground: it lands at sqrt(2 g h) = 9.9 m/s.
  GameObject* ball = Ball(world, "Ball", {0, 5.5f, 0}, 0.5f);
  auto* ballLog = ball->AddComponent<ContactLog>();
  Step(world, 2 * kOneSecond);
  ASSERT_EQ(ballLog->enters.size(), 1u);
  const Collision& hit = ballLog->enters[0];
  // Velocity grows by about 0.2 m/s per step (9.81 * 0.02), and the landing may fall anywhere
  // within a step, hence a tolerance slightly above that. A speed read after the solver had
  // stopped the ball would be near zero.
  EXPECT_NEAR(Magnitude(hit.relativeVelocity), 9.9f, 0.25f);
  EXPECT_GT(hit.relativeVelocity.y, 9.0f);   // The ground, seen from the falling ball, comes up
  EXPECT_EQ(hit.collider, world.Find("Ground")->GetComponent<Collider>());
  // The ground has a collider but no Rigidbody, so there is no body to name.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GT(hit.contactCount(), 0);
  for (const ContactPoint& p : hit.contacts) {
    EXPECT_EQ(p.thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(p.otherCollider, world.Find("Ground")->GetComponent<Collider>());
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
  }
  // The ground's side of the same contact.
  ASSERT_EQ(groundLog->enters.size(), 1u);
  // Speed and normal are each told from the receiver's point of view, so both change sign here,
  // and the other body is now the ball's.
  EXPECT_LT(groundLog->enters[0].relativeVelocity.y, -9.0f);
  EXPECT_EQ(groundLog->enters[0].rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(groundLog->enters[0].contacts.at(0).normal.y, -1.0f, 1e-3f);
  // The ball lands after about one second and then lies still for the other one, so stays pile up
  // and no exit may come.
  EXPECT_GT(ballLog->Count("CollisionStay:Ground"), 10);
  EXPECT_EQ(ballLog->Count("CollisionExit:Ground"), 0);
}

TEST(Physics, ChildCollidersReportToTheirObjectAndTheBodysObject) {
  World world;
  Box(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* car = world.CreateObject("Car");
  car->transform().SetPosition({0, 2, 0});
  // The body is added while the car has no collider at all; the ones created below on child
  // objects must still attach to it.
  car->AddComponent<Rigidbody>();
  auto* carLog = car->AddComponent<ContactLog>();
  GameObject* body = world.CreateObject("Body", &car->transform());
  body->transform().SetLocalPosition({0, 0.5f, 0});
  body->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  GameObject* bumper = world.CreateObject("Bumper", &car->transform());
  bumper->transform().SetLocalPosition({0, -0.25f, 0});
  bumper->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
  auto* bumperLog = bumper->AddComponent<ContactLog>();
  Step(world, 2 * kOneSecond);
  // The bumper hangs lowest: it lands, the body box stays clear of the ground.
  EXPECT_NEAR(car->transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(bumperLog->Count("CollisionEnter:Ground"), 1);
  ASSERT_EQ(carLog->enters.size(), 1u);
  // The event arrives at the car, but the contact point still names the child collider that
  // touched.
  EXPECT_EQ(carLog->enters[0].contacts.at(0).thisCollider, bumper->GetComponent<Collider>());
  EXPECT_EQ(bumper->GetComponent<Collider>()->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

TEST(Physics, LeavingEndsContactsWithExitEvents) {
  struct Case {
    const char* what;
    std::function<void(World&, GameObject*)> leave;
  };
  const Case cases[] = {
      {"deactivated", [](World&, GameObject* o) { o->SetActive(false); }},
      {"destroyed", [](World& w, GameObject* o) { w.Destroy(o); }},
      {"collider disabled", [](World&, GameObject* o) { o->GetComponent<Collider>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    World world;
    GameObject* zone = Box(world, "Zone", {10, 0, 0}, {4, 4, 4});
    zone->GetComponent<Collider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Box(world, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* groundLog = world.Find("Ground")->AddComponent<ContactLog>();
    GameObject* ball = Ball(world, "Ball", {10, 0.5f, 0}, 0.5f);
    Step(world, kOneSecond);
    // The exits below mean something only if both contacts began, so a missing enter ends the test
    // here.
    ASSERT_EQ(groundLog->Count("CollisionEnter:Ball"), 1) << c.what;
    ASSERT_EQ(zoneLog->Count("TriggerEnter:Ball"), 1) << c.what;
    c.leave(world, ball);
    Step(world, kOneSecond);
    // The log reads the other object's name inside the callback, so even for a destroyed ball the
    // exit must arrive with a collider and an object that can still be read.
    EXPECT_EQ(groundLog->Count("CollisionExit:Ball"), 1) << c.what;
    EXPECT_EQ(zoneLog->Count("TriggerExit:Ball"), 1) << c.what;
    EXPECT_EQ(zoneLog->lines.back(), "TriggerExit:Ball") << c.what;
  }
}

TEST(Physics, RaysHonourTheMaskAndNameTheMaterial) {
  World world;
  // The name has to exist before FromName and Mask look the layer up by it further down.
  Layers::SetName(4, "Water");
  auto asphalt = PhysicsMaterial::Make("Asphalt", 1.0f);
  auto water = PhysicsMaterial::Make("WaterSurface", 0.1f);
  GameObject* road = world.CreateObject("Road");
  road->AddComponent<MeshCollider>()->SetSharedMesh(Floor(50.0f, 0.0f));
  road->GetComponent<Collider>()->SetSharedMaterial(asphalt);
  GameObject* pond = Box(world, "Pond", {0, 1, 0}, {4, 0.2f, 4});
  // The layer changes after the collider was added, and the masks below must go by the new value.
  pond->layer = Layers::FromName("Water");
  pond->GetComponent<Collider>()->SetSharedMaterial(water);
  // The zone spans y = 2.5 to 3.5, in the path of the rays. If triggers counted, it would be hit
  // first, at a distance of 1.5, even in the case whose range is too short for the pond.
  GameObject* zone = Box(world, "Zone", {0, 3, 0}, {4, 1, 4});
  zone->GetComponent<Collider>()->SetTrigger(true);

  struct Case {
    const char* what;
    uint32_t mask;
    float maxDistance;
    const char* hitObject;   // nullptr: no hit
    float distance;
    const char* material;
  };
  // The rays start at y = 5. The pond's top is at 1 + 0.1 = 1.1, which gives 3.9, and the road at
  // 0 gives 5.0.
  const Case cases[] = {
      {"every layer", Layers::kAll, 100.0f, "Pond", 3.9f, "WaterSurface"},
      {"water masked out", ~Layers::Bit(4), 100.0f, "Road", 5.0f, "Asphalt"},
      {"only water", Layers::Mask({"Water"}), 100.0f, "Pond", 3.9f, "WaterSurface"},
      {"too short", Layers::kAll, 3.0f, nullptr, 0.0f, ""},
      {"nothing", 0u, 100.0f, nullptr, 0.0f, ""},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose: distances must come out in metres, 3.9 to the pond
    // and not 1.95 lengths of the vector.
    bool got = Physics::Raycast({0, 5, 0}, {0, -2, 0}, hit, c.maxDistance, c.mask);
    ASSERT_EQ(got, c.hitObject != nullptr) << c.what;
    // After a miss there is no collider to follow, so the hit's fields are left unread.
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject()->name, c.hitObject) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit.point.y, 5.0f - c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << c.what;
    EXPECT_EQ(hit.materialName(), c.material) << c.what;
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 100.0f, ~Layers::Bit(4)));
  EXPECT_EQ(hit.material(), asphalt.get());   // The shared material itself

  std::vector<RaycastHit> all = Physics::RaycastAll({0, 5, 0}, {0, -1, 0}, 100.0f);
  // The ray meets the road exactly on the diagonal shared by its two triangles, yet the road must
  // be listed once.
  ASSERT_EQ(all.size(), 2u);   // Pond, then road; the trigger zone is passed through
  EXPECT_EQ(all[0].collider->gameObject()->name, "Pond");
  EXPECT_EQ(all[1].collider->gameObject()->name, "Road");
  // A direction of zero length cannot be normalised, and the expected answer is a plain miss.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 0, 0}, 100.0f));
  Layers::SetName(4, "");
}

TEST(Physics, CollisionMatrixAndJoints) {
  World world;
  Box(world, "Ground", {0, -0.5f, 0}, {20, 1, 20});
  // A box on a layer that ignores the ground's falls through it.
  GameObject* ghost = Box(world, "Ghost", {3, 1, 0}, {1, 1, 1}, true);
  ghost->layer = 9;
  Physics::IgnoreLayerCollision(0, 9);
  // Asked with the layers swapped, because the setting belongs to the pair and not to an order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
  // A tank held to a car by a fixed joint: it keeps its place, even overlapping the car.
  GameObject* car = Box(world, "Car", {-3, 1, 0}, {2, 1, 4}, true);
  car->GetComponent<Rigidbody>()->SetMass(1200.0f);
  // The tank lies wholly inside the car's box, which spans y = 0.5 to 1.5 and z = -2 to 2. If the
  // joined bodies still collided with each other, the solver would drive them apart.
  GameObject* tank = Box(world, "Tank", {-3, 1.2f, 1}, {0.5f, 0.5f, 0.5f}, true);
  tank->GetComponent<Rigidbody>()->SetMass(20.0f);
  tank->AddComponent<FixedJoint>()->SetConnectedBody(car->GetComponent<Rigidbody>());
  auto* push = car->AddComponent<EachStep>();
  push->fn = [&] { car->GetComponent<Rigidbody>()->AddForce({0, 0, 15000}); };
  Step(world, kOneSecond);
  // A ghost held up by the ground would stop at 0.5, while a free fall of one second brings it to
  // about -3.9.
  EXPECT_LT(ghost->transform().position().y, -1.0f);
  // Measured in the car's own frame, so the car may travel and tilt without disturbing the
  // expected offset of (0, 0.2, 1).
  Vec3 offset = car->transform().InverseTransformPoint(tank->transform().position());
  EXPECT_NEAR(offset.x, 0.0f, 0.02f);
  EXPECT_NEAR(offset.y, 0.2f, 0.02f);
  EXPECT_NEAR(offset.z, 1.0f, 0.02f);
  EXPECT_GT(car->transform().position().z, 0.5f);
}

TEST(Physics, NothingMovesAtTimeScaleZero) {
  World world;
  world.time().timeScale = 0.0f;
  GameObject* ball = Ball(world, "Ball", {0, 5, 0}, 0.5f);
  Step(world, kOneSecond);
  // Compared exactly, since even a single step of gravity would change the height.
  EXPECT_EQ(ball->transform().position(), Vec3(0, 5, 0));
}

TEST(Physics, BadMeshTrianglesAreDroppedWithAWarning) {
  World world;
  testsupport::LogCapture log;
  auto mesh = std::make_shared<CollisionMesh>(*Floor(10.0f, 0.0f));
  // Adds a triangle with index 99 where there are four vertices, one with a negative index, and
  // two left-over indices that form no whole triangle. The two good triangles come first and must
  // survive, which the ball's resting height shows.
  mesh->triangles.insert(mesh->triangles.end(), {0, 1, 99, -1, 2, 3, 1, 2});
  world.CreateObject("Road")->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
  GameObject* ball = Ball(world, "Ball", {0, 2, 0}, 0.5f);
  Step(world, 2 * kOneSecond);
  EXPECT_TRUE(log.Contains("triangle(s) with a vertex out of range dropped"));
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
}

namespace {
// A small scene with stacking, a joint, a kinematic mover and spin; returns every pose.
std::vector<float> RunScene() {
  World world;
  Box(world, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  for (int i = 0; i < 4; ++i) {
    // The boxes start 0.01 apart, each shifted by 0.05 and turned 7 degrees further than the one
    // below: the top one is at x = 0.15, y = 3.53 with a yaw of 21 degrees. They settle into
    // uneven contacts, where a change in solving order would show in the result.
    GameObject* b = Box(world, "Stack", {0.05f * i, 0.5f + 1.01f * i, 0}, {1, 1, 1}, true);
    b->transform().SetRotation(Euler(0, 7.0f * i, 0));
  }
  GameObject* ball = Ball(world, "Ball", {-4, 3, 0}, 0.4f);
  ball->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0.5f});
  GameObject* car = Box(world, "Car", {5, 1, 0}, {2, 1, 4}, true);
  GameObject* tank = Box(world, "Tank", {5, 1.5f, 1}, {0.5f, 0.5f, 0.5f}, true);
  tank->AddComponent<FixedJoint>()->SetConnectedBody(car->GetComponent<Rigidbody>());
  auto* drive = car->AddComponent<EachStep>();
  Rigidbody* carBody = car->GetComponent<Rigidbody>();
  drive->fn = [carBody] {
    carBody->SetCenterOfMass({0, -0.2f, 0.1f});
    carBody->AddForceAtPosition({-800, 0, 3000}, carBody->worldCenterOfMass() + Vec3(0.8f, 0, 1.5f));
  };
  GameObject* sweeper = Box(world, "Sweeper", {-2, 0.5f, -3}, {0.5f, 1, 6}, true);
  Rigidbody* sweep = sweeper->GetComponent<Rigidbody>();
  sweep->SetKinematic(true);
  // At 0.03 m per step for about 150 steps, the sweeper goes from x = -2 to about 2.5 and ploughs
  // through the foot of the stack near x = 0.
  sweeper->AddComponent<EachStep>()->fn = [sweep] { sweep->MovePosition(sweep->position() + Vec3(0.03f, 0, 0)); };
  Step(world, 3 * kOneSecond);
  std::vector<float> out;
  // The poses are joined in the order the World lists the bodies, so that order must repeat
  // between runs too.
  for (Rigidbody* rb : world.FindObjectsOfType<Rigidbody>()) {
    Vec3 p = rb->transform().position();
    Quat q = rb->transform().rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return out;
}
}  // namespace

TEST(Physics, ARepeatRunIsBitIdentical) {
  std::vector<float> first = RunScene();
  std::vector<float> second = RunScene();
  ASSERT_EQ(first.size(), second.size());
  // Eight bodies (four stacked boxes, ball, car, tank and sweeper) give seven floats apiece. The
  // fixed count keeps two empty results from passing as equal.
  ASSERT_EQ(first.size(), 8u * 7u);
  // Compares bytes and not values, so even 0.0 against -0.0 counts as a difference.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

// A body gliding at 10 m/s, drawn with and without interpolation over frames of 1/64 s (five
// frames to four steps), and after game code moves it between steps.
TEST(RigidbodyDrawing, InterpolatesBetweenStepsUnlessMovedOrSwitchedOff) {
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate ? "interpolated" : "as stepped");
    World world;
    GameObject* o = world.CreateObject("Glider");
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    o->AddComponent<BoxCollider>();
    if (interpolate) rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    Step(world, 1);
    rb->SetVelocity({10.0f, 0.0f, 0.0f});
    float last = o->transform().position().x;
    for (int frame = 0; frame < 20; ++frame) {
      Step(world, 1);
      float after = o->transform().position().x;
      float drawn = rb->drawPosition().x;
      if (!interpolate) {
        EXPECT_EQ(drawn, after);
      } else {
        // Behind the step by the share of a step time has gone past it.
        double share = (world.time().time - world.time().fixedTime) / world.time().fixedDeltaTime;
        // The position one step earlier, 10 m/s * 0.02 s = 0.2 m back. With time at 0.109375 and
        // the last step at 0.10, the share is 0.469 and the body is drawn about 0.106 m behind its
        // stepped position.
        float from = after - 10.0f * 0.02f;
        EXPECT_NEAR(drawn, from + static_cast<float>(share) * (after - from), 1e-3f) << "frame " << frame;
        // Some frames contain no physics step and leave the transform where it was; the drawn
        // position must advance even then.
        EXPECT_GT(drawn, last) << "moves every frame";
        EXPECT_EQ(rb->drawRotation(), o->transform().rotation());
      }
      last = drawn;
    }
    // Moved by game code between steps: drawn where it was put, at once.
    o->transform().SetPosition({-50.0f, 0.0f, 0.0f});
    // No Step runs in between, so the move must take effect on the next read, without a blend from
    // the old place to the new one.
    EXPECT_EQ(rb->drawPosition(), Vec3(-50.0f, 0.0f, 0.0f));
    EXPECT_EQ(rb->drawCorrection(), Mat4(1.0f));
    // The same rule holds for a move made through the body instead of the transform.
    rb->SetPosition({-60.0f, 0.0f, 0.0f});
    EXPECT_EQ(rb->drawPosition(), Vec3(-60.0f, 0.0f, 0.0f));
  }
}
