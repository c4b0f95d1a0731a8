// The stand-ins a run is made of until their own parts land: Play on the pre-game screen, the
// player car's spawn, freeze and release.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/play/SessionFixture.h"
#include "game/play/screens/CountdownTimer.h"

namespace {

using game::GameStates;
using testsupport::SessionTest;

using StandIns = SessionTest;

TEST_F(StandIns, PlayStartsTheCountdownOrAfterAReloadTheRun) {
  struct Row {
    GameStates::CURRENT_STATE before;
    bool reloading;
    GameStates::CURRENT_STATE after;
    bool started;  // The challenges are told
  };
  const std::vector<Row> rows = {
      {GameStates::PREGAME, false, GameStates::COUNTDOWN, true},
      {GameStates::PREGAME, true, GameStates::RUNNING, true},
      {GameStates::RUNNING, false, GameStates::RUNNING, false},
      {GameStates::REPLAY, true, GameStates::REPLAY, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.before << " reloading " << row.reloading);
    ASSERT_NE(StartEvent(0, SpyParts(), [](engine::World& w) {
                engine::GameObject* o = w.CreateObject("CountdownOverlay");
                w.CreateObject("Panel", &o->transform());
                o->AddComponent<game::CountdownTimer>();
              }),
              nullptr);
    // A ghost of an earlier round: a round's start forgets it.
    game::ReplayManager::Instance().startedGhost = true;
    auto* pregame = world->Find("PreGame")->GetComponent<game::PreGameScreen>();
    game::GameStates::currentState = row.before;
    game::PreGameScreen::IsReloadingEventScene = row.reloading;
    pregame->Play();
    EXPECT_EQ(game::GameStates::currentState, row.after);
    EXPECT_EQ(game::EventChallengeManager::Instance()->notices.size(), row.started ? 1u : 0u);
    EXPECT_EQ(game::ReplayManager::Instance().startedGhost, !row.started);
    if (row.started) {
      // Driving input on, menus off.
      EXPECT_TRUE(engine::Input::player(0).IsCategoryEnabled(engine::InputCategory::Default));
      EXPECT_FALSE(engine::Input::player(0).IsCategoryEnabled(engine::InputCategory::UI));
    }
  }
}

TEST_F(StandIns, TheCarSpawnsAtItsMarkerFrozenUntilReleased) {
  world->scenes().Register(122, "Grid", [](engine::World& w) {
    engine::GameObject* marker = w.CreateObject("PlayerPrefabPosition");
    marker->transform().SetPosition({5.0f, 0.55f, -3.0f});
    marker->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  });
  world->LoadSceneNow(122);
  game::PlayerManager manager;
  engine::GameObject* car = manager.PlayerObject.get();
  ASSERT_NE(car, nullptr);
  EXPECT_NEAR(glm::distance(car->transform().position(), engine::Vec3(5.0f, 0.55f, -3.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1e-3f);
  // The marker is used once.
  EXPECT_EQ(world->Find("PlayerPrefabPosition"), nullptr);
  // The body's colliders count as the car for the course's triggers.
  int cars = 0;
  for (engine::Collider* c : car->GetComponentsInChildren<engine::Collider>(true)) cars += c->CompareTag("Car");
  EXPECT_GT(cars, 0);
  ASSERT_NE(manager.playerRigidBody.get(), nullptr);
  manager.MakeKinematic();
  EXPECT_TRUE(manager.playerRigidBody->isKinematic());
  manager.Update();
  EXPECT_FALSE(manager.playerRigidBody->isKinematic());
}

}  // namespace
