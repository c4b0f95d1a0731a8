// The direction checker's wrong-way machine on scripted closest-waypoint sequences, and its
// countdown with the sign, the digits, the beeps and the end of the run.

#include <gtest/gtest.h>

#include <cmath>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/SessionFixture.h"
#include "game/play/track/FinishLine.h"

namespace {

using game::DirectionChecker;
using game::GameStates;
using testsupport::SessionTest;

// Five points put neighbours 72 degrees apart, far enough for the machine to have a turn, a
// recovery and the wrap from 4 to 0 on one lap. The scripted sequences below are written for this
// number, so changing it changes what a step such as 0 to 4 means.
constexpr int kWaypoints = 5;

engine::Vec3 WaypointAt(int i) {
  // The index is a float before the division, so nothing is cut to a whole number: waypoint 1 gets
  // a fifth of the circle, 1.257 radians, and lands at about (38.0, 0, 12.4).
  float a = 2.0f * 3.14159265f * static_cast<float>(i) / kWaypoints;
  return {40.0f * std::sin(a), 0.0f, 40.0f * std::cos(a)};
}

// Five waypoints round a circle, the finish line at the first, the car, the sound object and the
// wrong-way sign as the event scenes carry it.
void BuildTrack(engine::World& w) {
  game::BuildSoundObject(w);
  engine::GameObject* waypoints = w.CreateObject("Waypoints");
  // The checker is added before its waypoints exist, so it can only collect them after this call,
  // once the children below are in place.
  waypoints->AddComponent<DirectionChecker>();
  for (int i = 0; i < kWaypoints; ++i) {
    // The zero-padded number makes the order by name the same as the order by index.
    engine::GameObject* o = w.CreateObject(fmt::format("Waypoint_{:03}", i), &waypoints->transform());
    o->tag = "Waypoint";
    o->transform().SetPosition(WaypointAt(i));
  }
  w.CreateObject("FinishLine")->AddComponent<game::FinishLine>();
  engine::GameObject* car = w.CreateObject("Car");
  car->tag = "Car";
  car->AddComponent<engine::BoxCollider>();
  // Starting on waypoint 0 makes the first entry of a sequence a step from 0: {1} is forward and
  // {4} is backward over the line.
  car->transform().SetPosition(WaypointAt(0));
  engine::Canvas* overlay = engine::CreateCanvas(w, "WarningGameOverlay");
  engine::RectTransform* hud = engine::CreateUiObject(w, "WarningGameHUD", &overlay->transform());
  // These names form the path that Sign() and Digits() walk below the HUD, so a rename here must
  // be made there too.
  engine::RectTransform* sign = engine::CreateUiObject(w, "Warning", &hud->transform());
  engine::RectTransform* wrong = engine::CreateUiObject(w, "WrongDirection", &sign->transform());
  engine::CreateUiObject(w, "timer", &wrong->transform())->gameObject()->AddComponent<engine::Text>();
}

class Direction : public SessionTest {
 protected:
  // Builds the event afresh and can be called once per table row. The checker gets its target by
  // hand, and the state is set to RUNNING last, after the event has been set up.
  game::LevelManager* Start() {
    // The hook is set before the event is built and reads the global pointer at each call, so it
    // also gives the right answer once the level manager appears later.
    game::AudioSingleton::levelManagerExists = [] { return game::GameEntryPoint::levelManager != nullptr; };
    game::LevelManager* level = StartEvent(0, SpyParts(), BuildTrack);
    checker = world->Find("Waypoints")->GetComponent<DirectionChecker>();
    car = world->Find("Car");
    checker->target = car;
    GameStates::currentState = GameStates::RUNNING;
    return level;
  }
  void TearDown() override {
    // The hook is static and would outlive this fixture, so it is cleared before the base class
    // takes the session down.
    game::AudioSingleton::levelManagerExists = nullptr;
    SessionTest::TearDown();
  }
  // The car onto waypoint i, and one frame.
  void Drive(int i) {
    car->transform().SetPosition(WaypointAt(i));
    testsupport::Step(*world, 1);
  }
  engine::GameObject* Sign() { return world->Find("WarningGameHUD")->transform().Find("Warning")->gameObject(); }
  engine::Text* Digits() {
    return world->Find("WarningGameHUD")->transform().Find("Warning/WrongDirection/timer")->gameObject()->GetComponent<engine::Text>();
  }
  // The low countdown source is picked by index; at() throws on an index the list lacks instead of
  // reading past it.
  engine::AudioSource* Beep() {
    return game::AudioSingleton::instance()->soundEffectAudioSources.at(game::AudioManagerIndices::AUDIO_SOURCE_COUNTDOWN_LOW).get();
  }
  bool Ended() const { return GameStates::currentState == GameStates::GAME_OVER; }
  // Counts the end-of-event notices whose finished flag matches the argument: false asks for runs
  // that were cut short, true for runs driven to the finish. The comparison gives 0 or 1, which is
  // added directly.
  int EndNotices(bool finished) const {
    int n = 0;
    for (const auto& notice : game::EventChallengeManager::Instance()->notices) {
      n += notice.kind == game::EventChallengeManager::Notice::Kind::EventEnded && notice.finishedEvent == finished;
    }
    return n;
  }

  // Both pointers are borrowed from the world and are looked up again by every Start(), so one
  // kept from an earlier row must not be used.
  DirectionChecker* checker = nullptr;
  engine::GameObject* car = nullptr;
};

TEST_F(Direction, TheMachineOnScriptedClosestWaypoints) {
  struct Row {
    const char* what;
    std::vector<int> closest;  // The car's closest waypoint, one frame each
    bool replay;               // The replay flag set from the start
    DirectionChecker::STATE state;
    bool signShown;            // At the end
    int shows;                 // Times the sign was shown on the way
    // This is the waypoint the car turned round at, not the furthest one reached. Driving 1, 2, 3,
    // 4 leaves it at 0, while 1, 2, 3, 2, 1 sets it to 3 at the first step back and keeps it there
    // on the second.
    int lastCorrect;
    const char* logged;        // nullptr: nothing to look for
  };
  using D = DirectionChecker;
  // The path 1, 2, 3, 2, 1, 2, 3 shows the whole cycle: 3 to 2 is wrong and stores 3, 1 to 2 is
  // forward but short of 3 and so only recovering, and reaching 3 makes the direction correct
  // again. Turning back while recovering shows the sign a second time. Behind the line the stored
  // waypoint is 0, and a further step back does not show the sign again.
  const std::vector<Row> rows = {
      {"forward round the lap", {1, 2, 3, 4}, false, D::CORRECT_DIRECTION, false, 0, 0, nullptr},
      {"turning round mid-lap", {1, 2, 1}, false, D::WRONG_DIRECTION, true, 1, 2, nullptr},
      {"further the wrong way", {1, 2, 3, 2, 1}, false, D::WRONG_DIRECTION, true, 1, 3, nullptr},
      {"turning back onto the last right waypoint", {1, 2, 1, 2}, false, D::CORRECT_DIRECTION, false, 1, 2, nullptr},
      {"forward again short of it: recovering", {1, 2, 3, 2, 1, 2}, false, D::RECOVERING, false, 1, 3, nullptr},
      {"recovered at the last right waypoint", {1, 2, 3, 2, 1, 2, 3}, false, D::CORRECT_DIRECTION, false, 1, 3,
       nullptr},
      {"backwards again while recovering", {1, 2, 3, 2, 1, 2, 1}, false, D::WRONG_DIRECTION, true, 2, 3, nullptr},
      {"over the line forwards: the N-1 to 0 wrap", {1, 2, 3, 4, 0}, false, D::CORRECT_DIRECTION, false, 0, 0,
       "Warning: Passed an already passed waypoint"},
      {"reversing over the line", {4}, false, D::BEHIND_FINISH_LINE, true, 1, 0, "BEHIND DA FINISH LINE!!"},
      {"further back behind the line", {4, 3}, false, D::BEHIND_FINISH_LINE, true, 1, 0, nullptr},
      {"back over the line to waypoint 0", {4, 0}, false, D::CORRECT_DIRECTION, false, 1, 0, nullptr},
      {"the wrong way and then over the line", {1, 2, 1, 0, 4}, false, D::BEHIND_FINISH_LINE, true, 2, 0,
       "BEHIND DA FINISH LINE!!"},
      {"a replay turns round without the sign", {1, 2, 1}, true, D::WRONG_DIRECTION, false, 0, 2, nullptr},
      {"a replay behind the line shows it", {4}, true, D::BEHIND_FINISH_LINE, true, 1, 0, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(Start(), nullptr);
    // Opened after Start(), so the sign count covers the driven frames and not the build.
    testsupport::LogCapture log;
    for (int i : row.closest) {
      // Written before each frame, so the row's value holds for that frame whatever the one before
      // did to the flag.
      DirectionChecker::isDirectionCheckerDisabledInReplay = row.replay;
      Drive(i);
    }
    EXPECT_EQ(DirectionChecker::state, row.state);
    // Recovering still counts as not travelling correctly, although the sign is already hidden in
    // that state.
    EXPECT_EQ(checker->isPlayerTravellingInCorrectDirection(), row.state == D::CORRECT_DIRECTION);
    EXPECT_EQ(checker->ClosestWaypoint(), row.closest.back());
    EXPECT_EQ(checker->lastCorrectWaypoint, row.lastCorrect);
    EXPECT_EQ(Sign()->activeSelf(), row.signShown);
    int shows = 0;
    // Each matching line adds one, so this counts how often the sign was brought up, which its
    // final visibility cannot tell.
    for (const auto& line : log.lines) shows += line.find("showing wrong direction timer") != std::string::npos;
    EXPECT_EQ(shows, row.shows);
    if (row.logged) {
      EXPECT_TRUE(log.Contains(row.logged));
    }
    // The longest row has seven frames, about 0.11 s, so the countdown has no time to end the run
    // here.
    EXPECT_FALSE(Ended());
  }
}

TEST_F(Direction, AShortcutMakesTheNextCrossingAFauxLapAndALapResetsTheState) {
  game::LevelManager* level = Start();
  ASSERT_NE(level, nullptr);
  auto* finish = world->Find("FinishLine")->GetComponent<game::FinishLine>();
  testsupport::LogCapture log;
  // The step from 1 to 3 is still forward, so 3 gets its mark while 2 stays unmarked, and that one
  // gap is enough to deny the lap.
  for (int i : {1, 3, 4, 0}) Drive(i);  // Waypoint 2 skipped
  EXPECT_FALSE(checker->waypoints[2].isPassed);
  // The trigger is called by hand, which puts the crossing exactly after the last waypoint step.
  finish->OnTriggerEnter(*car->GetComponent<engine::Collider>());
  EXPECT_TRUE(log.Contains("First faux lap"));
  EXPECT_EQ(level->currentLap, 1);
  // A full lap counts, and the new lap starts the right way round.
  for (int i : {1, 2, 3, 4, 0}) Drive(i);
  // Forced to the wrong state, because a lap driven forward would end as correct anyway and the
  // reset by the new lap would not show.
  DirectionChecker::state = DirectionChecker::WRONG_DIRECTION;
  finish->OnTriggerEnter(*car->GetComponent<engine::Collider>());
  EXPECT_EQ(level->currentLap, 2);
  EXPECT_EQ(DirectionChecker::state, DirectionChecker::CORRECT_DIRECTION);
}

TEST_F(Direction, FiveBeepsThenTheRunEndsAtFiveSecondsOnlyWhileRunning) {
  struct Row {
    const char* what;
    GameStates::CURRENT_STATE state;
    bool replay;
    bool ends;
  };
  const std::vector<Row> rows = {
      {"running", GameStates::RUNNING, false, true},
      {"paused", GameStates::PAUSED, false, false},
      {"a replay", GameStates::RUNNING, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_NE(Start(), nullptr);
    testsupport::LogCapture log;
    // The approach is driven while still RUNNING and without the replay flag; the row's own
    // conditions start only with the turn.
    for (int i : {1, 2}) Drive(i);
    DirectionChecker::isDirectionCheckerDisabledInReplay = row.replay;
    GameStates::currentState = row.state;
    // Turned round in frame 1: the sign (or, in a replay, only the state) from then on.
    car->transform().SetPosition(WaypointAt(1));
    std::vector<std::string> digits;
    int beeps = 0;
    // The baseline keeps a voice that is already sounding from being counted as the first beep.
    int wasSounding = Beep()->voiceCount();
    int endedAtFrame = -1;
    // Six seconds of frames leave a full second beyond the expected end, so a run that must not
    // end has had its chance to.
    for (int frame = 1; frame <= 6 * 64 && endedAtFrame < 0; ++frame) {
      DirectionChecker::isDirectionCheckerDisabledInReplay = row.replay;
      testsupport::Step(*world, 1);
      int sounding = Beep()->voiceCount();
      // A beep is a rise in the number of voices from one frame to the next; a voice that merely
      // goes on or dies away adds nothing.
      if (sounding > wasSounding) ++beeps;
      wasSounding = sounding;
      // Only changes of the text are kept, so 64 frames of the same digit become one entry.
      if (digits.empty() || digits.back() != Digits()->text) digits.push_back(Digits()->text);
      if (Ended()) endedAtFrame = frame;
      // Checked in the first frame, since a turn that was missed would let the rows that expect no
      // end pass for the wrong reason.
      if (frame == 1) {
        ASSERT_EQ(DirectionChecker::state, DirectionChecker::WRONG_DIRECTION);
      }
    }
    if (row.ends) {
      // Counted from the frame it turned round in: 5 s of 1/64 s frames bring 6 s down to 1.
      EXPECT_EQ(endedAtFrame, 5 * 64);
      EXPECT_EQ(beeps, 5);
      // The first frame leaves 6 - 1/64 = 5.98 s, shown as 5, so the fraction is cut off and a 6
      // is never seen. The last frame stands at exactly 1 s and still shows 1.
      EXPECT_EQ(digits, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
      EXPECT_TRUE(log.Contains("---------------timer ran out: game over"));
      // The run is reported as ended but not finished.
      EXPECT_EQ(EndNotices(false), 1);
      EXPECT_FALSE(Sign()->activeSelf());
      EXPECT_FALSE(checker->wrongDirectionTimer->isCountingDown);
    } else {
      EXPECT_EQ(endedAtFrame, -1);
      EXPECT_FALSE(log.Contains("timer ran out"));
      EXPECT_EQ(EndNotices(false), 0);
      EXPECT_EQ(GameStates::currentState, row.state);
    }
    if (row.replay) {
      EXPECT_FALSE(Sign()->activeSelf());
      // In a replay the turn changes only the state: the timer still holds its full time after six
      // seconds.
      EXPECT_EQ(checker->wrongDirectionTimer->currentCountdownTime, game::WrongDirectionTimer::COUNTDOWN_TIME);
      EXPECT_EQ(beeps, 0);
    }
  }
}

TEST_F(Direction, DrivingOnAgainHidesTheSignAndTheNextTurnStartsFromSix) {
  ASSERT_NE(Start(), nullptr);
  for (int i : {1, 2, 1}) Drive(i);
  testsupport::Step(*world, 2 * 64);
  EXPECT_TRUE(Sign()->activeSelf());
  // The turning frame counts as well: 129 frames of 1/64 s take 6 s down to about 3.98.
  EXPECT_LT(checker->wrongDirectionTimer->currentCountdownTime, 4.1f);
  Drive(2);
  EXPECT_FALSE(Sign()->activeSelf());
  // Hiding the sign also refills the timer; otherwise the next turn would go on from under four
  // seconds.
  EXPECT_EQ(checker->wrongDirectionTimer->currentCountdownTime, 6.0f);
  Drive(3);
  Drive(2);
  EXPECT_TRUE(Sign()->activeSelf());
  // One frame into the new turn about 5.98 s are left, which a count carried over could not reach.
  EXPECT_GT(checker->wrongDirectionTimer->currentCountdownTime, 5.9f);
  // Reset stops the count and leaves the sign to its owner.
  checker->wrongDirectionTimer->Reset();
  EXPECT_FALSE(checker->wrongDirectionTimer->isCountingDown);
  EXPECT_TRUE(Sign()->activeSelf());
}

TEST_F(Direction, WithoutWaypointsOrACarTheCheckerSaysSoOnceAndStaysRight) {
  testsupport::LogCapture log;
  ASSERT_NE(Start(), nullptr);
  checker->target = nullptr;  // The spy level has no car of its own
  testsupport::Step(*world, 3);
  // The car is given back first, so the empty waypoint list is the only thing left to complain
  // about.
  checker->target = car;
  checker->waypoints.clear();
  testsupport::Step(*world, 3);
  int noCar = 0, noWaypoints = 0;
  for (const auto& line : log.lines) {
    noCar += line.find("No player car") != std::string::npos;
    noWaypoints += line.find("No waypoints") != std::string::npos;
  }
  // Three frames ran in each condition, so a count of one shows that the warning is not repeated
  // every frame.
  EXPECT_EQ(noCar, 1);
  EXPECT_EQ(noWaypoints, 1);
  EXPECT_EQ(DirectionChecker::state, DirectionChecker::CORRECT_DIRECTION);
  EXPECT_FALSE(Ended());
}

TEST_F(Direction, ALappedFinishLineMustLieAtWaypointZero) {
  ASSERT_NE(Start(), nullptr);
  struct Row {
    const char* what;
    engine::Vec3 finish;
    bool fine;
  };
  engine::Vec3 first = WaypointAt(0), last = WaypointAt(kWaypoints - 1);
  // The first and last waypoints are about 47 m apart. A tenth of the way, 4.7 m, still belongs to
  // waypoint 0, while the exact middle is refused.
  for (const Row& row : {Row{"at waypoint 0", first, true}, Row{"a little past it", first * 0.9f + last * 0.1f, true},
                         Row{"at the last waypoint", last, false}, Row{"halfway between", (first + last) * 0.5f, false}}) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(checker->FinishLiesAtFirstWaypoint(row.finish), row.fine);
  }
  // With a single waypoint left the answer is no, even for a line exactly on it.
  checker->waypoints.resize(1);
  EXPECT_FALSE(checker->FinishLiesAtFirstWaypoint(first));
}

}  // namespace
