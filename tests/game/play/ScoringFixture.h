#pragma once
// A run's score and HUD without a car or a track: the level-session fixture with the HUD's labels
// in the scene, a level manager whose points manager reads a fake car, the sound object (the
// tests look at which effect sources play) and a platform that keeps the uploads and unlocks.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/hints/HintManager.h"
#include "game/frame/platform/PlatformMobile.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/play/SessionFixture.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/hud/ShakeText.h"

namespace testsupport {

// A points manager of either kind whose car is whatever the test says.
template <class Base>
class FakeCarPoints : public Base {
 public:
  game::PointsManager::CarReading car;
  void Drive(float sideways, float forward, bool onGround = true, bool reverse = false) {
    car.found = true;
    car.localVelocity = {sideways, 0.0f, forward};
    car.allWheelsOnGround = onGround;
    car.reverse = reverse;
  }

 protected:
  game::PointsManager::CarReading ReadCar() override { return car; }
};
using FakeDrift = FakeCarPoints<game::DriftPointsManager>;
using FakeGymkhana = FakeCarPoints<game::GymkhanaPointsManager>;

// The phone platform, except that uploads and unlocks are kept (and an upload can fail).
class RecordingPlatform : public game::PlatformMobile {
 public:
  struct Upload {
    game::Leaderboard board;
    int score;
    std::vector<int> details;
    game::Bytes replay;
  };
  void UploadScore(game::Leaderboard leaderboard, int score, const std::vector<int>& details,
                   const game::Bytes& replayData, game::PlatformAPISuccessWithResult<bool> onSuccess,
                   game::PlatformAPIFailed onFail, game::PlatformAPISuccess, game::PlatformAPIFailed) override {
    uploads.push_back({leaderboard, score, details, replayData});
    if (!failWith.empty()) {
      if (onFail) onFail(failWith);
    } else if (onSuccess) {
      onSuccess(true);
    }
  }
  void UnlockAchievement(std::string_view id) override { unlocked.emplace_back(id); }
  std::vector<Upload> uploads;
  std::vector<std::string> unlocked;
  std::string failWith;
};

class ScoringTest : public EventSoundTest {
 protected:
  void SetUp() override {
    EventSoundTest::SetUp();
    hudBuilt_ = false;
    game::BrimbleDebug::Initialize();
    engine::GameObject* object = world->CreateObject("RecordingPlatform");
    world->DontDestroyOnLoad(object);
    recorder = object->AddComponent<RecordingPlatform>();
    game::Platform::Replace(recorder);
    game::LeaderboardScreenUpdater::ClearCache();
    game::HintManager::ClearSpecialCircumstances();
  }
  void TearDown() override {
    game::GameEntryPoint::levelManager = nullptr;
    level.reset();
    game::LeaderboardScreenUpdater::ClearCache();
    game::HintManager::ClearSpecialCircumstances();
    game::BonusDisplay::ResetState();
    EventSoundTest::TearDown();
  }

  // The HUD's labels as the event scenes carry them; `withLabels` false leaves them out.
  void BuildHud(bool withLabels = true) {
    world->BeginBuild();
    game::BuildSoundObject(*world);
    if (withLabels) {
      engine::Canvas* hud = engine::CreateCanvas(*world, "InGameOverlay");
      engine::RectTransform* canvas = engine::CreateUiObject(*world, "Canvas", &hud->transform());
      engine::RectTransform* safe = engine::CreateUiObject(*world, "SafeRegionScale", &canvas->transform());
      engine::CreateUiObject(*world, "GUI_Points", &safe->transform())->gameObject()->AddComponent<engine::Text>();
      engine::RectTransform* combo = engine::CreateUiObject(*world, "GUI_Points_Added", &safe->transform(),
                                                            engine::Vec2(100.0f), engine::Vec2(0.0f, 300.0f));
      combo->gameObject()->AddComponent<engine::Text>();
      combo->gameObject()->AddComponent<game::ShakeText>();
      engine::RectTransform* laps = engine::CreateUiObject(*world, "TimeLaps", &safe->transform());
      engine::CreateUiObject(*world, "label", &laps->transform())->gameObject()->AddComponent<engine::Text>();
      engine::CreateUiObject(*world, "GUI_Laps_Time", &laps->transform())->gameObject()->AddComponent<engine::Text>();
    }
    world->EndBuild();
  }

  // A drift event's level manager (board 14 unless the save says otherwise) with the real HUD and
  // a fake car's score.
  template <class Points = FakeDrift>
  Points* StartRun(bool withLabels = true) {
    game::GameEntryPoint::levelManager = nullptr;
    level.reset();
    if (!hudBuilt_) BuildHud(withLabels);
    hudBuilt_ = true;
    game::LevelParts parts = SpyParts();
    parts.scoreHUD = [] { return std::make_unique<game::ScoreHUD>(); };
    Points* made = nullptr;
    parts.pointsManager = [&made](bool) {
      auto p = std::make_unique<Points>();
      made = p.get();
      return p;
    };
    level = std::make_unique<game::DriftLevelManager>(false, parts);
    game::GameEntryPoint::levelManager = level.get();
    game::GameStates::currentState = game::GameStates::RUNNING;
    return made;
  }

  game::ScoreHUD& hud() { return *level->scoreHUD; }
  engine::Text* Label(const char* path) {
    engine::Transform* t = world->Find("InGameOverlay")->transform().Find(path);
    return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
  }
  engine::Text* Total() { return Label("Canvas/SafeRegionScale/GUI_Points"); }
  engine::Text* Combo() { return Label("Canvas/SafeRegionScale/GUI_Points_Added"); }
  game::ShakeText* Shake() { return Combo()->GetComponent<game::ShakeText>(); }

  // Effect sources: stopped before a step, asked after it.
  engine::AudioSource* Sound(int k) { return game::AudioSingleton::instance()->soundEffectAudioSources.at(k).get(); }
  void Hush() {
    for (auto& s : game::AudioSingleton::instance()->soundEffectAudioSources) {
      if (engine::AudioSource* source = s.get()) source->Stop();
    }
  }

  // Frames of the world (the HUD's components) with the points manager's tick and the HUD in
  // between, as the level manager runs them, at a pinned frame time.
  void RunFrames(game::PointsManager& points, int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
      world->Tick(dt);
      hud().Update();
      points.Tick(dt);
    }
  }

  bool Logged(const std::string& text) {
    for (const auto& line : game::BrimbleDebug::logs()) {
      if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
  }

  RecordingPlatform* recorder = nullptr;
  std::unique_ptr<game::LevelManager> level;

 private:
  bool hudBuilt_ = false;
};

}  // namespace testsupport
