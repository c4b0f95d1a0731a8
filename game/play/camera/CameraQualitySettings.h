#pragma once
// Sets the frame-rate cap from the saved setting and switches off the camera's costly effects.
// Runs at creation and again whenever the car changes (a car swap in the overworld).

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PostEffects.h"
#include "engine/render/Texture.h"

namespace game {

class CameraQualitySettings : public engine::Behaviour {
 public:
  static constexpr int kHighFrameRate = 60;
  static constexpr int kLowFrameRate = 30;

  engine::Ref<engine::AmbientOcclusionEffect> ambientOcclusion;  // Scene value
  engine::Ref<engine::BloomEffect> bloom;                        // Scene value
  std::shared_ptr<engine::Texture> texture;                      // Read by nothing
  std::vector<engine::Ref<engine::TrailRenderer>> skidmarks;     // The car's wheel trails, as found

  // The cap for a saved "GAME_SETTINGS_TARGET_FPS": 60 when it is not 0, else 30.
  static int FrameRateFor(int setting);

  void Start() override { LoadSettings(); }
  void LoadSettings();
};

}  // namespace game
