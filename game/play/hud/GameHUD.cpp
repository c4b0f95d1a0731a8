/*
 * Polls the game state and the banked points and pushes them into the scene's widgets. Both the
 * eased total and the 3D text read the points through BankedTotal, so they follow the same source.
 */
#include "game/play/hud/GameHUD.h"

#include <cmath>

#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/play/GameStates.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

namespace {
// Gives 0 while there is no level or it has no points manager, so callers need no check of their
// own.
int32_t BankedTotal() {
  LevelManager* level = GameEntryPoint::levelManager;
  return level && level->pointsManager ? level->pointsManager->totalPoints : 0;
}
}  // namespace

void GameHUD::Update() {
  bool running = GameStates::currentState == GameStates::RUNNING;
  for (engine::Graphic* g : {static_cast<engine::Graphic*>(pointsText.get()),
                             static_cast<engine::Graphic*>(lapsAndTimeText.get()), backgroundPoints.get(),
                             backgroundLapsAndTime.get()}) {
    if (g) g->SetEnabled(running);
  }
}

void GameHUD::incrementTotalPointsAnimation() {
  int32_t total = BankedTotal();
  // From 0 toward 100 the shown value goes 7, then 13.51 rounded to 14. At 93 the step is only
  // 0.49 and rounds back to 93, so easing alone would stop short.
  double next = displayedValue + (static_cast<double>(total) - displayedValue) * kEaseShare;
  // Halves round to the even neighbour.
  auto rounded = static_cast<int32_t>(std::nearbyint(next));
  // Once the step no longer moves the shown value and the total stands still, it snaps there.
  if (total == totalPointsLastUpdate && rounded == displayedValue) {
    displayedValue = totalPointsLastUpdate;
  } else {
    displayedValue = rounded;
  }
  totalPointsLastUpdate = total;
}

void PointsDisplay::Update() {
  if (engine::TextMesh* mesh = textMesh.get()) mesh->text = "Points: " + std::to_string(BankedTotal());
}

}  // namespace game
