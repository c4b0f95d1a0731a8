#pragma once
// Follows the player car along the track's ordered waypoints (the objects tagged "Waypoint"
// under "Waypoints", in name order), knows whether it travels the right way and marks the
// waypoints passed in this lap, so that the finish line counts only full laps. Only a forward
// step onto a waypoint not yet passed marks it: a shortcut leaves the skipped ones unpassed.
// Waypoint 0, at the finish, counts as passed from the start. Going the wrong way shows the
// wrong-way sign and its countdown, which ends the run; reversing from waypoint 0 over the line
// reads as behind the finish line until the car is back at waypoint 0.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"
#include "game/play/track/WrongDirectionTimer.h"

namespace game {

class DirectionChecker : public engine::Behaviour {
 public:
  enum STATE { CORRECT_DIRECTION = 0, RECOVERING = 1, WRONG_DIRECTION = 2, BEHIND_FINISH_LINE = 3 };
  // Kept by the world for the whole run: read by everything that pays only when the car goes the
  // right way. Scenes without a checker read CORRECT_DIRECTION (as does a new world).
  static inline const WorldLocal<STATE> state;
  // Set every frame by the replay player while a replay plays: the countdown then neither runs
  // nor ends the run, and the sign stays off for wrong-way steps (not behind the line). Cleared
  // when a checker starts.
  static inline const WorldLocal<bool> isDirectionCheckerDisabledInReplay;

  struct Waypoint {
    engine::Ref<engine::GameObject> object;
    bool isPassed = false;
  };

  void Start() override;
  void Update() override;
  void OnDisable() override { state = CORRECT_DIRECTION; }
  void OnDestroy() override { state = CORRECT_DIRECTION; }

  void InitWaypoints();
  // The index of the waypoint nearest to `position` (straight-line; ties to the lower index);
  // -1 without waypoints.
  int FindClosestWaypoint(const engine::Vec3& position) const;
  int ClosestWaypoint() const { return closestWaypointIndex; }
  void ValidateClosestWaypoint(int closestIndex);
  bool areAllWaypointsPassed() const;
  bool areSomeWaypointsPassed() const;
  void NewLap();
  void ResetWaypoints();
  // From the first waypoint back over the line to the last.
  bool isBehindFinishLine() const;
  // To a lower index, except over the line forwards (last to first).
  bool isGoingBackwards() const;
  // Whether a finish line at `finish` lies nearer waypoint 0 than the last waypoint: else the
  // car crossing it into a new lap would step from the last waypoint to the last and read as
  // behind the line. False with fewer than two waypoints.
  bool FinishLiesAtFirstWaypoint(const engine::Vec3& finish) const;
  bool isPlayerTravellingInCorrectDirection() const { return state == CORRECT_DIRECTION; }
  // Wrong way when the closest index fell below the previous one.
  void CheckBackwardsInRecovery();
  // Per-state steps of each frame: none of the states has work of its own.
  void UpdateCorrectDirection() {}
  void UpdateRecovering() {}
  void UpdateWrongDirection() {}
  void UpdateBehindFinishLine() {}

  // The car followed; without one, the event's player car.
  engine::Ref<engine::GameObject> target;

  std::vector<Waypoint> waypoints;
  int closestWaypointIndex = 0;
  int previousClosestWaypointIndex = 0;
  int lastCorrectWaypoint = 0;
  // Made when the checker starts.
  std::unique_ptr<WrongDirectionTimer> wrongDirectionTimer;

 private:
  engine::GameObject* Car();
  void Show(bool evenInReplay);
  void Hide();
  bool warnedNoCar_ = false;
  bool warnedNoWaypoints_ = false;
};

}  // namespace game
