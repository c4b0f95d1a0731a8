#include "game/frame/startup/StartupHooks.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/CommandLine.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/settings/BrimbleDefaultQualitySetting.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/helpers/BrimbleHelper.h"
#include "game/frame/hints/HintManager.h"
#include "game/frame/startup/BrimbleReviews.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/save/CloudSave.h"
#include "game/frame/startup/EntryPoint.h"
#include "game/frame/startup/Gdpr.h"
#include "game/frame/text/Localization.h"
#include "game/frame/startup/TestSceneLoader.h"

namespace game {
namespace StartupHooks {

void AtRegistration() {
  BrimbleDebug::Initialize();
  BrimbleHelper::ClearSubscribers();
}

void BeforeFirstScene(engine::World& world) {
  world.MakeCurrent();
  Gdpr::Initialize();
  BrimbleHelper::Initialize();
}

void AfterFirstScene(engine::World& world) {
  world.MakeCurrent();
  BrimbleReviews::Initialize();
  // The graphics quality the player chose, from the first frames on, whichever scene starts:
  // read from the per-key store, as the save is not loaded yet (the settings store applies it
  // again when the entry scene makes the sound object).
  const std::string_view key = PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL;
  const int index = engine::Preferences::HasKey(key) ? engine::Preferences::GetInt(key, 0)
                                                     : BrimbleDefaultQualitySetting::getDefaultQualitySetting();
  constexpr int last = static_cast<int>(std::size(SettingsManager::kQualityLevels)) - 1;
  world.GetOrCreateSystem<engine::RenderSystem>().SetQualityLevel(
      SettingsManager::kQualityLevels[std::clamp(index, 0, last)]);
}

void ConfigureLocalServices(const engine::Options& options) {
  // Window runs measure waits on the system's clock; headless runs on the fixed frame.
  engine::Clock::UseSteadyClock(!options.headless);
  bool failSignIn = options.platformFail == "signin" || options.platformFail == "all";
  bool failCloud = options.platformFail == "cloud" || options.platformFail == "all";
  BrimbleSocial::SetFailSignIn(failSignIn);
  BrimbleSocial::SetAnswerDelay(options.platformDelay);
  CloudSave::SetFail(failCloud);
  CloudSave::SetDelay(options.platformDelay);
}

}  // namespace StartupHooks

void BuildBootScene(engine::World& world) {
  world.CreateObject("LoadEntryPoint")->AddComponent<LoadEntryPoint>();
}

void BuildEntryScene(engine::World& world) {
  // The store-service bridge sits outside the service group, so the start-up sign-in can
  // answer while the entry point waits for the save.
  world.CreateObject("BrimbleSocial")->AddComponent<BrimbleSocial>();

  engine::GameObject* singletons = world.CreateObject("Singletons");
  singletons->SetActive(false);
  world.CreateObject("TestSceneLoader", &singletons->transform())->AddComponent<TestSceneLoader>();
  BuildTextObject(world, &singletons->transform());
  BuildSoundObject(world, &singletons->transform());
  BuildVibrationObject(world, &singletons->transform());
  BuildHintObject(world, &singletons->transform());

  EntryPoint* entry = world.CreateObject("EntryPoint")->AddComponent<EntryPoint>();
  entry->singletons = singletons;
}

}  // namespace game
