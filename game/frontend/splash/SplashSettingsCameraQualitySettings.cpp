/*
 * Reads the saved quality level once, on Awake, and turns it into settings on the ambient
 * occlusion effect that the scene attached. Apply can also be called directly with a level. The
 * levels differ in sample count and cutoff distance, with 0 switching the effect off.
 */
#include "game/frontend/splash/SplashSettingsCameraQualitySettings.h"

#include "engine/render/PostEffects.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

void SplashSettingsCameraQualitySettings::Awake() {
  BrimbleDebug::Log("Starting Load Splash Screen Camera Quality Settings");
  Apply(SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL, kDefaultQuality));
  BrimbleDebug::Log("Load Splash Screen Camera Quality Settings Complete");
}

void SplashSettingsCameraQualitySettings::Apply(int quality) {
  using Samples = engine::AmbientOcclusionEffect::SampleCount;
  // The reference may be empty; the level is then still logged and nothing else happens.
  engine::AmbientOcclusionEffect* ao = ssao.get();
  switch (quality) {
    case 0:
      BrimbleDebug::Log("ultra low settings");
      if (ao) ao->SetEnabled(false);
      return;
    case 1:
      BrimbleDebug::Log("low settings");
      if (ao) {
        ao->SetEnabled(true);
        ao->blur = false;
        ao->cutoffDistance = 150.0f;
        ao->sampleCount = Samples::VeryLow;
        ao->downsampling = 2;
      }
      return;
    // Levels 2 and 3 write neither blur nor downsampling; both stay as the effect already has
    // them.
    case 2:
      BrimbleDebug::Log("med settings");
      if (ao) {
        ao->SetEnabled(true);
        ao->sampleCount = Samples::Low;
        ao->cutoffDistance = 170.0f;
      }
      return;
    case 3:
      BrimbleDebug::Log("high settings");
      if (ao) {
        ao->SetEnabled(true);
        ao->sampleCount = Samples::Medium;
        ao->cutoffDistance = 190.0f;
      }
      return;
    default:
      BrimbleDebug::Log("unknown quality setting");
      return;
  }
}

}  // namespace game
