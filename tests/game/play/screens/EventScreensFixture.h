#pragma once
// An event scene with the game's own screens (the event frame on an empty stage, no track) and
// the sound object, loaded as scene 21 "DriftTrack1" in a fresh world; helpers to read the
// screens and the sound effects that start.

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/fades/LoadingScreen.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/GameStates.h"
#include "game/play/screens/CountdownTimer.h"
#include "game/play/screens/LevelPauseScreen.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/scenes/EventScene.h"

namespace testsupport {

class EventScreensTest : public FrameTest {
 protected:
  static constexpr int kScene = 21;

  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::InstallControls(*world);
    game::Platform::Get()->Initialize(nullptr);
    world->scenes().Register(kScene, "DriftTrack1", [](engine::World& w) {
      game::BuildSoundObject(w);
      game::EventScene::BuildFrame(w, game::Leaderboard::Drift_Track_1, nullptr, false);
    });
    world->scenes().Register(3, "Loading", [](engine::World& w) { game::BuildLoadingScene(w); });
    world->scenes().Register(40, "MainMenu", [](engine::World& w) { game::BuildSoundObject(w); });
  }

  // Loads the event with the saved mode (0: a drift circuit) and runs its first frames.
  void StartEvent(int gameMode = 0) {
    game::SaveGame::SetInt("GAME_MODE", gameMode);
    game::SaveGame::SetInt("PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM", static_cast<int>(game::Leaderboard::Drift_Track_1));
    world->LoadSceneNow(kScene);
    Step(*world, 2);
  }

  game::PreGameScreen* PreGame() {
    engine::GameObject* o = world->Find("PreGame");
    return o ? o->GetComponent<game::PreGameScreen>() : nullptr;
  }
  game::CountdownTimer* Countdown() { return world->Find("CountdownOverlay")->GetComponent<game::CountdownTimer>(); }
  game::LevelPauseScreen* Pause() { return world->Find("LevelPauseOverlay")->GetComponent<game::LevelPauseScreen>(); }
  engine::GameObject* At(const std::string& path) {
    size_t slash = path.find('/');
    engine::GameObject* root = world->Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->transform().Find(path.substr(slash + 1));
    return t ? t->gameObject() : nullptr;
  }
  std::string TextAt(const std::string& path) {
    engine::GameObject* o = At(path);
    auto* label = o ? o->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : std::string("<none>");
  }
  bool Shown(const std::string& path) {
    engine::GameObject* o = At(path);
    return o && o->activeInHierarchy();
  }
  int State() { return game::GameStates::currentState; }

  // Clips of the sound effects that started in the last frame.
  std::vector<std::string> Started() {
    std::vector<std::string> out;
    for (const engine::VoiceInfo& v : world->GetOrCreateSystem<engine::AudioSystem>().PlayingVoices()) {
      if (v.oneShot && v.time <= kFrame * 1.5f) out.push_back(v.clip);
    }
    return out;
  }
  bool StartedClip(const std::string& part) {
    for (const std::string& c : Started()) {
      if (c.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

}  // namespace testsupport
