#pragma once
// The pieces a level manager is made of, made in the order the run needs them. Scenes use the
// defaults; tests put their own in.

#include <functional>
#include <memory>

namespace game {

class PlayerManager;
class ScoreHUD;
class PointsManager;
class ScreenManager;
class GUI_InputManager;

struct LevelParts {
  std::function<std::unique_ptr<PlayerManager>()> playerManager;
  std::function<std::unique_ptr<GUI_InputManager>()> guiInputManager;
  std::function<std::unique_ptr<ScoreHUD>()> scoreHUD;
  // The drift or the obstacle-course score.
  std::function<std::unique_ptr<PointsManager>(bool drift)> pointsManager;
  std::function<std::unique_ptr<ScreenManager>(PlayerManager* player)> screenManager;

  static LevelParts Defaults();
};

}  // namespace game
