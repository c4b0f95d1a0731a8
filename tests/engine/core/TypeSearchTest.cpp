// Finding components by type: the world's per-type lists must answer exactly what a walk over
// every live component in frame order would, whatever was added, disabled, deactivated,
// re-parented or destroyed in between, and whether a type was first searched for before or
// after its components existed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

using engine::Component;
using engine::GameObject;
using engine::World;

namespace {

// An interface beside Component, as the UI's event handlers are.
class Marked {
 public:
  virtual ~Marked() = default;
};

class Base : public engine::Behaviour {};
class Derived : public Base, public Marked {};
class Early final : public Base {
 public:
  int ExecutionOrder() const override { return -5; }
};
class Other : public engine::Behaviour, public Marked {};

// Adds a Base to its own object in its first Update, while the frame walks its list, and
// destroys the object named `victim` in the same Update.
class Spawner : public engine::Behaviour {
 public:
  std::string victim;
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    gameObject()->AddComponent<Base>();
    for (Base* b : world().FindObjectsOfType<Base>()) {
      if (b->name() == victim) world().Destroy(b->gameObject());
    }
  }
};

// What a walk over every live component would find, in frame order.
template <class T>
std::vector<T*> Walk(const World& world, bool includeInactive) {
  std::vector<Component*> all;
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    for (const auto& c : o->components()) all.push_back(c.get());
    for (engine::Transform* child : o->transform().children()) visit(child->gameObject());
  };
  for (GameObject* root : world.RootObjects()) visit(root);
  std::sort(all.begin(), all.end(), [](const Component* a, const Component* b) { return a->RunsBefore(*b); });
  std::vector<T*> out;
  for (Component* c : all) {
    if (c->IsDestroyed() || (!includeInactive && !c->gameObject()->activeInHierarchy())) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <class T>
void ExpectSameAsWalk(const World& world, const std::string& step) {
  for (bool inactive : {false, true}) {
    std::vector<T*> expected = Walk<T>(world, inactive);
    EXPECT_EQ(world.FindObjectsOfType<T>(inactive), expected) << step << (inactive ? ", inactive too" : "");
    EXPECT_EQ(world.FindObjectOfType<T>(inactive), expected.empty() ? nullptr : expected.front())
        << step << (inactive ? ", inactive too" : "");
  }
}

void ExpectAllSameAsWalk(const World& world, const std::string& step) {
  ExpectSameAsWalk<Base>(world, step);
  ExpectSameAsWalk<Derived>(world, step);
  ExpectSameAsWalk<Early>(world, step);
  ExpectSameAsWalk<Other>(world, step);
  ExpectSameAsWalk<Marked>(world, step);
}

constexpr float kFrame = 1.0f / 64.0f;

}  // namespace

TEST(TypeSearch, AnswersAsAWalkOverEveryComponentInFrameOrder) {
  World world;
  GameObject* a = world.CreateObject("a");
  a->AddComponent<Base>();
  a->AddComponent<Derived>();
  // Base, Derived and Marked are searched for now; Early and Other only after theirs exist.
  ASSERT_EQ(world.FindObjectsOfType<Base>().size(), 2u);
  ASSERT_EQ(world.FindObjectsOfType<Marked>().size(), 1u);
  GameObject* b = world.CreateObject("b", &a->transform());
  GameObject* c = world.CreateObject("c");
  GameObject* d = world.CreateObject("d", &c->transform());

  // Each step changes the world; every search must then answer as the walk does.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"added on several objects",
       [&] {
         b->AddComponent<Other>();
         c->AddComponent<Derived>();
         d->AddComponent<Base>();
       }},
      {"an earlier execution order added last", [&] { d->AddComponent<Early>(); }},
      {"a component disabled", [&] { a->GetComponent<Derived>()->SetEnabled(false); }},
      {"a parent deactivated", [&] { c->SetActive(false); }},
      {"re-parented under the inactive parent", [&] { b->transform().SetParent(&c->transform()); }},
      {"the parent active again", [&] { c->SetActive(true); }},
      {"re-parented to the root", [&] { d->transform().SetParent(nullptr); }},
      {"a component destroyed, before the frame ends", [&] { world.Destroy(c->GetComponent<Derived>()); }},
      {"the frame ended", [&] { world.Tick(kFrame); }},
      {"an object with children destroyed", [&] { world.Destroy(c); }},
      {"the frame ended again", [&] { world.Tick(kFrame); }},
      {"destroyed at once", [&] { world.DestroyImmediate(d); }},
      {"added again after destroys",
       [&] {
         GameObject* e = world.CreateObject("e");
         e->AddComponent<Early>();
         e->AddComponent<Other>();
         a->AddComponent<Derived>();
       }},
  };
  ExpectAllSameAsWalk(world, "at the start");
  for (const auto& [name, change] : steps) {
    change();
    ExpectAllSameAsWalk(world, name);
  }
}

TEST(TypeSearch, ComponentsAddedAndDestroyedDuringTheFrameAreFoundAsTheyAre) {
  World world;
  GameObject* spawner = world.CreateObject("spawner");
  spawner->AddComponent<Spawner>()->victim = "victim";
  GameObject* victim = world.CreateObject("victim");
  victim->AddComponent<Derived>();
  world.CreateObject("stays")->AddComponent<Base>();
  ExpectAllSameAsWalk(world, "before the frame");

  world.Tick(kFrame);  // Start
  world.Tick(kFrame);  // The spawner's Update adds a Base and destroys the victim
  ExpectAllSameAsWalk(world, "after the frame");
  std::vector<Base*> found = world.FindObjectsOfType<Base>();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->name(), "stays");
  EXPECT_EQ(found[1]->name(), "spawner") << "the added one comes last: it was made last";
}

TEST(TypeSearch, EachWorldListsOnlyItsOwnComponents) {
  World first;
  first.CreateObject("one")->AddComponent<Other>();
  ASSERT_EQ(first.FindObjectsOfType<Other>().size(), 1u);
  {
    World second;
    EXPECT_EQ(second.FindObjectOfType<Other>(), nullptr);
    second.CreateObject("two")->AddComponent<Other>();
    second.CreateObject("three")->AddComponent<Other>();
    EXPECT_EQ(second.FindObjectsOfType<Other>().size(), 2u);
  }
  first.MakeCurrent();
  EXPECT_EQ(first.FindObjectsOfType<Other>().size(), 1u);
  ExpectAllSameAsWalk(first, "after another world ended");
}
