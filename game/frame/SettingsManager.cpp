#include "game/frame/SettingsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace game {

namespace {

int SaveGetInt(std::string_view key, int fallback) { return engine::Preferences::GetInt(key, fallback); }

// The device's default quality: medium on systems of API level 24 and above, else low.
int DefaultQualitySetting() { return engine::Application::apiLevel() > 23 ? 1 : 0; }

int VolumeLevel(const char* key) {
  return std::clamp(SaveGetInt(key, SettingsManager::kDefaultVolumeLevel), 0, SettingsManager::kDefaultVolumeLevel);
}

void Log(std::string_view message) { engine::Log::Write(engine::LogType::Log, message, "SettingsManager"); }

}  // namespace

float SettingsManager::GetMusicVolume() {
  return static_cast<float>(VolumeLevel(GAME_SETTINGS_MUSIC_VOLUME)) / 10.0f * 0.7f;
}

float SettingsManager::GetEffectsVolume() {
  return static_cast<float>(VolumeLevel(GAME_SETTINGS_EFFECTS_VOLUME)) / 10.0f;
}

int SettingsManager::QualityLevelSetting() {
  constexpr int last = static_cast<int>(std::size(kQualityLevels)) - 1;
  return kQualityLevels[std::clamp(SaveGetInt(GAME_SETTINGS_QUALITY_LEVEL, DefaultQualitySetting()), 0, last)];
}

void SettingsManager::OnEnable() {
  Log("SettingsManager Initializing...");
  appliedQualityLevel = QualityLevelSetting();
  isSplashScreenOn = SaveGetInt(GAME_SETTINGS_SPLASH_SCREEN, 1) == 1;
  UpdateSettings();
  Log("SettingsManager Initializing - Success");
}

void SettingsManager::UpdateSettings() {
  isSplashScreenOn = SaveGetInt(GAME_SETTINGS_SPLASH_SCREEN, 1) == 1;
  // The music player on this object (and its "SongDisplayer" panel) follows the music level;
  // this object carries no music player yet, so the update ends here.
}

}  // namespace game
