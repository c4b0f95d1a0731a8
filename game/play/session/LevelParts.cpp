/*
 * Fills each factory with a lambda that makes the stock part, so nothing is built until a factory
 * is called and a caller can replace single entries before that.
 */
#include "game/play/session/LevelParts.h"

#include "game/play/car/PlayerManager.h"
#include "game/play/hud/ScoreHUD.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/session/GUI_InputManager.h"
#include "game/play/session/ScreenManager.h"

namespace game {

LevelParts LevelParts::Defaults() {
  LevelParts p;
  p.playerManager = [] { return std::make_unique<PlayerManager>(); };
  p.guiInputManager = [] { return std::make_unique<GUI_InputManager>(); };
  p.scoreHUD = [] { return std::make_unique<ScoreHUD>(); };
  p.pointsManager = [](bool drift) -> std::unique_ptr<PointsManager> {
    if (drift) return std::make_unique<DriftPointsManager>();
    return std::make_unique<GymkhanaPointsManager>();
  };
  // The screen manager keeps this pointer without owning it, so the player manager must outlive
  // it.
  p.screenManager = [](PlayerManager* player) { return std::make_unique<ScreenManager>(player); };
  return p;
}

}  // namespace game
