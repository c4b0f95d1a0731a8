#include "game/play/camera/CameraQualitySettings.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

int CameraQualitySettings::FrameRateFor(int setting) { return setting != 0 ? kHighFrameRate : kLowFrameRate; }

void CameraQualitySettings::LoadSettings() {
  // The car's wheel trails are only looked up; their settings stay as the car has them. Without
  // a car yet the cap and the switches still apply.
  engine::GameObject* wheels = world().Find("Wheels");
  skidmarks.clear();
  if (wheels) {
    for (engine::TrailRenderer* t : wheels->GetComponentsInChildren<engine::TrailRenderer>(true)) skidmarks.emplace_back(t);
  } else {
    BrimbleDebug::Log("Error: Skidmarks are null");
  }
  BrimbleDebug::Log("Active Tier: {0}", engine::kGraphicsTier);
  int fps = FrameRateFor(SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_TARGET_FPS, 1));
  BrimbleDebug::Log("Camera quality fps: {0}", fps);
  engine::Application::SetTargetFrameRate(fps);
  if (engine::AmbientOcclusionEffect* ao = ambientOcclusion.get()) ao->SetEnabled(false);
  if (engine::BloomEffect* b = bloom.get()) b->SetEnabled(false);
  if (engine::Camera* main = engine::Camera::main()) {
    if (auto* grading = main->GetComponent<engine::ColorGradingEffect>()) grading->SetEnabled(false);
  }
}

}  // namespace game
