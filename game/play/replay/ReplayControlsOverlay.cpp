/*
 * Shows and hides the replay screen by its active state, and stretches the progress bar to match
 * the playback. The flag isActive is the wanted state and holds even while no screen is known;
 * Start applies it to a canvas it finds itself.
 */
#include "game/play/replay/ReplayControlsOverlay.h"

#include "engine/ui/Canvas.h"
#include "game/play/ReplayManager.h"

namespace game {

void ReplayControlsOverlay::Start() {
  if (ReplayScreen) return;
  if (engine::Canvas* canvas = GetComponentInChildren<engine::Canvas>(true)) {
    ReplayScreen = canvas->gameObject();
    // Playback may have begun before this start step.
    canvas->gameObject()->SetActive(isActive);
  }
}

// Before the screen is known only the flag changes, and Start catches up from it.
void ReplayControlsOverlay::Enable() {
  if (isActive) return;
  isActive = true;
  if (engine::GameObject* screen = ReplayScreen.get()) screen->SetActive(true);
}

void ReplayControlsOverlay::Disable() {
  if (!isActive) return;
  isActive = false;
  if (engine::GameObject* screen = ReplayScreen.get()) screen->SetActive(false);
}

void ReplayControlsOverlay::Toggle() {
  if (isActive) {
    Disable();
  } else {
    Enable();
  }
}

void ReplayProgressBar::Update() {
  engine::GameObject* image = progressImage.get();
  if (!image) return;
  // Only x is replaced, so the bar keeps its height.
  engine::Vec3 scale = image->transform().localScale();
  scale.x = ReplayManager::Instance().CurrentReplayProgressPCT();
  image->transform().SetLocalScale(scale);
}

}  // namespace game
