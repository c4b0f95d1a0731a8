#pragma once
// The splash camera's ambient occlusion by the saved quality level (GAME_SETTINGS_QUALITY_LEVEL,
// 2 when unset): off at 0, then cheaper to dearer settings for 1 to 3; another value leaves the
// effect as the scene made it.

#include "engine/core/Object.h"

namespace engine {
class AmbientOcclusionEffect;
}

namespace game {

class SplashSettingsCameraQualitySettings : public engine::Behaviour {
 public:
  static constexpr int kDefaultQuality = 2;

  engine::Ref<engine::AmbientOcclusionEffect> ssao;  // Scene value

  // Sets the effect for a quality value, with its log line.
  void Apply(int quality);

  void Awake() override;
};

}  // namespace game
