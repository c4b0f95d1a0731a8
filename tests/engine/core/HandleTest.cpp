// Handles (Ref) to objects and components: every way a target ends makes the handle read empty
// at once, and it stays empty after the target's memory is released at the end of the frame.

#include <gtest/gtest.h>

#include <functional>

#include "support/Fixtures.h"

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::World;

namespace {

class Part : public engine::Behaviour {
 public:
  int value = 7;
};

// A parent with a child; the child holds the component the handles point at.
struct Family {
  GameObject* parent;
  GameObject* child;
  Part* part;
  explicit Family(World& world) {
    parent = world.CreateObject("Parent");
    child = world.CreateObject("Child", &parent->transform());
    part = child->AddComponent<Part>();
  }
};

}  // namespace

TEST(Handle, ReadsEmptyFromTheMomentItsTargetEnds) {
  struct Case {
    const char* how;
    std::function<void(World&, Family&)> end;
    bool objectEnds;       // The child object's handle empties too
    size_t objectsLeft;    // After the end of the frame
  };
  const Case cases[] = {
      {"object destroyed", [](World& w, Family& f) { w.Destroy(f.child); }, true, 1},
      {"parent destroyed", [](World& w, Family& f) { w.Destroy(f.parent); }, true, 0},
      {"object destroyed at once", [](World& w, Family& f) { w.DestroyImmediate(f.child); }, true, 1},
      {"parent destroyed at once", [](World& w, Family& f) { w.DestroyImmediate(f.parent); }, true, 0},
      {"component destroyed", [](World& w, Family& f) { w.Destroy(f.part); }, false, 2},
  };
  for (const Case& c : cases) {
    World world;
    Family family(world);
    Ref<Part> part = family.part;
    Ref<Component> asComponent = part;
    Ref<GameObject> child = family.child;
    testsupport::Step(world, 1);
    ASSERT_EQ(part.get(), family.part) << c.how;
    EXPECT_EQ(part->value, 7) << c.how;
    EXPECT_EQ(asComponent.get(), static_cast<Component*>(family.part)) << c.how;

    c.end(world, family);
    EXPECT_FALSE(part) << c.how;
    EXPECT_EQ(part.get(), nullptr) << c.how;
    EXPECT_FALSE(asComponent) << c.how;
    EXPECT_EQ(static_cast<bool>(child), !c.objectEnds) << c.how;

    // The memory goes at the end of the frame; the handles stay empty (a sanitizer build
    // catches any read of the released target).
    testsupport::Step(world, 2);
    EXPECT_FALSE(part) << c.how;
    EXPECT_FALSE(asComponent) << c.how;
    EXPECT_EQ(static_cast<bool>(child), !c.objectEnds) << c.how;
    EXPECT_EQ(world.objectCount(), c.objectsLeft) << c.how;
  }
}

TEST(Handle, ComparesAndResetsByTarget) {
  World world;
  Family family(world);
  Ref<Part> a = family.part;
  Ref<Part> b = family.part;
  Ref<Part> none;
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == family.part);
  EXPECT_FALSE(a == none);
  EXPECT_TRUE(none == nullptr);
  Ref<Part> fromNull = static_cast<Part*>(nullptr);
  EXPECT_FALSE(fromNull);

  b.reset();
  EXPECT_FALSE(b);
  EXPECT_TRUE(a) << "resetting one handle leaves the target and other handles alone";

  // A component made outside any world (never attached) reads as destroyed.
  auto loose = std::make_shared<Part>();
  Ref<Part> toLoose = loose.get();
  EXPECT_FALSE(toLoose);

  world.Destroy(family.part);
  EXPECT_TRUE(a == none) << "an ended target compares like an empty handle";
}
