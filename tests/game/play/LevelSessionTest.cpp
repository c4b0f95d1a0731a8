// The level session: the initializers' rows, the level manager by mode, the update by state, the
// end of a run and the obstacle-course clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/play/session/LevelInitializer.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/SessionFixture.h"

namespace {

using game::GameStates;
using game::LevelData;
using testsupport::Calls;
using testsupport::SessionTest;

using SessionInitializers = SessionTest;

// Checks a level session from scene load to the end of a run, with spy parts standing in for the
// car, HUD, score, screens and input. The first test builds initializers and reads back what they
// save; the others call StartEvent with a mode, set the global game state by hand, then call
// Update or GameOver directly or step the world in 1/64 s frames. The parts write their calls into
// one shared list, so the tests can compare order as well as content. Game state, level type, time
// scale and the challenge notices are shared, so a test sets the state it needs after StartEvent,
// which moves it to PREGAME.
TEST_F(SessionInitializers, EveryLeafWritesItsPositionLeaderboardAndMode) {
  struct Row {
    const char* name;
    int board;
    int mode;
    // Points at the one position the row expects to be written, so a single loop can cover the
    // tutorial, gymkhana, drift, mountain and night positions.
    const game::WorldLocal<int32_t>* position;
    int value;
  };
  const std::vector<Row> rows = {
      {"Tutorial1LevelInitializer", 0, 3, &LevelData::TutorialTracksPosition, 0},
      {"Tutorial2LevelInitializer", 1, 4, &LevelData::TutorialTracksPosition, 1},
      {"Tutorial3LevelInitializer", 2, 4, &LevelData::TutorialTracksPosition, 2},
      {"DriftkhanaTutorial1LevelInitializer", 3, 3, &LevelData::TutorialTracksPosition, 3},
      {"DriftkhanaTutorial2LevelInitializer", 4, 3, &LevelData::TutorialTracksPosition, 4},
      {"Gymkhana1GymkhanaLevelInitializer", 5, 1, &LevelData::GymkhanaTracksPosition, 0},
      {"Gymkhana2GymkhanaLevelInitializer", 6, 1, &LevelData::GymkhanaTracksPosition, 1},
      {"Gymkhana3GymkhanaLevelInitializer", 7, 1, &LevelData::GymkhanaTracksPosition, 2},
      {"Gymkhana4GymkhanaLevelInitializer", 8, 1, &LevelData::GymkhanaTracksPosition, 3},
      {"Gymkhana5GymkhanaLevelInitializer", 9, 1, &LevelData::GymkhanaTracksPosition, 4},
      {"Gymkhana6GymkhanaLevelInitializer", 10, 1, &LevelData::GymkhanaTracksPosition, 5},
      {"Gymkhana7GymkhanaLevelInitializer", 11, 1, &LevelData::GymkhanaTracksPosition, 6},
      {"Gymkhana8GymkhanaLevelInitializer", 12, 1, &LevelData::GymkhanaTracksPosition, 7},
      {"Gymkhana9GymkhanaLevelInitializer", 13, 1, &LevelData::GymkhanaTracksPosition, 8},
      {"DriftTrack1DriftLevelInitializer", 14, 0, &LevelData::DriftTracksPosition, 0},
      {"DriftTrack2DriftLevelInitializer", 15, 0, &LevelData::DriftTracksPosition, 1},
      {"DriftTrack3DriftLevelInitializer", 16, 0, &LevelData::DriftTracksPosition, 2},
      {"DriftTrack4DriftLevelInitializer", 17, 0, &LevelData::DriftTracksPosition, 3},
      {"DriftTrack5DriftLevelInitializer", 18, 0, &LevelData::DriftTracksPosition, 4},
      {"DriftTrack6DriftLevelInitializer", 19, 0, &LevelData::DriftTracksPosition, 5},
      {"DriftTrack7DriftLevelInitializer", 20, 0, &LevelData::DriftTracksPosition, 6},
      {"DriftTrack8DriftLevelInitializer", 21, 0, &LevelData::DriftTracksPosition, 7},
      {"DriftTrack9DriftLevelInitializer", 22, 0, &LevelData::DriftTracksPosition, 8},
      {"DriftTrack10DriftLevelInitializer", 23, 0, &LevelData::DriftTracksPosition, 9},
      {"MtnDriftTrack1MtnDriftLevelInitializer", 24, 2, &LevelData::MtnDriftTracksPosition, 0},
      {"MtnDriftTrack2MtnDriftLevelInitializer", 25, 2, &LevelData::MtnDriftTracksPosition, 1},
      {"MtnDriftTrack3MtnDriftLevelInitializer", 26, 2, &LevelData::MtnDriftTracksPosition, 2},
      {"MtnDriftTrack4MtnDriftLevelInitializer", 27, 2, &LevelData::MtnDriftTracksPosition, 3},
      {"NightDriftTrack1LevelInitializer", 28, 5, &LevelData::NightDriftTracksPosition, 0},
      {"NightDriftTrack2LevelInitializer", 29, 5, &LevelData::NightDriftTracksPosition, 1},
      {"NightDriftTrack3LevelInitializer", 30, 5, &LevelData::NightDriftTracksPosition, 2},
      {"NightDriftTrack4LevelInitializer", 31, 5, &LevelData::NightDriftTracksPosition, 3},
      {"NightDriftTrack5LevelInitializer", 32, 5, &LevelData::NightDriftTracksPosition, 4},
  };
  // Board numbers run from 0 to 32, so equal sizes keep the index below in range. An initializer
  // added to the table without a row here stops the test.
  ASSERT_EQ(rows.size(), game::LevelInitializers::Rows().size());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The board number is also the index into the table, so reordering the table breaks the lookup
    // even when the names all stay.
    EXPECT_STREQ(game::LevelInitializers::Rows()[static_cast<size_t>(row.board)].className, row.name);
    // Values no row writes, so each write shows.
    game::SaveGame::SetInt("GAME_MODE", 77);
    game::SaveGame::SetInt("PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM", 77);
    *row.position = 77;
    world->BeginBuild();
    // The component is added between BeginBuild and EndBuild, which holds back its creation step.
    // That leaves a moment to see that adding it alone writes nothing.
    game::LevelInitializer* init = game::LevelInitializers::AddFor(world->CreateObject("Init"), row.board);
    ASSERT_NE(init, nullptr);
    // Nothing is written before the scene's creation step.
    EXPECT_EQ(game::SaveGame::GetInt("GAME_MODE", 0), 77);
    world->EndBuild();
    EXPECT_EQ(game::SaveGame::GetInt("GAME_MODE", 0), row.mode);
    EXPECT_EQ(game::SaveGame::GetInt("PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM", 0), row.board);
    EXPECT_EQ(*row.position, row.value);
  }
  // The last valid board is 32, so 33 is the first number past the end and -1 the first before the
  // start. Both must give null, not a neighbouring row.
  EXPECT_EQ(game::LevelInitializers::AddFor(world->CreateObject("Out"), 33), nullptr);
  EXPECT_EQ(game::LevelInitializers::AddFor(world->CreateObject("Out"), -1), nullptr);
}

using SessionModes = SessionTest;

// Starts an event for each saved mode and checks what the mode selects: the manager class, its
// laps or time limit, the level type and the counters. Modes 6 and -1 have no manager, yet the
// start must still log and count.
TEST_F(SessionModes, TheSavedModeBuildsItsManagerLapsClockTypeAndStats) {
  enum class Kind { Drift, Gymkhana, None };
  struct Row {
    int mode;
    const char* banner;
    Kind kind;
    int laps;         // Drift: total laps
    float limit;      // Obstacle course: the clock's limit
    // Compared only for obstacle-course managers. Modes 3 and 4 share the 60 limit and the
    // tutorial type, so this flag and the banner are what tell them apart.
    bool ignoreDrift;
    game::LevelTypeStates::CURRENT_STATE type;
    // Tutorials, night events and unknown modes raise only the total; the other modes raise their
    // own counter as well.
    std::vector<int> stats;  // DriftTracksPlayed, DriftkhanasPlayed, MtnLevelsPlayed, TotalLevelsPlayed
  };
  using LT = game::LevelTypeStates;
  const std::vector<Row> rows = {
      {0, "---------------------Drift Level---------------------", Kind::Drift, 3, 0, false, LT::DRIFT, {1, 0, 0, 1}},
      {1, "---------------------Davideziza Level---------------------", Kind::Gymkhana, 0, 120, false, LT::FREESTYLE,
       {0, 1, 0, 1}},
      {2, "---------------------Mountain Drift Level---------------------", Kind::Drift, 1, 0, false, LT::DRIFT,
       {0, 0, 1, 1}},
      {3, "---------------------Tutorial Level---------------------", Kind::Gymkhana, 0, 60, false, LT::TUTORIAL,
       {0, 0, 0, 1}},
      {4, "---------------------Tutorial Level - No Drift Points---------------------", Kind::Gymkhana, 0, 60, true,
       LT::TUTORIAL, {0, 0, 0, 1}},
      {5, "---------------------Night Event---------------------", Kind::Drift, 1, 0, false, LT::DRIFT, {0, 0, 0, 1}},
      // A saved mode outside the table (the save is outside input).
      {6, "MODE NOT FOUND", Kind::None, 0, 0, false, LT::CHALLENGE, {0, 0, 0, 1}},
      {-1, "MODE NOT FOUND", Kind::None, 0, 0, false, LT::CHALLENGE, {0, 0, 0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    // Each row expects a total of exactly 1, so counts must not carry over from the row before.
    // The controls and the platform are then set up again for the row's world.
    Fresh();
    world->MakeCurrent();
    game::InstallControls(*world);
    game::Platform::Get()->Initialize(nullptr);
    // Starting values that a known mode must replace, with its own type and with PREGAME. For an
    // unknown mode the same values must survive, which shows that nothing was written.
    game::LevelTypeStates::currentState = LT::CHALLENGE;
    game::GameStates::currentState = GameStates::GAME_OVER;
    // Has to exist before StartEvent, because the banner is logged while the event starts.
    testsupport::LogCapture log;
    game::LevelManager* level = StartEvent(row.mode, SpyParts());
    EXPECT_TRUE(log.Contains(row.banner));
    EXPECT_EQ(game::LevelTypeStates::currentState, row.type);
    EXPECT_EQ(Stat("DriftTracksPlayed"), row.stats[0]);
    EXPECT_EQ(Stat("DriftkhanasPlayed"), row.stats[1]);
    EXPECT_EQ(Stat("MtnLevelsPlayed"), row.stats[2]);
    EXPECT_EQ(Stat("TotalLevelsPlayed"), row.stats[3]);
    // An unknown mode ends here: no manager, and the game state still at the GAME_OVER set above.
    // The continue keeps the row away from the null check below, which would end the whole test.
    if (row.kind == Kind::None) {
      EXPECT_EQ(level, nullptr);
      EXPECT_EQ(game::GameStates::currentState, GameStates::GAME_OVER);
      continue;
    }
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(game::GameStates::currentState, GameStates::PREGAME);
    if (row.kind == Kind::Drift) {
      // The cast gives null for any other class, so this checks the kind of manager and not just
      // that one exists.
      ASSERT_NE(dynamic_cast<game::DriftLevelManager*>(level), nullptr);
      EXPECT_EQ(level->currentLap, 1);
      EXPECT_EQ(level->totalLaps, row.laps);
    } else {
      auto* gym = dynamic_cast<game::GymkhanaLevelManager*>(level);
      ASSERT_NE(gym, nullptr);
      EXPECT_EQ(gym->maxLevelDuration, row.limit);
      EXPECT_EQ(gym->currentLevelDuration, 0.0f);
      EXPECT_EQ(gym->ignoreDriftPoints, row.ignoreDrift);
    }
  }
}

// A replay starts through the same path as an event but must not count as play. The same mode 0
// start outside a replay gives 1 for both counters and PREGAME. Both the replay manager's state
// and the game state are set before StartEvent, since the start is what reads them.
TEST_F(SessionModes, ReplayPlaybackCountsNoStatsAndTheReplayStateIsKept) {
  game::ReplayManager::Instance().replayState = game::ReplayManager::ReplayState::Playback;
  game::GameStates::currentState = GameStates::REPLAY;
  game::LevelManager* level = StartEvent(0, SpyParts());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(game::GameStates::currentState, GameStates::REPLAY);
  EXPECT_EQ(Stat("DriftTracksPlayed"), 0);
  EXPECT_EQ(Stat("TotalLevelsPlayed"), 0);
}

TEST_F(SessionModes, TheRootIsClearedWithItsSceneAndTheSoundServiceAsksIt) {
  ASSERT_NE(StartEvent(0, SpyParts()), nullptr);
  // Checks that the sound service's question has been filled in before the next line calls it.
  ASSERT_TRUE(game::AudioSingleton::levelManagerExists);
  EXPECT_TRUE(game::AudioSingleton::levelManagerExists());
  // The builder is empty, so the new scene cannot set up a manager of its own. A null pointer
  // afterwards comes from the old scene's removal.
  world->scenes().Register(121, "Other", [](engine::World&) {});
  world->LoadSceneNow(121);
  EXPECT_EQ(game::GameEntryPoint::levelManager, nullptr);
  EXPECT_FALSE(game::AudioSingleton::levelManagerExists());
}

using SessionUpdate = SessionTest;

// Compares the whole call list after one Update, so an extra, missing or reordered step fails. The
// rows share one world, and the test relies on StartEvent leaving the list empty each time.
TEST_F(SessionUpdate, EachStateRunsItsSteps) {
  struct Row {
    int mode;
    GameStates::CURRENT_STATE state;
    Calls expected;
  };
  // Shared by the drift and obstacle-course rows, which must run the same steps in the same order,
  // with input last.
  const Calls running = {"Player.Update", "HUD.Update", "Points.Update", "Screen.Update", "Input.Update"};
  // While paused, input comes before the screens, the reverse of a running frame. Before the run
  // the car is made kinematic on the update itself.
  const std::vector<Row> rows = {
      {0, GameStates::PREGAME, {"Screen.Update", "Player.MakeKinematic"}},
      {0, GameStates::COUNTDOWN, {"Screen.Update", "Player.MakeKinematic"}},
      {0, GameStates::RUNNING, running},
      {1, GameStates::RUNNING, running},
      // An event without drift points skips the score's step.
      {4, GameStates::RUNNING, {"Player.Update", "HUD.Update", "Screen.Update", "Input.Update"}},
      {0, GameStates::PAUSED, {"Input.Update", "Screen.Update"}},
      {0, GameStates::GAME_OVER, {"Screen.Update"}},
      {0, GameStates::REPLAY, {"Screen.Update"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << row.mode << " state " << row.state);
    game::LevelManager* level = StartEvent(row.mode, SpyParts());
    ASSERT_NE(level, nullptr);
    // Set after the start, which would otherwise overwrite it with PREGAME.
    game::GameStates::currentState = row.state;
    level->Update();
    EXPECT_EQ(calls, row.expected);
  }
}

// The text is the current lap, a bar and the total, so mode 0 with its three laps opens at 1|3
// before any Update. Nothing here moves the state to running, so the line also has to refresh
// outside a run.
TEST_F(SessionUpdate, TheDriftLineShowsTheLapOfTheLaps) {
  game::LevelManager* level = StartEvent(0, SpyParts());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(hud->lapsTimeText(), "1|3");
  EXPECT_EQ(hud->lapsAndTimeLabel(), "txt_lap1");  // No text table here: the key shows
  level->currentLap = 2;
  level->Update();
  EXPECT_EQ(hud->lapsTimeText(), "2|3");
}

using SessionGameOver = SessionTest;

// Fixes the order at the end of a run: challenges first, then the score, then the post-game
// screen, and the recording last. The notice holds RUNNING because it is sent before the state
// changes, and the score's line already counts one notice.
TEST_F(SessionGameOver, ChallengesSeeTheOldStateThenScorePostGameAndRecordingOnce) {
  game::LevelManager* level = StartEvent(0, SpyParts());
  ASSERT_NE(level, nullptr);
  game::GameStates::currentState = GameStates::RUNNING;
  testsupport::PrimeRecording();
  game::ReplayManager& replays = game::ReplayManager::Instance();
  // Taken before the end, so the later comparisons can tell the same recording from a new one.
  auto recording = replays.currentRecording;
  level->GameOver(false);
  // A reference, so the size check after the second GameOver sees anything added since.
  auto& notices = game::EventChallengeManager::Instance()->notices;
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, game::EventChallengeManager::Notice::Kind::EventEnded);
  EXPECT_FALSE(notices[0].finishedEvent);
  EXPECT_EQ(notices[0].gameState, GameStates::RUNNING);
  // The score and the post-game screen still see the recording running; it ends last.
  EXPECT_EQ(calls, (Calls{"Points.onGameOver state=4 challengeNotices=1 replay=1", "PreGame.OnGameOver replay=1"}));
  // The recording is kept, whether or not the event was finished.
  EXPECT_EQ(replays.CurrentState(), game::ReplayManager::ReplayState::Idle);
  EXPECT_EQ(replays.currentRecording, recording);
  EXPECT_EQ(game::GameStates::currentState, GameStates::GAME_OVER);

  // A second end in the same run (another rule in the same frame) is ignored.
  level->GameOver(true);
  // The second call passes true where the first passed false. Had it been accepted, there would be
  // a second notice and more calls in the list.
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(replays.currentRecording, recording);
}

using SessionClock = SessionTest;

// Seconds are cut, not rounded: 119.4 shows 1:59 and 61.5 shows 1:01. Only a value within a hair
// of the next second goes up, so 59.9996 shows 1:00 while 59.9994 shows 0:59. Negative values show
// 0:00, even a full minute below zero.
TEST_F(SessionClock, ClockTexts) {
  struct Row {
    double remaining;
    const char* text;
  };
  const std::vector<Row> rows = {
      {120.0, "2:00"}, {119.4, "1:59"}, {60.0, "1:00"}, {59.9996, "1:00"}, {59.9994, "0:59"},
      {61.5, "1:01"},  {0.5, "0:00"},   {0.0, "0:00"},  {-0.015625, "0:00"}, {-61.0, "0:00"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.remaining);
    EXPECT_EQ(game::GymkhanaLevelManager::ClockText(row.remaining), row.text);
  }
}

// Pins the end of the run to an exact frame. A step of 1/64 s has an exact binary value, so 7680
// steps add up to 120 with no drift, and 3840 steps to 60.
TEST_F(SessionClock, TheClockShowsItsLimitBeforeTheRunAndEndsOnTheFirstFrameAtTheLimit) {
  struct Row {
    int mode;
    const char* pregameText;
    int framesToLimit;  // 1/64 s frames
  };
  for (const Row& row : std::vector<Row>{{1, "2:00", 120 * 64}, {3, "1:00", 60 * 64}}) {
    SCOPED_TRACE(row.mode);
    // Casting null gives null, so the next check covers both a missing manager and one of the
    // wrong kind.
    auto* level = dynamic_cast<game::GymkhanaLevelManager*>(StartEvent(row.mode, SpyParts()));
    ASSERT_NE(level, nullptr);
    // Ten frames before the run must leave the clock at zero and the full limit on show.
    testsupport::Step(*world, 10);
    EXPECT_EQ(hud->lapsTimeText(), row.pregameText);
    EXPECT_EQ(hud->lapsAndTimeLabel(), "txt_time");
    EXPECT_EQ(level->currentLevelDuration, 0.0f);

    game::GameStates::currentState = GameStates::RUNNING;
    // For mode 1 this is 7679 frames, or 119.984375 s, still short of the limit. The single step
    // below reaches 120 and must end the run.
    testsupport::Step(*world, row.framesToLimit - 1);
    EXPECT_EQ(game::GameStates::currentState, GameStates::RUNNING);
    EXPECT_TRUE(game::EventChallengeManager::Instance()->notices.empty());
    testsupport::Step(*world, 1);
    EXPECT_EQ(game::GameStates::currentState, GameStates::GAME_OVER);
    ASSERT_EQ(game::EventChallengeManager::Instance()->notices.size(), 1u);
    // Running out of time counts as finishing the event.
    EXPECT_TRUE(game::EventChallengeManager::Instance()->notices[0].finishedEvent);
    // After the end the remaining time shows 0:00, never a negative time.
    testsupport::Step(*world, 1);
    EXPECT_EQ(hud->lapsTimeText(), "0:00");
  }
}

TEST_F(SessionClock, TheClockStandsStillWhenPausedAndFollowsTheTimeScale) {
  auto* level = dynamic_cast<game::GymkhanaLevelManager*>(StartEvent(1, SpyParts()));
  ASSERT_NE(level, nullptr);
  game::GameStates::currentState = GameStates::PAUSED;
  // 64 frames are one second of world time, none of which may reach the clock while paused.
  testsupport::Step(*world, 64);
  EXPECT_EQ(level->currentLevelDuration, 0.0f);
  EXPECT_EQ(hud->lapsTimeText(), "2:00");

  game::GameStates::currentState = GameStates::RUNNING;
  engine::Time::SetTimeScale(0.5f);
  testsupport::Step(*world, 64);
  // 64 frames of 1/64 s at half scale add 0.5. The next 64 at full scale add 1, giving 1.5. These
  // values are exact in binary, so plain equality works.
  EXPECT_EQ(level->currentLevelDuration, 0.5f);
  engine::Time::SetTimeScale(1.0f);
  testsupport::Step(*world, 64);
  EXPECT_EQ(level->currentLevelDuration, 1.5f);
  testsupport::Step(*world, 1);
  // The clock is at 1.515625, which leaves 118.484375 and shows 1:58.
  EXPECT_EQ(hud->lapsTimeText(), "1:58");
}

}  // namespace
