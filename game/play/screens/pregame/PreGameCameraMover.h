#pragma once
// The screen camera "PreGameScreens/Camera" of an event: it slides between the pre-game page
// and the leaderboard page. Cancel (the "UICancel" action or Escape) goes from the leaderboard
// page back to the pre-game page, and from the pre-game page leaves the event. Hidden while a
// run is on, so it reads no key then (Escape in a run only pauses). The screens are drawn as
// overlays: the page the camera looks at is drawn while the camera is shown, and not otherwise.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Canvas;
}

namespace game {

class PreGameCameraMover : public engine::Behaviour {
 public:
  enum class Target { PreGame = 0, Leaderboard = 1 };

  bool isAnimating = false;
  engine::Ref<engine::GameObject> LeaderboardTarget, PreGameTarget;
  bool initialized = false;
  engine::Ref<engine::GameObject> LeaderboardFirstSelected, PreGameFirstSelected, PreGamePostGameFirstSelected;
  Target currentTarget = Target::PreGame;
  engine::Ref<engine::Canvas> page;  // The pre-game page's canvas, set by the scene

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void MoveToLeaderboard();
  void MoveToPreGame();

 private:
  void Setup();
  void Select(engine::GameObject* control);
  engine::Routine MoveTo(engine::Vec3 target);
};

}  // namespace game
