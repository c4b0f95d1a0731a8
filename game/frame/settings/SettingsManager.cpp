/*
 * Turns saved integer levels into volume factors, a quality level and the state of the music
 * player. Values are read from SaveGame at each call, so a changed music or quality setting
 * reaches the player or renderer when UpdateSettings or ApplyQualityLevel runs again. OnEnable
 * applies the quality first and then runs UpdateSettings.
 */
#include "game/frame/settings/SettingsManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/music/MusicAudioManager.h"
#include "game/frame/settings/BrimbleDefaultQualitySetting.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

namespace {

int VolumeLevel(std::string_view key) {
  const int level = SaveGame::GetInt(key, SettingsManager::kDefaultVolumeLevel);
  // Saved values out of range are pulled to the nearest end: 14 counts as 10 and -3 as 0.
  return std::clamp(level, 0, SettingsManager::kDefaultVolumeLevel);
}

}  // namespace

float SettingsManager::GetMusicVolume() {
  // Level 5 gives 0.5 x 0.7 = 0.35.
  return static_cast<float>(VolumeLevel(PlayerPrefsConstants::GAME_SETTINGS_MUSIC_VOLUME)) / 10.0f * 0.7f;
}

float SettingsManager::GetEffectsVolume() {
  return static_cast<float>(VolumeLevel(PlayerPrefsConstants::GAME_SETTINGS_EFFECTS_VOLUME)) / 10.0f;
}

int SettingsManager::QualityLevelSetting() {
  constexpr int last = static_cast<int>(std::size(kQualityLevels)) - 1;
  // The default is an argument, so it is worked out, and its log line written, even when an index
  // is saved.
  const int index = SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL,
                                     BrimbleDefaultQualitySetting::getDefaultQualitySetting());
  return kQualityLevels[std::clamp(index, 0, last)];
}

void SettingsManager::ApplyQualityLevel(engine::World& world) {
  world.GetOrCreateSystem<engine::RenderSystem>().SetQualityLevel(QualityLevelSetting());
}

void SettingsManager::OnEnable() {
  BrimbleDebug::Log("SettingsManager Initializing...");
  ApplyQualityLevel(world());
  isSplashScreenOn = SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_SPLASH_SCREEN, 1) == 1;
  UpdateSettings();
  BrimbleDebug::Log("SettingsManager Initializing - Success");
}

void SettingsManager::UpdateSettings() {
  isSplashScreenOn = SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_SPLASH_SCREEN, 1) == 1;
  const int music = SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_MUSIC_VOLUME, kDefaultVolumeLevel);
  // The music player on this object (and its "SongDisplayer" panel) follows the music level.
  MusicObject = GetComponent<MusicAudioManager>();
  engine::Transform* songDisplayer = transform().Find("SongDisplayer");
  MusicAudioManager* player = MusicObject.get();
  // Without a music player the song panel is left as it was.
  if (!player) return;
  // Going from level 5 to 6 leaves this true, so a running player is not enabled again and only
  // its volume changes.
  const bool on = music != 0;
  // Enabling starts a new pass of the playlist.
  if (player->enabled() != on) player->SetEnabled(on);
  if (!on) {
    player->KillAllMusic();
  } else {
    // The new level holds for the song playing and every one after it.
    player->SetVolume();
  }
  if (songDisplayer) songDisplayer->gameObject()->SetActive(on);
}

}  // namespace game
