// The run's score: the drift tick, awards and the multiplier, banking by idle time and by crash,
// spin-outs, and what game over keeps and reports.

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/Application.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "game/frame/platform/GameAchievementNames.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/play/ScoringFixture.h"

namespace {

using game::AudioManagerIndices;
using game::DirectionChecker;
using testsupport::FakeDrift;
using testsupport::FakeGymkhana;
using testsupport::ScoringTest;

using PointsManagerTest = ScoringTest;

// Each row forges one moment of a slide and runs a single tick. The rows show two separate
// outcomes: whether points are paid and whether the drift goes on. With too short an accumulator
// nothing is paid yet the drift continues, while a failed speed, wheel or direction condition also
// sets the drift's length back to 0.
TEST_F(PointsManagerTest, TheTickPaysOnlyASidewaysSlideForwardWithEveryWheelDown) {
  struct Row {
    const char* what;
    float sideways, forward;
    bool onGround;
    DirectionChecker::STATE direction;
    float accumulator;  // Before the tick
    float dt;
    int paid;           // currentPointsUpdate
    int combo;          // After the tick
    bool drifting;      // The drift goes on (its length grows)
  };
  // A payment is added to the combo twice, so 10 paid leaves 20 and 70 leaves 140. Sideways 11 and
  // forward 2 lie just outside their limits: they pay nothing and end the drift. The 0.0159 row
  // shows that the tick judges the accumulator before adding dt, since the sum of 0.0318 s would
  // have been enough to pay.
  const Row rows[] = {
      {"15 m/s at 60 fps", 15.0f, 10.0f, true, DirectionChecker::CORRECT_DIRECTION, 1.0f / 60.0f, 1.0f / 60.0f, 10, 20, true},
      {"the other way round", -15.0f, 10.0f, true, DirectionChecker::CORRECT_DIRECTION, 1.0f / 60.0f, 1.0f / 60.0f, 10, 20, true},
      {"0.2 s pays the most", 15.0f, 10.0f, true, DirectionChecker::CORRECT_DIRECTION, 0.2f, 1.0f / 60.0f, 100, 200, true},
      {"30 m/s for 0.05 s", 30.0f, 10.0f, true, DirectionChecker::CORRECT_DIRECTION, 0.05f, 1.0f / 60.0f, 70, 140, true},
      {"sideways exactly 11", 11.0f, 10.0f, true, DirectionChecker::CORRECT_DIRECTION, 0.1f, 1.0f / 60.0f, 0, 0, false},
      {"forward exactly 2", 15.0f, 2.0f, true, DirectionChecker::CORRECT_DIRECTION, 0.1f, 1.0f / 60.0f, 0, 0, false},
      {"accumulator 0.0159", 15.0f, 10.0f, true, DirectionChecker::CORRECT_DIRECTION, 0.0159f, 0.0159f, 0, 0, true},
      {"wrong way", 15.0f, 10.0f, true, DirectionChecker::WRONG_DIRECTION, 0.1f, 1.0f / 60.0f, 0, 0, false},
      {"recovering", 15.0f, 10.0f, true, DirectionChecker::RECOVERING, 0.1f, 1.0f / 60.0f, 0, 0, false},
      {"a wheel up", 15.0f, 10.0f, false, DirectionChecker::CORRECT_DIRECTION, 0.1f, 1.0f / 60.0f, 0, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeDrift* points = StartRun();
    DirectionChecker::state = row.direction;
    points->Drive(row.sideways, row.forward, row.onGround);
    // A length other than 0 is needed here, or a drift that was ended could not be told from one
    // that never began.
    points->currentDriftDuration = 0.5f;  // A drift already under way
    points->timeAccumulator = row.accumulator;
    points->Tick(row.dt);
    EXPECT_EQ(points->currentPointsUpdate, row.paid);
    EXPECT_EQ(points->currentDriftPoints, row.combo);
    EXPECT_EQ(points->currentDriftDuration > 0.5f, row.drifting);
    if (!row.drifting) {
      EXPECT_EQ(points->currentDriftDuration, 0.0f);
    }
    // A paying tick starts the accumulator again; any other lets it run on.
    EXPECT_FLOAT_EQ(points->timeAccumulator, row.paid > 0 ? row.dt : row.accumulator + row.dt);
    // The direction is static and does not belong to the run, so it is put back by hand after the
    // rows that change it.
    DirectionChecker::state = DirectionChecker::CORRECT_DIRECTION;
  }
}

// The same slide as the first row of the drift table, with the same 20 points, but facing the
// wrong way. Only the direction rule differs here, along with a higher step for the multiplier:
// 3000 instead of 2000.
TEST_F(PointsManagerTest, ObstacleCoursesPayWhateverTheDirection) {
  FakeGymkhana* points = StartRun<FakeGymkhana>();
  EXPECT_EQ(points->NEXT_MULTIPLIER_THRESHOLD, 3000);
  DirectionChecker::state = DirectionChecker::WRONG_DIRECTION;
  points->Drive(15.0f, 10.0f);
  points->timeAccumulator = 1.0f / 60.0f;
  points->Tick(1.0f / 60.0f);
  EXPECT_EQ(points->currentDriftPoints, 20);
}

// At 1/64 s a single frame is 0.015625 s, too short to pay. Frames 0 and 1 only fill the
// accumulator, and frame 2 finds 0.03125 s in it and pays. It then restarts at that frame's own
// 1/64 s, so frame 3 is short again and frame 4 pays.
TEST_F(PointsManagerTest, HeadlessFramesOfASixtyFourthPayEverySecondFrame) {
  FakeDrift* points = StartRun();
  points->Drive(15.0f, 10.0f);
  std::vector<int> paid;
  for (int i = 0; i < 6; ++i) {
    points->Tick(1.0f / 64.0f);
    paid.push_back(points->currentPointsUpdate);
  }
  // Two frames make 0.03125 s: 20 points, added twice.
  EXPECT_EQ(paid, (std::vector<int>{0, 0, 20, 0, 20, 0}));
  // Two payments of 20, each added twice, make 80. The frames between them that pay nothing do not
  // split the slide, so it still counts as one drift.
  EXPECT_EQ(points->currentDriftPoints, 80);
  EXPECT_EQ(points->numDrifts, 1);
}

// At multiplier m the combo is measured against m times the threshold, and one award moves it up
// by one step at most. 5000 is past both 2000 and 4000 but gives x2; the next 10 points make 5010,
// which is measured against 4000 and gives x3.
TEST_F(PointsManagerTest, AnAwardRaisesTheMultiplierOneStepAtATime) {
  FakeDrift* points = StartRun();
  EXPECT_EQ(points->NEXT_MULTIPLIER_THRESHOLD, 2000);
  // Earlier sounds are silenced first, so a sound found playing afterwards must come from the
  // award under test.
  Hush();
  // A donut into an empty combo passes 4000 but raises the multiplier to 2 only.
  points->AddPoints(5000);
  EXPECT_EQ(points->currentDriftPoints, 5000);
  EXPECT_EQ(points->GetMultiplier(), 2);
  EXPECT_TRUE(Sound(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_UP)->isPlaying());
  // The next payment checks again.
  points->AddPoints(10);
  EXPECT_EQ(points->GetMultiplier(), 3);
  // Nothing at or below 0 counts.
  points->AddPoints(0);
  points->AddPoints(-500);
  EXPECT_EQ(points->currentDriftPoints, 5010);

  // At the cap the multiplier and the sound stop.
  points->multiplier = 98;
  points->currentDriftPoints = 98 * 2000;
  Hush();
  points->AddPoints(10);
  EXPECT_EQ(points->GetMultiplier(), 99);
  EXPECT_TRUE(Sound(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_UP)->isPlaying());
  Hush();
  points->AddPoints(1000000);
  EXPECT_EQ(points->GetMultiplier(), 99);
  EXPECT_FALSE(Sound(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_UP)->isPlaying());
  // The early steps to x2 and x3 are too low to unlock this, and the award of 1000000 at the cap
  // makes no step, so it must not unlock it a second time.
  EXPECT_EQ(std::count(recorder->unlocked.begin(), recorder->unlocked.end(),
                       std::string(game::GameAchievementNames::MultiplierMaster)),
            1);  // The one step above x14 in this run
}

// 2000000000 * 99 is far beyond 32 bits, and signed overflow is undefined in C++, so each result
// has to be limited before it is stored. Four places are covered: the product, the product plus
// the total, the sum inside an award (2000000000 twice), and the total after banking.
TEST_F(PointsManagerTest, ComboTimesMultiplierIsHeldAtTheLargestInt) {
  FakeDrift* points = StartRun();
  points->currentDriftPoints = 2000000000;
  points->multiplier = 99;
  points->totalPoints = 5;
  const int32_t most = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(points->CurrentComboValue(), most);
  EXPECT_EQ(points->getTotalPointsIncludingCurrentCombo(), most);
  points->AddPoints(2000000000);
  EXPECT_EQ(points->currentDriftPoints, most);
  points->DriftExpired();
  EXPECT_EQ(points->totalPoints, most);
  EXPECT_TRUE(Logged("DRIFT EXPIRED 2147483647"));
}

// 1/64 is exact in binary, so 64 frames add up to exactly 1 s and 384 to exactly 6 s. That lets
// the test stand right on each limit, where nothing happens yet, and then step over it with one
// more frame. A dt of 1/60 would round and blur both edges.
TEST_F(PointsManagerTest, AnIdleComboShakesAfterASecondAndIsBankedJustAfterSix) {
  FakeDrift* points = StartRun();
  const float dt = 1.0f / 64.0f;
  points->AddPoints(2500);  // x2
  // Moving forward without sideways speed keeps the car from drifting, so the idle time grows in
  // every frame.
  points->Drive(0.0f, 10.0f);
  // Up to 1 s: no shake.
  RunFrames(*points, 64, dt);
  EXPECT_FALSE(Shake()->isShaking);
  RunFrames(*points, 1, dt);
  EXPECT_TRUE(Shake()->isShaking);
  // The shake is asked for every idle frame, but the first one's time stands.
  EXPECT_FLOAT_EQ(Shake()->timeToShakeFor, 5.0f);
  // Up to 6 s the combo stays open.
  RunFrames(*points, 6 * 64 - 65, dt);
  EXPECT_EQ(points->currentDriftPoints, 2500);
  EXPECT_FLOAT_EQ(points->timeSinceLastDrift, 6.0f);
  Hush();
  RunFrames(*points, 1, dt);
  EXPECT_EQ(points->currentDriftPoints, 0);
  // The combo of 2500 is banked at x2. Banking by idle time also starts the same 1.5 s pause that
  // follows a banked crash.
  EXPECT_EQ(points->totalPoints, 5000);
  EXPECT_EQ(points->GetMultiplier(), 1);
  EXPECT_FLOAT_EQ(points->timeSinceLastCrash, 1.5f);
  EXPECT_TRUE(Sound(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_EXPIRED)->isPlaying());
  EXPECT_TRUE(Logged("DRIFT EXPIRED 5000"));
  // An award while shaking puts the line back.
  points->AddPoints(100);
  EXPECT_FALSE(Shake()->isShaking);
}

// Banking needs both a multiplier above 1 and points in the combo: 1500 at x1 stays open, and 0 at
// x3 has nothing to bank. The challenges get one notice in all three cases.
TEST_F(PointsManagerTest, ACrashBanksOnlyARaisedMultiplierAndAlwaysTellsTheChallenges) {
  struct Row {
    int combo, multiplier;
    bool banked;
  };
  const Row rows[] = {{1500, 1, false}, {2500, 2, true}, {0, 3, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.combo << " x" << row.multiplier);
    FakeDrift* points = StartRun();
    // The challenge manager is shared by the rows, so old notices must go or the count of one
    // below would be wrong from the second row on.
    game::EventChallengeManager::Instance()->notices.clear();
    points->currentDriftPoints = row.combo;
    points->multiplier = row.multiplier;
    // A filled accumulator makes the pause visible: it must come through unchanged and then pay at
    // once when the pause ends.
    points->timeAccumulator = 0.5f;
    Hush();
    points->Crash();
    ASSERT_EQ(game::EventChallengeManager::Instance()->notices.size(), 1u);
    EXPECT_EQ(game::EventChallengeManager::Instance()->notices[0].kind,
              game::EventChallengeManager::Notice::Kind::Crashed);
    EXPECT_EQ(Sound(AudioManagerIndices::AUDIO_SOURCE_MULTIPLIER_EXPIRED)->isPlaying(), row.banked);
    if (!row.banked) {
      EXPECT_EQ(points->currentDriftPoints, row.combo);
      EXPECT_EQ(points->totalPoints, 0);
      // A crash that banks nothing starts no pause, so the open combo can go on growing at once.
      EXPECT_EQ(points->timeSinceLastCrash, 0.0f);
      continue;
    }
    EXPECT_EQ(points->totalPoints, row.combo * row.multiplier);
    EXPECT_EQ(points->currentDriftPoints, 0);
    // For 1.5 s the tick neither pays nor counts spin-outs nor runs the accumulator.
    points->Drive(15.0f, 10.0f);
    // 1.5 s is 96 frames of 1/64 s. These are the first 95, and the single tick below is the 96th.
    for (int i = 0; i < 95; ++i) points->Tick(1.0f / 64.0f);
    EXPECT_EQ(points->currentDriftPoints, 0);
    EXPECT_FLOAT_EQ(points->timeAccumulator, 0.5f);
    // Sliding backward at 8 would count as a spin-out outside the pause, so a count of 0 shows
    // that the last paused frame is still skipped.
    points->Drive(0.0f, -8.0f);
    points->Tick(1.0f / 64.0f);  // The last frame of the 1.5 s
    EXPECT_EQ(points->numSpinouts, 0);
    EXPECT_LE(points->timeSinceLastCrash, 0.0f);
    // Then it pays again, the most at once (the accumulator kept its 0.5 s).
    points->Drive(15.0f, 10.0f);
    // The 97th frame finds 0.5 s in the accumulator, pays the highest amount of 100 and adds it
    // twice.
    points->Tick(1.0f / 64.0f);
    EXPECT_EQ(points->currentDriftPoints, 200);
  }
}

// A spin-out is counted when a backward slide begins, not for each frame of it, so 40 frames give
// one. A new one can be counted only after the current one has ended.
TEST_F(PointsManagerTest, AHeldBackwardSlideIsOneSpinOutAndTheFifthArmsTheHint) {
  FakeDrift* points = StartRun();
  // Holds one forward speed, with no sideways speed, for the given number of frames. The last
  // argument says whether the driver is reversing on purpose.
  auto slide = [&](int frames, float forward, bool reverse = false) {
    points->Drive(0.0f, forward, true, reverse);
    for (int i = 0; i < frames; ++i) points->Tick(1.0f / 64.0f);
  };
  slide(40, -6.0f);
  EXPECT_EQ(points->numSpinouts, 1);
  EXPECT_TRUE(points->spinningOut);
  // Backing up on purpose and a slow roll back are no spin-outs.
  slide(5, -6.0f, true);
  slide(5, -5.0f);
  EXPECT_EQ(points->numSpinouts, 1);
  for (int k = 2; k <= 4; ++k) {
    // Three frames backward count one spin-out, and the forward frame after them ends it so that
    // the next round counts again. Three rounds on top of the first slide make 4, one short of the
    // hint.
    slide(3, -6.0f);
    slide(1, 5.0f);
  }
  EXPECT_EQ(points->numSpinouts, 4);
  EXPECT_FALSE(game::HintManager::IsActive(game::HintManager::HintSpecialType::Spinnouts));
  slide(3, -6.0f);
  EXPECT_EQ(points->numSpinouts, 5);
  EXPECT_TRUE(game::HintManager::IsActive(game::HintManager::HintSpecialType::Spinnouts));
}

// 640 frames of 1/64 s are exactly 10 s, which is not yet longer than ten seconds. The 641st frame
// passes the limit and unlocks the achievement while the same single drift is still running.
TEST_F(PointsManagerTest, ADriftLongerThanTenSecondsUnlocksTheLongDrift) {
  FakeDrift* points = StartRun();
  points->Drive(15.0f, 10.0f);
  for (int i = 0; i < 640; ++i) points->Tick(1.0f / 64.0f);
  EXPECT_TRUE(recorder->unlocked.empty());
  points->Tick(1.0f / 64.0f);
  ASSERT_FALSE(recorder->unlocked.empty());
  EXPECT_EQ(recorder->unlocked.back(), game::GameAchievementNames::TheLongDrift);
  EXPECT_EQ(points->numDrifts, 1);
}

// --- Game over and the personal best ---

class GameOverTest : public ScoringTest {
 protected:
  void SetUp() override {
    ScoringTest::SetUp();
    // Board 14 is Drift_Track_1, which gives the names of the key and the replay file used below.
    // Car 3 comes back as the only entry in the upload's details.
    game::SaveGame::SetInt(game::PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 14);
    game::SaveGame::SetInt(game::PlayerPrefsConstants::SELECTED_CAR, 3);
  }
  // The run's recording, with `keys` keys; its replay bytes.
  static game::Bytes Record(int keys) {
    game::ReplayManager& replays = game::ReplayManager::Instance();
    // A new recording replaces the current one, so each call starts with no keys. The bytes
    // returned are what the tests compare with the file and the upload.
    replays.currentRecording = std::make_shared<game::ReplayManager::ReplayInstance>();
    for (int i = 0; i < keys; ++i) {
      game::ReplayManager::ReplayKey_Car key;
      key.frame = i;
      replays.currentRecording->data.keys.push_back(key);
    }
    return replays.GetlastReplayDataCompressed();
  }
  std::filesystem::path ReplayFile() { return dir.path() / "Drift_Track_1_PBReplay.txt"; }
  std::optional<std::string> FileText() { return engine::Files::ReadAll(ReplayFile()); }
  // The default of -1 stands for a missing key and keeps it apart from a stored best of 0.
  int StoredBest() { return game::SaveGame::GetInt("Drift_Track_1_PB", -1); }
};

// The order inside game over matters: the open combo is banked first, so the best and the upload
// both carry the full total. Here that is 1000 + 2500 * 2 = 6000, not the 1000 held before.
TEST_F(GameOverTest, GameOverBanksKeepsTheBestWithItsReplayAndUploads) {
  FakeDrift* points = StartRun();
  game::Bytes replay = Record(1);
  points->totalPoints = 1000;
  points->currentDriftPoints = 2500;
  points->multiplier = 2;
  points->onGameOver();
  EXPECT_EQ(points->totalPoints, 6000);
  EXPECT_EQ(StoredBest(), 6000);
  // The file holds the replay as Base64 text, while the upload below takes the same bytes
  // unencoded.
  EXPECT_EQ(FileText(), engine::Base64::Encode(replay));
  ASSERT_EQ(recorder->uploads.size(), 1u);
  EXPECT_EQ(recorder->uploads[0].board, game::Leaderboard::Drift_Track_1);
  EXPECT_EQ(recorder->uploads[0].score, 6000);
  EXPECT_EQ(recorder->uploads[0].details, std::vector<int>{3});
  EXPECT_EQ(recorder->uploads[0].replay, replay);
  EXPECT_TRUE(Logged("DRIFT EXPIRED 5000"));
  EXPECT_TRUE(Logged("Write: " + dir.path().string() + "/Drift_Track_1_PBReplay.txt"));
  EXPECT_TRUE(Logged("PR saved***********************"));
  EXPECT_TRUE(Logged("Submitting score to Leaderboard: Drift_Track_1--- Score: 6000 car: 3 replay bytes: " +
                     std::to_string(replay.size())));
}

// Each limit must be passed, not just reached: 500000 unlocks nothing and 500001 the first
// achievement. A higher total also unlocks the lower ones, in rising order, all in the same game
// over.
TEST_F(GameOverTest, ScoreAchievementsByTotal) {
  struct Row {
    int total;
    std::vector<std::string> unlocked;
  };
  const Row rows[] = {
      {500000, {}},
      {500001, {game::GameAchievementNames::GoodSkills}},
      {1000001, {game::GameAchievementNames::GoodSkills, game::GameAchievementNames::MadSkills}},
      {2000001,
       {game::GameAchievementNames::GoodSkills, game::GameAchievementNames::MadSkills,
        game::GameAchievementNames::InsaneSkills}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.total);
    FakeDrift* points = StartRun();
    // The recorder's list is emptied so that each row compares only what its own game over
    // unlocks.
    recorder->unlocked.clear();
    points->totalPoints = row.total;
    points->onGameOver();
    EXPECT_EQ(recorder->unlocked, row.unlocked);
  }
}

// A replay being watched must not count as a run. The combo is worth 900000 * 3 = 2700000, enough
// for all three score achievements, and a recording is present, so banking, saving or uploading by
// mistake would show up in the checks.
TEST_F(GameOverTest, GameOverDuringPlaybackChangesNothing) {
  FakeDrift* points = StartRun();
  game::ReplayManager::Instance().replayState = game::ReplayManager::ReplayState::Playback;
  Record(1);
  points->currentDriftPoints = 900000;
  points->multiplier = 3;
  points->onGameOver();
  // The replay manager is a single shared instance, so the state must be set back or later tests
  // would run in playback as well.
  game::ReplayManager::Instance().replayState = game::ReplayManager::ReplayState::Idle;
  EXPECT_EQ(points->currentDriftPoints, 900000);
  EXPECT_EQ(points->totalPoints, 0);
  EXPECT_EQ(StoredBest(), -1);
  EXPECT_FALSE(std::filesystem::exists(ReplayFile()));
  EXPECT_TRUE(recorder->uploads.empty());
  EXPECT_TRUE(recorder->unlocked.empty());
  EXPECT_TRUE(Logged("Skipping onGameOver because we're in playback mode."));
}

// The new total replaces the best when it is equal or larger, so a tie also takes the newer
// replay. The key and the file change together here: a worse run leaves both alone. With no key
// yet, even a total of 0 is saved.
TEST_F(GameOverTest, TheBestAndItsFileAreReplacedWhenTheTotalReachesIt) {
  struct Row {
    const char* what;
    int stored;  // -1: no key yet
    int total;
    bool replaced;
  };
  const Row rows[] = {
      {"a better run", 4000, 5000, true},
      {"a tie", 5000, 5000, true},
      {"a worse run", 6000, 5000, false},
      {"nothing against nothing", -1, 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Every row starts from an empty store, so no best is left over from the row before. The board
    // chosen in SetUp has to be stored again for the same reason.
    Fresh();
    game::SaveGame::SetInt(game::PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 14);
    if (row.stored >= 0) game::SaveGame::SetInt("Drift_Track_1_PB", row.stored);
    // The known text in the file shows whether game over replaced it or left it alone.
    ASSERT_TRUE(engine::Files::WriteAtomically(ReplayFile(), "old"));
    FakeDrift* points = StartRun();
    game::Bytes fresh = Record(2);
    points->totalPoints = row.total;
    points->onGameOver();
    EXPECT_EQ(StoredBest(), row.replaced ? row.total : row.stored);
    EXPECT_EQ(FileText(), row.replaced ? engine::Base64::Encode(fresh) : "old");
    EXPECT_EQ(Logged("PR saved"), row.replaced);
  }
}

// The key does not depend on the replay: without a recording the best is still stored, and only
// the file is left out.
TEST_F(GameOverTest, WithoutARecordingTheKeyIsWrittenAndNoFile) {
  FakeDrift* points = StartRun();
  points->totalPoints = 700;
  points->onGameOver();
  EXPECT_EQ(StoredBest(), 700);
  EXPECT_FALSE(std::filesystem::exists(ReplayFile()));
  EXPECT_FALSE(Logged("Write: "));
  EXPECT_TRUE(Logged("PR saved"));
}

// The key does not wait for the file. When the write fails, the new best of 800 is stored and the
// earlier replay stays whole, because new content goes to a temporary file first.
TEST_F(GameOverTest, AFailedWriteKeepsTheOldFileAndTheKeyTakesTheNewBest) {
  ASSERT_TRUE(engine::Files::WriteAtomically(ReplayFile(), "old"));
  // The temporary file's place is taken by a folder, so the write cannot start.
  std::filesystem::create_directory(dir.path() / "Drift_Track_1_PBReplay.txt.tmp");
  FakeDrift* points = StartRun();
  game::Bytes fresh = Record(2);
  points->totalPoints = 800;
  points->onGameOver();
  EXPECT_EQ(FileText(), "old");
  EXPECT_EQ(StoredBest(), 800);
  EXPECT_TRUE(Logged("could not be written: the earlier file is kept"));
  EXPECT_TRUE(Logged("PR saved"));
}

// The personal best that is shown is the larger of the stored value and the running total, but
// asking for it must not store the running total. Otherwise a run that is left early would keep a
// best that has no replay.
TEST_F(GameOverTest, TheRunningTotalNeverReachesTheKeyBeforeGameOver) {
  game::SaveGame::SetInt("Drift_Track_1_PB", 300);
  FakeDrift* points = StartRun();
  Record(1);
  points->totalPoints = 900;
  // The pre-game screen asks every frame: it shows the larger value, the key keeps its own.
  EXPECT_EQ(points->GetPersonalBest(), 900);
  EXPECT_EQ(StoredBest(), 300);
  // A save in between (another part asking) writes what the key holds.
  game::SaveGame::Save();
  // The run is left by Restart: no game over.
  level.reset();
  game::GameEntryPoint::levelManager = nullptr;
  EXPECT_EQ(StoredBest(), 300);
  EXPECT_FALSE(std::filesystem::exists(ReplayFile()));
}

// Unlike the running total, a larger value in the leaderboard cache is written to the key as soon
// as the personal best is asked for. This needs a live LeaderboardScreenUpdater: with its cell
// already at 4500 but no instance, the answer stays 300.
TEST_F(GameOverTest, ALargerBestOfTheLeaderboardCacheReachesTheKey) {
  game::SaveGame::SetInt("Drift_Track_1_PB", 300);
  FakeDrift* points = StartRun();
  (*game::LeaderboardScreenUpdater::m_KnownBestScoresPerLeaderboard)[14] = 4500;
  // Without the cache's instance its cells are not read.
  EXPECT_EQ(points->GetPersonalBest(), 300);
  EXPECT_EQ(StoredBest(), 300);
  world->CreateObject("LeaderboardManager")->AddComponent<game::LeaderboardScreenUpdater>();
  EXPECT_EQ(points->GetPersonalBest(), 4500);
  EXPECT_EQ(StoredBest(), 4500);
  // A run below it keeps it.
  points->totalPoints = 4000;
  points->onGameOver();
  EXPECT_EQ(StoredBest(), 4500);
  EXPECT_FALSE(Logged("PR saved"));
}

// These board numbers belong to no event, so the name of the key is empty. Game over must then
// skip both key and file instead of building a name from nothing, while the running total can
// still be shown.
TEST_F(GameOverTest, ABoardOutsideTheEventsNamesNoKeyAndNoFile) {
  for (int board : {40, -1, 33}) {
    SCOPED_TRACE(board);
    Fresh();
    game::SaveGame::SetInt(game::PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, board);
    FakeDrift* points = StartRun();
    Record(1);
    points->totalPoints = 1200;
    EXPECT_EQ(game::PointsManager::GetPersonalBestStringConstant(), "");
    EXPECT_EQ(points->GetPersonalBest(), 1200);
    points->onGameOver();
    EXPECT_TRUE(Logged("is no event: no personal best is kept"));
    EXPECT_FALSE(Logged("PR saved"));
    size_t files = 0;
    // The whole folder is searched for the ending, since a file written with an empty or wrong
    // board name would not be found under the expected path.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (entry.path().string().find("Replay.txt") != std::string::npos) ++files;
    }
    EXPECT_EQ(files, 0u);
  }
}

TEST_F(GameOverTest, UploadAnswersReachTheLeaderboardPageOrThePlayer) {
  FakeDrift* points = StartRun();
  // The old setting is read by the member's initializer before the constructor switches debug on.
  // The destructor puts it back even when a failed ASSERT leaves the test early.
  struct DebugOn {
    bool was = engine::Application::isDebugBuild();
    DebugOn() { engine::Application::SetDebugBuild(true); }
    ~DebugOn() { engine::Application::SetDebugBuild(was); }
  } debugOn;
  world->CreateObject("LeaderboardManager")->AddComponent<game::LeaderboardScreenUpdater>();
  // The cache is filled first, so finding it empty after the upload proves that it was dropped.
  game::LeaderboardScreenUpdater::m_EntryCache = game::LeaderboardScreenUpdater::LeaderboardEntryCache{};
  points->onGameOver();
  // A new best: the page's last page of entries is dropped and the rank asked again.
  EXPECT_TRUE(Logged("New score uploaded, refreshing rank/score data..."));
  EXPECT_FALSE(game::LeaderboardScreenUpdater::m_EntryCache->has_value());
  // The queue is emptied so that the first message below can only come from the two ghost calls,
  // which are made directly here.
  game::GameMessageDisplay::pendingMessages().clear();
  game::PointsManager::OnGhostUploaded();
  game::PointsManager::OnGhostUploadFailed("busy");
  EXPECT_TRUE(Logged("Ghost uploaded to leaderboard"));
  EXPECT_TRUE(Logged("Ghost upload failed:busy"));
  ASSERT_FALSE(game::GameMessageDisplay::pendingMessages().empty());
  EXPECT_EQ(game::GameMessageDisplay::pendingMessages().front().msg, "Replay uploaded to Leaderboard.");

  game::GameMessageDisplay::pendingMessages().clear();
  // From here on the recorder answers uploads with this error, and the second game over must turn
  // it into exactly one message for the player and one log line.
  recorder->failWith = "no network";
  points->onGameOver();
  ASSERT_EQ(game::GameMessageDisplay::pendingMessages().size(), 1u);
  EXPECT_EQ(game::GameMessageDisplay::pendingMessages().front().msg, "Couldn't upload score:\nno network");
  EXPECT_TRUE(Logged("Couldn't upload score. Error: no network"));
}

// The stats must be set before the shared game over work starts, and the order of the two log
// lines shows it.
TEST_F(GameOverTest, ObstacleCoursesLogTheirStatsFirst) {
  FakeGymkhana* points = StartRun<FakeGymkhana>();
  points->onGameOver();
  ASSERT_TRUE(Logged("STATS SET"));
  // If the game over line were never logged, over would stay 0 and the comparison at the end would
  // fail, so it needs no check of its own.
  size_t stats = 0, over = 0;
  const auto& logs = game::BrimbleDebug::logs();
  for (size_t i = 0; i < logs.size(); ++i) {
    if (logs[i].message == "STATS SET") stats = i;
    if (logs[i].message == "PointsManager.onGameOver.") over = i;
  }
  EXPECT_LT(stats, over);
}

}  // namespace
