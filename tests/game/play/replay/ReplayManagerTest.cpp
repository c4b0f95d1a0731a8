// The replay manager on the first drift track: recording the player car, game over and restart,
// the personal-best ghost racing the next run, watching the last run with its controls, and
// downloaded replays that name no event.

#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Compression.h"
#include "engine/platform/Files.h"
#include "game/play/effects/Smoke.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/replay/ReplayCamera.h"
#include "game/play/replay/ReplayDebugPicker.h"
#include "game/play/replay/ReplayXml.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/scenes/GameScenes.h"
#include "game/vehicle/control/AxisCarController.h"
#include "support/Fixtures.h"

namespace {

using game::GameStates;
using game::ReplayManager;
using State = ReplayManager::ReplayState;
using Filter = game::LeaderboardTypes::GhostCarFilterType;

// Counts the physics steps, so a test steps exactly as many as it means.
class StepCounter : public engine::Behaviour {
 public:
  void FixedUpdate() override { ++steps; }
  int steps = 0;
};

class ReplayScene : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::InstallControls(*world);
    game::RegisterGameScenes(world->scenes());
    game::Platform::Get()->Initialize(nullptr);
    engine::GameObject* counter = world->CreateObject("StepCounter");
    world->DontDestroyOnLoad(counter);
    counter_ = counter->AddComponent<StepCounter>();
  }
  void TearDown() override {
    world.reset();
    FrameTest::TearDown();
  }

  ReplayManager& replays() { return ReplayManager::Instance(); }
  // The first drift track, loaded at once, after its first frame.
  void LoadTrack() {
    world->LoadSceneNow(21);
    testsupport::Step(*world, 1);
    ASSERT_NE(game::GameEntryPoint::levelManager, nullptr);
  }
  game::PreGameScreen* PreGame() { return world->Find("PreGame")->GetComponent<game::PreGameScreen>(); }
  game::PlayerManager* Player() { return game::GameEntryPoint::levelManager->playerManager.get(); }
  engine::Rigidbody* PlayerBody() { return Player()->playerRigidBody.get(); }
  // Play, straight into the run (as after a retry: no countdown).
  void StartRun() {
    game::PreGameScreen::IsReloadingEventScene = true;
    PreGame()->Play();
    // As the reloaded screen's start does once it has played.
    game::PreGameScreen::IsReloadingEventScene = false;
    ASSERT_EQ(GameStates::currentState, GameStates::RUNNING);
  }
  void Steps(int n) {
    int target = counter_->steps + n;
    while (counter_->steps < target) testsupport::Step(*world, 1);
  }
  void Hold(const char* action, float value) { engine::Input::player(0).SetScriptedValue(action, value); }
  void Press(const char* action) {
    Hold(action, 1.0f);
    testsupport::Step(*world, 1);
    Hold(action, 0.0f);
    testsupport::Step(*world, 1);
  }
  // A run at full throttle for `steps` physics steps, ended as finished; the throttle is let go.
  void RecordRun(int steps) {
    LoadTrack();
    StartRun();
    Hold("Throttle", 1.0f);
    Steps(steps);
    Hold("Throttle", 0.0f);
    game::GameEntryPoint::levelManager->GameOver(true);
  }
  std::filesystem::path BestFile() { return dir.path() / "Drift_Track_1_PBReplay.txt"; }
  std::vector<game::AxisCarController*> Cars() { return world->FindObjectsOfType<game::AxisCarController>(); }

  engine::Ref<StepCounter> counter_;
};

TEST_F(ReplayScene, TheRunRecordsAKeyEveryFiveRunningStepsFromItsFirstAndNoneWhilePaused) {
  LoadTrack();
  StartRun();
  Hold("Throttle", 1.0f);
  // The manager's step runs before the car's: the first running step takes key 0.
  Steps(1);
  ASSERT_EQ(replays().CurrentState(), State::Recording);
  ASSERT_NE(replays().currentRecording, nullptr);
  const std::vector<ReplayManager::ReplayKey_Car>& keys = replays().currentRecording->data.keys;
  EXPECT_EQ(keys.size(), 1u);
  EXPECT_EQ(replays().currentRecording->data.levelName, "DriftTrack1");
  EXPECT_GE(keys.capacity(), ReplayManager::kKeyCapacity);
  Steps(4);
  EXPECT_EQ(keys.size(), 1u);
  Steps(1);
  EXPECT_EQ(keys.size(), 2u);  // Running step 6
  GameStates::currentState = GameStates::PAUSED;
  Steps(12);
  EXPECT_EQ(keys.size(), 2u);
  GameStates::currentState = GameStates::RUNNING;
  Steps(4);
  EXPECT_EQ(keys.size(), 2u);  // Running step 10
  Steps(1);
  EXPECT_EQ(keys.size(), 3u);  // Running step 11: five after the key before the pause
  Steps(500 - 11);
  ASSERT_EQ(keys.size(), 100u);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i].frame, static_cast<int32_t>(i));
  // The car drove: on the throttle (as its aids hand it on), in a forward gear, away from where it
  // started.
  EXPECT_GT(keys.back().throttleInput, 0);
  EXPECT_GE(keys.back().gear, 2);
  EXPECT_GT(glm::distance(keys.back().position.ToVector3(), keys.front().position.ToVector3()), 20.0f);
  EXPECT_EQ(keys.back().velocity, ReplayManager::Vector3Serializer());
}

TEST_F(ReplayScene, GameOverKeepsTheRecordingAndItsFileThenTheNextRunRacesItsGhost) {
  RecordRun(200);
  EXPECT_EQ(replays().CurrentState(), State::Idle);
  ASSERT_NE(replays().currentRecording, nullptr);
  EXPECT_EQ(replays().currentRecording->data.keys.size(), 40u);
  std::optional<std::string> text = engine::Files::ReadAll(BestFile());
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(engine::Base64::Decode(*text), replays().GetlastReplayDataCompressed());
  const ReplayManager::ReplayData recorded = replays().currentRecording->data;

  // The next visit asks the platform for the personal-best ghost.
  game::SaveGame::SetInt("SELECTED_GHOST_FILTER", 1);
  LoadTrack();
  ASSERT_TRUE(replays().HasGhostReplayData(game::Leaderboard::Drift_Track_1, Filter::OnlyMe));
  EXPECT_EQ(*replays().pendingGhostReplayData, recorded);
  ASSERT_EQ(Cars().size(), 1u);
  engine::Vec3 playerStart = PlayerBody()->position();
  StartRun();
  Steps(1);
  std::vector<game::AxisCarController*> cars = Cars();
  ASSERT_EQ(cars.size(), 2u);
  engine::GameObject* ghost = cars[0]->gameObject() == Player()->PlayerObject.get() ? cars[1]->gameObject()
                                                                                     : cars[0]->gameObject();
  engine::Rigidbody* body = ghost->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->isKinematic());
  for (engine::Collider* c : ghost->GetComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
  // The ghost makes no smoke of the player's slides; the player's car does.
  EXPECT_FALSE(ghost->GetComponentInChildren<game::Smoke>(true)->enabled());
  EXPECT_TRUE(Player()->PlayerObject->GetComponentInChildren<game::Smoke>(true)->enabled());
  EXPECT_TRUE(replays().currentReplay->isGhost);
  // Key k after 0.1 k s, the timing of the player's own keys.
  int stepped = 1;
  for (int k : {1, 2, 10, 30}) {
    Steps(5 * k - stepped);
    stepped = 5 * k;
    SCOPED_TRACE(k);
    EXPECT_LT(glm::distance(body->position(), recorded.keys[static_cast<size_t>(k)].position.ToVector3()), 1e-3f);
  }
  EXPECT_EQ(Cars().size(), 2u);  // One ghost a run
  // The player, who never touched the throttle, stayed behind.
  EXPECT_LT(glm::distance(PlayerBody()->position(), playerStart), 1.0f);
  EXPECT_GT(glm::distance(body->position(), playerStart), 10.0f);

  // The run ends: the ghost stops where it stands.
  game::GameEntryPoint::levelManager->GameOver(true);
  EXPECT_EQ(replays().currentReplay, nullptr);
  engine::Vec3 stopped = body->position();
  Steps(10);
  EXPECT_EQ(body->position(), stopped);
}

TEST_F(ReplayScene, RestartDropsTheRecordingAndLeavesTheBestsFileAndTheRetryRecordsItsOwnCar) {
  RecordRun(50);
  std::optional<std::string> before = engine::Files::ReadAll(BestFile());
  ASSERT_TRUE(before.has_value());
  LoadTrack();
  StartRun();
  Steps(100);
  ASSERT_NE(replays().currentRecording, nullptr);
  engine::Ref<game::PreGameScreen> screen(PreGame());
  Press("Restart");
  EXPECT_EQ(replays().CurrentState(), State::Idle);
  EXPECT_EQ(replays().currentRecording, nullptr);
  EXPECT_EQ(replays().GetlastReplayDataCompressed(), std::vector<uint8_t>{});
  // The run goes on under the restart's fade: nothing is recorded until the scene is back.
  Steps(5);
  EXPECT_EQ(replays().currentRecording, nullptr);
  EXPECT_EQ(engine::Files::ReadAll(BestFile()), before);

  // The retry's screen starts the run by itself, and it records the new scene's car from its
  // first step.
  for (int i = 0; i < 64 * 4 && !(world->activeScene().number == 21 && !screen.get() && world->Find("PreGame") &&
                                   !game::PreGameScreen::IsReloadingEventScene);
       ++i) {
    testsupport::Step(*world, 1);
  }
  ASSERT_EQ(world->activeScene().number, 21);
  ASSERT_EQ(GameStates::currentState, GameStates::RUNNING);
  Steps(26);
  ASSERT_NE(replays().currentRecording, nullptr);
  EXPECT_EQ(replays().currentRecording->data.keys.size(), 6u);
  EXPECT_EQ(replays().currentRecording->car->gameObject(), Player()->PlayerObject.get());
}

class WatchedReplay : public ReplayScene {
 protected:
  // A run of 20 keys, then the scene again in the replay state, as the post-game screen does it.
  void WatchRun() {
    RecordRun(100);
    recorded = replays().currentRecording->data;
    ASSERT_EQ(recorded.keys.size(), 20u);
    GameStates::currentState = GameStates::REPLAY;
    LoadTrack();
    ASSERT_EQ(replays().CurrentState(), State::Playback);
  }
  // Steps until the replay ends (at most `limit` steps); the steps it took.
  int StepsToEnd(int limit) {
    int n = 0;
    while (replays().CurrentState() == State::Playback && n < limit) {
      Steps(1);
      ++n;
    }
    return n;
  }
  engine::Vec3 Key(size_t k) const { return recorded.keys[k].position.ToVector3(); }
  ReplayManager::ReplayData recorded;
};

TEST_F(WatchedReplay, TheLastRunPlaysOnThePlayerCarToItsLastKeyAndEndsTheRunOnce) {
  WatchRun();
  EXPECT_NE(world->FindWithTag("MainCamera")->GetComponent<game::ReplayCamera>(), nullptr);
  Steps(5);
  EXPECT_LT(glm::distance(PlayerBody()->position(), Key(1)), 1e-3f);
  EXPECT_TRUE(PlayerBody()->isKinematic());
  float throttle = 0, brake = 0, steering = 0, handbrake = 0;
  int32_t gear = 0;
  ASSERT_TRUE(replays().OverrideInputForPlayback(throttle, brake, steering, handbrake, gear));
  EXPECT_EQ(throttle, recorded.keys[1].throttleInput / 127.0f);
  EXPECT_EQ(gear, recorded.keys[1].gear);
  EXPECT_NEAR(replays().CurrentReplayProgressPCT(), 1.0f / 20.0f, 1e-6f);
  // Key 19 is reached at step 95, where the replay ends.
  EXPECT_EQ(StepsToEnd(200), 90);
  EXPECT_EQ(replays().CurrentState(), State::Idle);
  EXPECT_EQ(GameStates::currentState, GameStates::GAME_OVER);
  EXPECT_EQ(PreGame()->gameOvers(), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  testsupport::Step(*world, 1);
  EXPECT_EQ(world->FindWithTag("MainCamera")->GetComponent<game::ReplayCamera>(), nullptr);
  Steps(20);
  EXPECT_EQ(PreGame()->gameOvers(), 1);
  // The recording stays the last run: it can be watched again.
  EXPECT_NE(replays().currentRecording, nullptr);
}

TEST_F(WatchedReplay, RewoundPastTheFirstKeyTheCarStandsThereThenPlaysForwardToTheEnd) {
  WatchRun();
  Steps(7);
  Hold("Rewind", 1.0f);
  // Back past key 0, until the step count within the key is at its top: forward play then
  // starts from above the key's last step.
  int guard = 0;
  while (!(replays().currentReplay->currentFrame < -1 && replays().currentReplay->framesIntoKeyframe == 5) &&
         guard++ < 200) {
    Steps(1);
  }
  ASSERT_LT(guard, 200);
  EXPECT_EQ(replays().playbackSpeed, -1.0f);
  EXPECT_LT(glm::distance(PlayerBody()->position(), Key(0)), 1e-5f);
  float throttle = 0, brake = 0, steering = 0, handbrake = 0;
  int32_t gear = 0;
  EXPECT_FALSE(replays().OverrideInputForPlayback(throttle, brake, steering, handbrake, gear));
  EXPECT_EQ(replays().CurrentReplayProgressPCT(), 0.0f);
  // Let go between two steps, as the controls do on the frame the rewind is released.
  Hold("Rewind", 0.0f);
  replays().playbackSpeed = 1.0f;
  int lowest = replays().currentReplay->currentFrame;
  Steps(3);
  EXPECT_LT(glm::distance(PlayerBody()->position(), Key(0)), 1e-5f);  // Still counting back up to key 0
  EXPECT_GT(StepsToEnd(400), 0);
  EXPECT_EQ(replays().CurrentState(), State::Idle);
  EXPECT_EQ(PreGame()->gameOvers(), 1);
  EXPECT_LT(lowest, 0);
}

TEST_F(WatchedReplay, PauseStopsTheClockAndFastForwardEasesTowardItsTarget) {
  struct Row {
    float axis;
    float target;
  };
  for (Row row : {Row{0.0f, 1.0f}, Row{0.1f, 1.0f}, Row{0.55f, 0.825f}, Row{1.0f, 3.0f}, Row{2.0f, 3.0f}}) {
    EXPECT_NEAR(ReplayManager::FastForwardTarget(row.axis), row.target, 1e-6f) << row.axis;
  }
  WatchRun();
  Press("PlayPause");
  EXPECT_EQ(replays().playbackSpeed, 0.0f);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(testsupport::Rumble().isPaused);
  int frame = replays().currentReplay->currentFrame;
  testsupport::Step(*world, 30);
  EXPECT_EQ(replays().currentReplay->currentFrame, frame);
  Press("PlayPause");
  EXPECT_FALSE(testsupport::Rumble().isPaused);
  // A full press eases toward three times the speed; the speed follows the time scale.
  Hold("FastForward", 1.0f);
  testsupport::Step(*world, 24);
  ASSERT_EQ(replays().CurrentState(), State::Playback);
  EXPECT_GT(engine::Time::timeScale(), 2.5f);
  EXPECT_EQ(replays().playbackSpeed, engine::Time::timeScale());
  Hold("FastForward", 0.0f);
  Press("Exit");
  EXPECT_EQ(replays().CurrentState(), State::Idle);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(PreGame()->gameOvers(), 1);
}

TEST_F(ReplayScene, ADownloadedReplayNamingNoEventSceneIsRefusedAndChangesNothing) {
  struct Row {
    std::optional<std::string> name;
    int32_t index;
    const char* logged;
  };
  const Row rows[] = {
      {std::nullopt, -1, "No level name specified in replay file!"},
      {"", -1, "No level name specified in replay file!"},
      {"Menu", -1, "The replay names no event scene (\"Menu\")"},
      {"../DriftTrack1", -1, "The replay names no event scene"},
      {"DriftTrack1 ", 21, "The replay names no event scene"},
      {"drifttrack1", -1, "The replay names no event scene"},
      {std::nullopt, 40, "The replay names no event scene (40)"},
      {"", 6, "The replay names no event scene (6)"},
      {std::nullopt, 3, "The replay names no event scene (3)"},
  };
  LoadTrack();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.logged);
    auto recording = std::make_shared<ReplayManager::ReplayInstance>();
    replays().currentRecording = recording;
    ReplayManager::ReplayData data;
    data.levelName = row.name;
    data.levelIndex = row.index;
    testsupport::LogCapture log;
    EXPECT_FALSE(replays().StartReplayFromReplayData(data));
    EXPECT_TRUE(log.Contains(row.logged));
    EXPECT_EQ(GameStates::currentState, GameStates::PREGAME);
    EXPECT_EQ(replays().CurrentState(), State::Idle);
    EXPECT_EQ(replays().currentRecording, recording);
    EXPECT_EQ(replays().currentReplay, nullptr);
    EXPECT_FALSE(game::AutoFade::Fading());
  }
}

TEST_F(ReplayScene, ADownloadedReplayOfAnEventLoadsItAndPlaysOnTheReplaysCar) {
  for (auto [name, index] : {std::pair<std::optional<std::string>, int32_t>{"DriftTrack1", -1}, {std::nullopt, 21}}) {
    Fresh();
    SetUp();
    world->MakeCurrent();
    LoadTrack();
    replays().currentRecording = std::make_shared<ReplayManager::ReplayInstance>();
    ReplayManager::ReplayData data;
    data.levelName = name;
    data.levelIndex = index;
    data.carIndex = game::PlayerManager::SUPRA;
    data.keys.resize(12);
    for (size_t k = 0; k < data.keys.size(); ++k) data.keys[k].position = {0.0f, 0.6f, 12.0f + static_cast<float>(k)};
    ASSERT_TRUE(replays().StartReplayFromReplayData(data));
    EXPECT_EQ(GameStates::currentState, GameStates::REPLAY);
    EXPECT_EQ(replays().CurrentState(), State::Playback);
    EXPECT_EQ(replays().currentRecording, nullptr);
    EXPECT_TRUE(game::AutoFade::Fading());
    testsupport::LogCapture log;
    for (int i = 0; i < 64 * 6 && !log.Contains("Starting playback of 12 keys"); ++i) testsupport::Step(*world, 1);
    EXPECT_TRUE(log.Contains("Starting playback of 12 keys"));
    EXPECT_EQ(world->activeScene().number, 21);
    EXPECT_EQ(Player()->PlayerObject->name.find("Player_Supra"), 0u);
  }
}

TEST_F(ReplayScene, TheRecorderStopsAtTheKeysTheReaderTakesAndAFullRecordingReadsBack) {
  LoadTrack();
  StartRun();
  Steps(1);
  ASSERT_NE(replays().currentRecording, nullptr);
  // The longest text each key can take.
  ReplayManager::ReplayKey_Car widest;
  widest.frame = 99999;
  widest.position = {-1.17549435e-38f, -1.17549435e-38f, -1.17549435e-38f};
  widest.velocity = widest.position;
  widest.rotation = {255, 255, 255};
  widest.throttleInput = widest.steeringInput = widest.brakeInput = -128;
  widest.handbrakeInput = false;
  widest.gear = 255;
  replays().currentRecording->data.keys.assign(game::replay::kMaxKeys - 1, widest);
  testsupport::LogCapture log;
  Steps(30);
  EXPECT_EQ(replays().currentRecording->data.keys.size(), game::replay::kMaxKeys);
  int full = 0;
  for (const std::string& line : log.lines) full += line.find("The replay is full at 100000 keys") != std::string::npos;
  EXPECT_EQ(full, 1);
  std::vector<uint8_t> bytes = replays().GetlastReplayDataCompressed();
  EXPECT_LE(bytes.size(), game::replay::kMaxReplayBytes);
  std::unique_ptr<ReplayManager::ReplayData> back = ReplayManager::GetReplayDataFromCompressedBuffer(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->keys.size(), game::replay::kMaxKeys);
}

TEST_F(ReplayScene, DeveloperReplayFilesAreGzipBesideTheDataFolderAndReadAsGzipOrZlib) {
  // The files go beside the data folder, so this test's data folder is one level down.
  ASSERT_TRUE(engine::Application::SetPersistentDataPath(dir.path() / "data"));
  EXPECT_EQ(ReplayManager::ReplayFolderPath(), dir.path() / "Replays");
  LoadTrack();
  ReplayManager::ReplayData data;
  data.levelName = "DriftTrack1";
  data.keys.resize(3);
  std::vector<uint8_t> bytes = game::replay::WriteXml(data);
  ASSERT_TRUE(replays().WriteReplayFile_Test(bytes));
  ASSERT_TRUE(replays().WriteReplayFile_Test(bytes));
  std::filesystem::path first = dir.path() / "Replays" / "Replay0_DriftTrack1.replay";
  ASSERT_TRUE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "Replays" / "Replay1_DriftTrack1.replay"));
  std::optional<std::string> gz = engine::Files::ReadAll(first);
  ASSERT_TRUE(gz.has_value());
  ASSERT_GE(gz->size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>((*gz)[0]), 0x1f);  // The gzip header
  EXPECT_EQ(static_cast<uint8_t>((*gz)[1]), 0x8b);
  // A zlib stream of the same bytes.
  uLongf size = compressBound(bytes.size());
  std::string zlib(size, '\0');
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(zlib.data()), &size, bytes.data(), bytes.size()), Z_OK);
  zlib.resize(size);
  ASSERT_TRUE(engine::Files::WriteAtomically(dir.path() / "Replays" / "z.replay", zlib));
  // A stream that inflates beyond what a replay may be, and one cut short.
  ASSERT_TRUE(engine::Files::WriteAtomically(dir.path() / "Replays" / "bomb.replay",
                                             engine::Compression::Gzip(std::string(game::replay::kMaxReplayBytes + 1, '<'))));
  ASSERT_TRUE(engine::Files::WriteAtomically(dir.path() / "Replays" / "cut.replay", gz->substr(0, gz->size() - 4)));

  replays().LoadLocalReplay();
  auto* picker = replays().gameObject()->GetComponent<game::ReplayDebugPicker>();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->replayFilenames, (std::vector<std::string>{"Replay0_DriftTrack1.replay", "Replay1_DriftTrack1.replay",
                                                               "bomb.replay", "cut.replay", "z.replay"}));
  for (const char* bad : {"bomb.replay", "cut.replay", "missing.replay"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(replays().LoadReplayFromFile(dir.path() / "Replays" / bad));
    EXPECT_EQ(replays().CurrentState(), State::Idle);
  }
  testsupport::LogCapture log;
  EXPECT_TRUE(replays().LoadReplayFromFile(dir.path() / "Replays" / "z.replay"));
  EXPECT_TRUE(log.Contains("Successfully loaded replay file: "));
  EXPECT_EQ(replays().CurrentState(), State::Playback);
  replays().StopPlayback();
  game::AutoFade::existing()->m_Fading = false;
  EXPECT_TRUE(replays().LoadReplayFromFile(first));

  // Outside debug builds the facility does nothing.
  engine::Application::SetDebugBuild(false);
  EXPECT_FALSE(replays().WriteReplayFile_Test(bytes));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Replays" / "Replay2_DriftTrack1.replay"));
  EXPECT_FALSE(replays().LoadReplayFromFile(first));
  engine::Application::SetDebugBuild(true);
}

}  // namespace
