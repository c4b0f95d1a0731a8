#pragma once
// A fresh world for the level-session tests: the game frame's fixture (the world brings the run's
// fresh state), and spy parts that write what the level manager asks of them to `calls`.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/GameStates.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/hud/ScoreHUD.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/GUI_InputManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelData.h"
#include "game/play/session/LevelManager.h"
#include "game/play/session/LevelTypeStates.h"
#include "game/play/session/ScreenManager.h"
#include "game/play/track/DirectionChecker.h"
#include "game/progression/EventChallengeManager.h"
#include "game/frame/FrameFixture.h"

namespace testsupport {

using Calls = std::vector<std::string>;

inline std::string StateName(int s) { return std::to_string(s); }
// The replay manager's state: 0 idle, 1 recording, 2 playback.
inline std::string ReplayStateName() {
  return std::to_string(static_cast<int>(game::ReplayManager::Instance().CurrentState()));
}
// A recording in progress, as the first running step starts one on the player car.
inline void PrimeRecording() {
  game::ReplayManager& replays = game::ReplayManager::Instance();
  replays.currentRecording = std::make_shared<game::ReplayManager::ReplayInstance>();
  replays.replayState = game::ReplayManager::ReplayState::Recording;
}

class SpyPlayer : public game::PlayerManager {
 public:
  explicit SpyPlayer(Calls* c) : PlayerManager(NoCar{}), calls(c) {}
  void Update() override { calls->push_back("Player.Update"); }
  void MakeKinematic() override { calls->push_back("Player.MakeKinematic"); }
  void MuteAllAudioSources() override { muted = true; }
  void UnMuteAllAudioSources() override { muted = false; }
  Calls* calls;
  bool muted = false;
};

class SpyHud : public game::ScoreHUD {
 public:
  explicit SpyHud(Calls* c) : ScoreHUD(NoLabels{}), calls(c) {}
  void Update() override { calls->push_back("HUD.Update"); }
  Calls* calls;
};

class SpyPoints : public game::PointsManager {
 public:
  explicit SpyPoints(Calls* c) : calls(c) {}
  void Update() override { calls->push_back("Points.Update"); }
  bool CheckCorrectDirection() override { return true; }
  void onGameOver() override {
    calls->push_back("Points.onGameOver state=" + StateName(game::GameStates::currentState) +
                     " challengeNotices=" + std::to_string(game::EventChallengeManager::Instance()->notices.size()) +
                     " replay=" + ReplayStateName());
  }
  Calls* calls;
};

class SpyInput : public game::GUI_InputManager {
 public:
  explicit SpyInput(Calls* c) : calls(c) {}
  void Update() override { calls->push_back("Input.Update"); }
  Calls* calls;
};

class SpyScreens : public game::ScreenManager {
 public:
  explicit SpyScreens(Calls* c) : ScreenManager(NoScene{}), calls(c) {
    if (engine::GameObject* o = engine::World::Current().Find("PreGame")) pregameScreen = o->GetComponent<game::PreGameScreen>();
  }
  void Update() override { calls->push_back("Screen.Update"); }
  Calls* calls;
};

class SpyPreGame : public game::PreGameScreen {
 public:
  static inline Calls* calls = nullptr;
  void OnGameOver() override {
    if (calls) {
      calls->push_back("PreGame.OnGameOver replay=" + ReplayStateName());
    }
  }
};

class SessionTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::InstallControls(*world);
    game::Platform::Get()->Initialize(nullptr);
    SpyPreGame::calls = &calls;
    // The rumble service, kept across the event scenes as the entry scene's one is.
    Rumble();
  }
  void TearDown() override {
    SpyPreGame::calls = nullptr;
    world.reset();
    FrameTest::TearDown();
  }

  game::LevelParts SpyParts() {
    game::LevelParts p;
    p.playerManager = [this] {
      auto spy = std::make_unique<SpyPlayer>(&calls);
      player = spy.get();
      return spy;
    };
    p.guiInputManager = [this] { return std::make_unique<SpyInput>(&calls); };
    p.scoreHUD = [this] {
      auto spy = std::make_unique<SpyHud>(&calls);
      hud = spy.get();
      return spy;
    };
    p.pointsManager = [this](bool) { return std::make_unique<SpyPoints>(&calls); };
    p.screenManager = [this](game::PlayerManager*) { return std::make_unique<SpyScreens>(&calls); };
    return p;
  }

  // Loads an event scene holding `extra` and the scene root, with the saved mode, and runs its
  // first frame; the calls of that frame are forgotten.
  game::LevelManager* StartEvent(int gameMode, game::LevelParts parts,
                                 std::function<void(engine::World&)> extra = nullptr) {
    game::SaveGame::SetInt("GAME_MODE", gameMode);
    world->scenes().Register(120, "Event", [extra](engine::World& w) {
      w.CreateObject("PreGame")->AddComponent<SpyPreGame>();
      if (extra) extra(w);
      w.CreateObject("GameEntryPoint")->AddComponent<game::GameEntryPoint>();
    });
    world->LoadSceneNow(120);
    world->FindObjectOfType<game::GameEntryPoint>()->parts = std::move(parts);
    Step(*world, 1);
    calls.clear();
    // The persistent services keep what an earlier event of this test told them.
    game::EventChallengeManager::Instance()->notices.clear();
    return game::GameEntryPoint::levelManager;
  }

  int Stat(const char* name) {
    auto* mobile = platform();
    return mobile && mobile->statsAndAchievements() ? mobile->statsAndAchievements()->GetStat_Int(name) : -1;
  }

  Calls calls;
  SpyPlayer* player = nullptr;
  SpyHud* hud = nullptr;
};

// A session test whose sound object knows a level manager exists while an event runs, as the
// game's start-up wires it.
class EventSoundTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    game::AudioSingleton::levelManagerExists = [] { return game::GameEntryPoint::levelManager != nullptr; };
  }
  void TearDown() override {
    game::AudioSingleton::levelManagerExists = nullptr;
    SessionTest::TearDown();
  }
};

}  // namespace testsupport
