#pragma once
// The settings store's audio and display side: volume levels turned into factors, the graphics
// quality applied at start-up and the music player switched with the music level. Every setting
// is an int in the save under a GAME_SETTINGS_ key, read with its default at each use; this
// component sits on the persistent sound object beside the effect and music players.

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace engine {
class World;
}

namespace game {

class MusicAudioManager;

class SettingsManager : public engine::Behaviour {
 public:
  static constexpr int OFF = 0;
  static constexpr int ON = 1;

  static constexpr int kDefaultVolumeLevel = 10;  // Levels run 0..10
  static constexpr int kQualityLevels[] = {0, 1, 2};  // Low, medium, high

  bool isSplashScreenOn = true;  // The splash setting as read at the last update
  engine::Ref<MusicAudioManager> MusicObject;  // The music player beside it, looked up at every update

  // Music level / 10 x 0.7: 0.0 to 0.7. Saved levels outside 0..10 are clamped.
  static float GetMusicVolume();
  // Effects level / 10: 0.0 to 1.0. Saved levels outside 0..10 are clamped.
  static float GetEffectsVolume();
  // The quality level the saved index selects (the index clamped to the table).
  static int QualityLevelSetting();
  // Sets the engine's graphics quality level (what the renderer reads) from the setting: at
  // start-up and by the graphics settings row. The multisampled buffer is made again once.
  static void ApplyQualityLevel(engine::World& world);

  // Re-applies the splash and music settings: the music player runs exactly when the music level
  // is not 0 (a level of 0 stops the music at once and hides the song panel), at the level's
  // volume.
  void UpdateSettings();
  // The idle-menu splash never starts.
  bool isSplashScreenEnabled() const { return false; }
  // Fullscreen and vertical sync are only stored; these do nothing (the fullscreen check of the
  // settings page calls SetFullscreen).
  static void SetFullscreen() {}
  void SetVsync() {}

  void OnEnable() override;
};

}  // namespace game
