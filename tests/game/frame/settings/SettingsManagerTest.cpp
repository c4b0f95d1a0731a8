/*
 * Checks how saved settings turn into volume factors, a render quality level and the splash flags.
 * Each test writes raw values to an in-memory preference store, then reads the static volume
 * getters or adds a SettingsManager to an object and looks at the result. The preferences and the
 * API level are static state shared by the process, so the fixture replaces or restores them
 * around each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "game/frame/platform/PlatformMobile.h"
#include "game/frame/settings/SettingsManager.h"
#include "support/Fixtures.h"

using game::SettingsManager;

namespace {

class SettingsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::Use(engine::MakeMemoryPreferences());
    apiLevel_ = engine::Application::apiLevel();
  }
  void TearDown() override {
    engine::Application::SetApiLevel(apiLevel_);
    engine::Preferences::Use(nullptr);
  }

  // As a member it is built before SetUp and destroyed after TearDown.
  engine::World world;  // The save store lives on an object of the current world

 private:
  int apiLevel_ = 0;
};

}  // namespace

TEST_F(SettingsManagerTest, VolumeFactorsFollowTheSavedLevelsClampedToTheirRange) {
  struct Case {
    std::optional<int> level;  // Nothing saved when empty
    float music;
    float effects;
  };
  const Case cases[] = {
      {std::nullopt, 0.7f, 1.0f}, {10, 0.7f, 1.0f}, {1, 0.07f, 0.1f}, {5, 0.35f, 0.5f},
      {0, 0.0f, 0.0f},            {11, 0.7f, 1.0f}, {-4, 0.0f, 0.0f}, {1000000, 0.7f, 1.0f},
  };
  for (const Case& c : cases) {
    // Without this, the case with nothing saved would read a level left by an earlier one.
    engine::Preferences::DeleteAll();
    if (c.level) {
      engine::Preferences::SetInt("GAME_SETTINGS_MUSIC_VOLUME", *c.level);
      engine::Preferences::SetInt("GAME_SETTINGS_EFFECTS_VOLUME", *c.level);
    }
    EXPECT_FLOAT_EQ(SettingsManager::GetMusicVolume(), c.music) << c.level.value_or(-99);
    EXPECT_FLOAT_EQ(SettingsManager::GetEffectsVolume(), c.effects) << c.level.value_or(-99);
  }
}

// A saved level wins over the device default, which is 0 at API 23 and 1 at API 24. Saved values
// are clamped to 0..2, so 7 becomes 2 and -1 becomes 0.
TEST_F(SettingsManagerTest, EnablingAppliesTheQualityLevelWithTheDeviceDefault) {
  struct Case {
    std::optional<int> saved;
    int apiLevel;
    int level;
  };
  const Case cases[] = {
      {std::nullopt, 23, 0}, {std::nullopt, 24, 1}, {2, 23, 2}, {0, 30, 0},
      {7, 30, 2},            {-1, 30, 0},                 // Out of the table: clamped
  };
  for (const Case& c : cases) {
    engine::Preferences::DeleteAll();
    if (c.saved) engine::Preferences::SetInt("GAME_SETTINGS_QUALITY_LEVEL", *c.saved);
    engine::Application::SetApiLevel(c.apiLevel);
    // Overwrites the level the previous case applied, so it cannot pass for this one's result.
    world.GetOrCreateSystem<engine::RenderSystem>().SetQualityLevel(engine::Quality::kHighest);

    testsupport::LogCapture log;
    // No tick follows: the level must be applied and both messages logged by the time AddComponent
    // returns.
    world.CreateObject("Sound")->AddComponent<SettingsManager>();
    EXPECT_EQ(world.GetOrCreateSystem<engine::RenderSystem>().qualityLevel(), c.level)
        << c.saved.value_or(-99) << " at API " << c.apiLevel;
    EXPECT_TRUE(log.Contains("SettingsManager Initializing..."));
    EXPECT_TRUE(log.Contains("SettingsManager Initializing - Success"));
  }
}

TEST_F(SettingsManagerTest, SplashSettingIsReadButTheSplashNeverStarts) {
  engine::Preferences::SetInt("GAME_SETTINGS_SPLASH_SCREEN", 0);
  auto* settings = world.CreateObject("Sound")->AddComponent<SettingsManager>();
  EXPECT_FALSE(settings->isSplashScreenOn);
  engine::Preferences::SetInt("GAME_SETTINGS_SPLASH_SCREEN", 1);
  settings->UpdateSettings();
  EXPECT_TRUE(settings->isSplashScreenOn);
  // Stays false even with the setting at 1, since the saved value reaches only isSplashScreenOn.
  EXPECT_FALSE(settings->isSplashScreenEnabled());
}
