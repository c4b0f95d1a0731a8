// Laps at the finish line and the waypoint marking of the direction checker.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "game/play/SessionFixture.h"
#include "game/play/track/FinishLine.h"

namespace {

using game::DirectionChecker;
using game::GameStates;
using testsupport::SessionTest;

// Four waypoints along +z, 20 m apart, and a finish line at the first.
void BuildTrack(engine::World& w) {
  engine::GameObject* waypoints = w.CreateObject("Waypoints");
  waypoints->AddComponent<DirectionChecker>();
  // Created out of order: the checker sorts them by name.
  for (int i : {2, 0, 3, 1}) {
    // The padded number is what the sort by name relies on to restore the index order.
    engine::GameObject* o = w.CreateObject(fmt::format("Waypoint_{:03}", i), &waypoints->transform());
    o->tag = "Waypoint";
    // The waypoints lie at z = 0, 20, 40 and 60, and the distances in the closest-waypoint test
    // follow from these.
    o->transform().SetPosition({0.0f, 0.0f, 20.0f * static_cast<float>(i)});
  }
  w.CreateObject("FinishLine")->AddComponent<game::FinishLine>();
  engine::GameObject* car = w.CreateObject("CarBody");
  car->tag = "Car";
  car->AddComponent<engine::BoxCollider>();
  // It has the same kind of collider as the car but not the car's tag, so it can stand for any
  // other object touching the line.
  w.CreateObject("Cone")->AddComponent<engine::BoxCollider>();
}

class Finish : public SessionTest {
 protected:
  // The flag is set on the component after the event has started, so it takes effect at the next
  // crossing. The checker gets no target here; tests that step the world must set one, while the
  // others feed it waypoint indices directly.
  game::LevelManager* Start(int mode, bool flagged = false) {
    game::LevelManager* level = StartEvent(mode, SpyParts(), BuildTrack);
    finish = world->Find("FinishLine")->GetComponent<game::FinishLine>();
    finish->isMountainDriftTrack = flagged;
    checker = world->Find("Waypoints")->GetComponent<DirectionChecker>();
    game::GameStates::currentState = GameStates::RUNNING;
    return level;
  }
  // Calls the trigger handler directly, so a crossing needs no physics step and the car does not
  // have to move.
  void Cross(const char* collider = "CarBody") {
    finish->OnTriggerEnter(*world->Find(collider)->GetComponent<engine::Collider>());
  }
  // Forward over every waypoint of the lap.
  void DriveLap() {
    // Begins at 1 because waypoint 0 already counts as passed, both at the start and after each
    // counted lap.
    for (int i = 1; i < 4; ++i) checker->ValidateClosestWaypoint(i);
  }
  bool Ended() const { return game::GameStates::currentState == GameStates::GAME_OVER; }
  game::FinishLine* finish = nullptr;
  DirectionChecker* checker = nullptr;
};

TEST_F(Finish, AThreeLapRunEndsOnItsThirdCountedCrossing) {
  game::LevelManager* level = Start(0);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(checker->waypoints.size(), 4u);
  // This waypoint was created last, so finding it at index 1 shows that the list is in name order.
  EXPECT_EQ(checker->waypoints[1].object->name, "Waypoint_001");
  testsupport::LogCapture log;
  Cross();  // Over the line at the start: nothing passed yet
  EXPECT_TRUE(log.Contains("First faux lap"));
  EXPECT_EQ(level->currentLap, 1);
  DriveLap();
  Cross();
  EXPECT_EQ(level->currentLap, 2);
  EXPECT_TRUE(log.Contains("Lap 2/3"));
  // The new lap starts with only waypoint 0 passed.
  EXPECT_FALSE(checker->areAllWaypointsPassed());
  EXPECT_TRUE(checker->waypoints[0].isPassed);
  Cross();  // The car's second collider, or a crossing straight back: a faux lap
  // The counted crossing cleared the marks, so a second trigger straight after it finds an
  // incomplete lap and cannot count twice.
  EXPECT_EQ(level->currentLap, 2);
  DriveLap();
  Cross();
  EXPECT_EQ(level->currentLap, 3);
  // Lap 3 has only begun at this point; the run ends when it is completed, not when it is entered.
  EXPECT_FALSE(Ended());
  DriveLap();
  Cross();
  EXPECT_TRUE(Ended());
  // The crossings before the last must not have sent a notice, and the last sends just one.
  ASSERT_EQ(game::EventChallengeManager::Instance()->notices.size(), 1u);
  EXPECT_TRUE(game::EventChallengeManager::Instance()->notices[0].finishedEvent);
}

TEST_F(Finish, RulesByCase) {
  struct Row {
    const char* what;
    int mode;
    bool flagged;
    GameStates::CURRENT_STATE state;
    std::vector<int> driven;  // Waypoints reached, in order
    const char* collider;
    int saveModeAfter;        // -1: unchanged
    bool ends;
    int lap;
  };
  // The rows work in pairs. Waypoint 1 alone ends a run in mode 2, but the same drive with the
  // saved mode at 99 does not. A flagged line needs no waypoint and ends the run while running or
  // paused, but not before the run or in a replay. In mode 0, driving 1, 3 keeps lap 1 and 1, 2, 3
  // gives lap 2.
  const std::vector<Row> rows = {
      {"a shortcut leaves waypoints unpassed", 0, false, GameStates::RUNNING, {1, 3}, "CarBody", -1, false, 1},
      {"a mountain run ends on any progress", 2, false, GameStates::RUNNING, {1}, "CarBody", -1, true, 1},
      {"a mountain run with every waypoint", 2, false, GameStates::RUNNING, {1, 2, 3}, "CarBody", -1, true, 1},
      {"a saved mode outside the table never reads as Mountain", 2, false, GameStates::RUNNING, {1}, "CarBody", 99,
       false, 1},
      {"a flagged line ends the run at once", 0, true, GameStates::RUNNING, {}, "CarBody", -1, true, 1},
      {"a flagged line while paused", 5, true, GameStates::PAUSED, {}, "CarBody", -1, true, 1},
      {"a flagged line before the run", 5, true, GameStates::PREGAME, {}, "CarBody", -1, false, 1},
      {"a collider that is not the car", 0, true, GameStates::RUNNING, {}, "Cone", -1, false, 1},
      {"a replay's car on the last lap", 2, false, GameStates::REPLAY, {1, 2, 3}, "CarBody", -1, false, 1},
      {"a replay's car on a flagged line", 5, true, GameStates::REPLAY, {}, "CarBody", -1, false, 1},
      {"a drift lap with every waypoint", 0, false, GameStates::RUNNING, {1, 2, 3}, "CarBody", -1, false, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    game::LevelManager* level = Start(row.mode, row.flagged);
    ASSERT_NE(level, nullptr);
    for (int i : row.driven) checker->ValidateClosestWaypoint(i);
    // Set after the waypoints have been marked, so the row's state applies to the crossing alone.
    game::GameStates::currentState = row.state;
    // Overwritten after the event has started in its own mode, so the outcome depends on the mode
    // saved at the moment of the crossing.
    if (row.saveModeAfter >= 0) game::SaveGame::SetInt("GAME_MODE", row.saveModeAfter);
    Cross(row.collider);
    EXPECT_EQ(Ended(), row.ends);
    EXPECT_EQ(level->currentLap, row.lap);
    if (!row.ends) {
      // A crossing that does not end the run must also leave the state as it was, for example
      // paused or replay.
      EXPECT_EQ(game::GameStates::currentState, row.state);
    }
    // The exact count needs each Start() to begin without notices from the row before.
    EXPECT_EQ(game::EventChallengeManager::Instance()->notices.size(), row.ends ? 1u : 0u);
  }
}

TEST_F(Finish, WithoutALevelManagerOrCheckerTheLineDoesNothing) {
  testsupport::LogCapture log;
  game::LevelManager* level = Start(0);
  ASSERT_NE(level, nullptr);
  finish->directionChecker = nullptr;
  Cross();
  Cross();
  EXPECT_FALSE(Ended());
  EXPECT_EQ(level->currentLap, 1);
  int warnings = 0;
  for (const auto& line : log.lines) warnings += line.find("No direction checker") != std::string::npos;
  // The line was crossed twice, so the warning is given once and not per crossing.
  EXPECT_EQ(warnings, 1);
  game::GameEntryPoint::levelManager = nullptr;
  // With a level manager a flagged line ends the run without any waypoint, so this asks for the
  // easiest end there is and still expects none. The checker is still null here.
  finish->isMountainDriftTrack = true;
  Cross();
  EXPECT_FALSE(Ended());
}

using Waypoints = Finish;

// Runs on the same fixture under a second suite name, and feeds the checker indices without
// stepping the world.
TEST_F(Waypoints, OnlyAForwardStepOntoANewWaypointMarksIt) {
  struct Row {
    const char* what;
    std::vector<int> steps;
    std::vector<bool> passed;
    bool all;
    DirectionChecker::STATE state;
  };
  // From 0, a step to 3 is the wrap backwards over the line, so 3, 2, 1 marks nothing; from 1, the
  // step to 3 is a forward skip that marks 3 and leaves 2 open. A step back does not remove a
  // mark, so 1, 2, 1, 2, 3 still completes the lap.
  const std::vector<Row> rows = {
      {"the start", {}, {true, false, false, false}, false, DirectionChecker::CORRECT_DIRECTION},
      {"a full lap", {1, 2, 3}, {true, true, true, true}, true, DirectionChecker::CORRECT_DIRECTION},
      {"a shortcut", {1, 3}, {true, true, false, true}, false, DirectionChecker::CORRECT_DIRECTION},
      {"a step back and on again", {1, 2, 1, 2, 3}, {true, true, true, true}, true,
       DirectionChecker::CORRECT_DIRECTION},
      {"backwards over the line from the start", {3, 2, 1}, {true, false, false, false}, false,
       DirectionChecker::BEHIND_FINISH_LINE},
      {"over the line forwards", {1, 2, 3, 0}, {true, true, true, true}, true, DirectionChecker::CORRECT_DIRECTION},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(Start(0), nullptr);
    testsupport::LogCapture log;
    for (int i : row.steps) checker->ValidateClosestWaypoint(i);
    std::vector<bool> passed;
    for (const auto& w : checker->waypoints) passed.push_back(w.isPassed);
    EXPECT_EQ(passed, row.passed);
    EXPECT_EQ(checker->areAllWaypointsPassed(), row.all);
    // Holds even with no step driven, because waypoint 0 starts as passed.
    EXPECT_TRUE(checker->areSomeWaypointsPassed());
    EXPECT_EQ(DirectionChecker::state, row.state);
  }
}

TEST_F(Waypoints, TheClosestWaypointFollowsTheCarAndALapResetsTheMarks) {
  ASSERT_NE(Start(0), nullptr);
  engine::GameObject* car = world->Find("CarBody");
  checker->target = car;
  struct Row {
    float z;
    int closest;
  };
  // Halfway between two waypoints the lower index wins.
  for (const Row& row : std::vector<Row>{{1.0f, 0}, {10.0f, 0}, {10.5f, 1}, {30.0f, 1}, {45.0f, 2}, {90.0f, 3}}) {
    SCOPED_TRACE(row.z);
    EXPECT_EQ(checker->FindClosestWaypoint({0.0f, 0.0f, row.z}), row.closest);
  }
  // Each waypoint gets a frame of its own, since jumping straight to z = 60 would look like a step
  // from 0 to 3, backwards over the line.
  for (float z : {20.0f, 40.0f, 60.0f}) {
    car->transform().SetPosition({0.0f, 0.5f, z});
    testsupport::Step(*world, 1);
  }
  EXPECT_EQ(checker->ClosestWaypoint(), 3);
  EXPECT_TRUE(checker->areAllWaypointsPassed());
  checker->NewLap();
  // The car still stands at z = 60 and no frame has run, so the 0 comes from the new lap and not
  // from a search.
  EXPECT_EQ(checker->ClosestWaypoint(), 0);
  EXPECT_FALSE(checker->areAllWaypointsPassed());
  EXPECT_TRUE(checker->waypoints[0].isPassed);
}

TEST_F(Waypoints, AnEmptyCheckerHasEveryWaypointPassed) {
  DirectionChecker empty;
  // With no waypoints nothing is left unpassed, so "all" is true while "some" is false; code that
  // needs real progress has to ask for both. The search gives -1, which must not be used as an
  // index.
  EXPECT_TRUE(empty.areAllWaypointsPassed());
  EXPECT_FALSE(empty.areSomeWaypointsPassed());
  EXPECT_EQ(empty.FindClosestWaypoint({0.0f, 0.0f, 0.0f}), -1);
}

}  // namespace
