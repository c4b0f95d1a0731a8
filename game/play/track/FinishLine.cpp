/*
 * Decides what a car entering the trigger means: the end of the run, a new lap or nothing. Other
 * objects and game states are turned away first, then a mountain drift track ends at once, and
 * otherwise the waypoint marks of the direction checker decide. The lap count itself lives in the
 * level manager.
 */
#include "game/play/track/FinishLine.h"

#include <string_view>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/GameStates.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelData.h"
#include "game/play/session/LevelManager.h"
#include "game/play/track/DirectionChecker.h"

namespace game {

void FinishLine::Start() {
  if (engine::GameObject* waypoints = world().Find("Waypoints")) directionChecker = waypoints->GetComponent<DirectionChecker>();
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Car")) return;
  if (GameStates::currentState != GameStates::RUNNING && GameStates::currentState != GameStates::PAUSED) return;
  LevelManager* level = GameEntryPoint::levelManager;
  if (!level) {
    if (!warnedNoLevel_) BrimbleDebug::LogWarning("No level manager: the finish line does nothing");
    warnedNoLevel_ = true;
    return;
  }
  // Comes before the checker is needed, so such a track works without waypoints.
  if (isMountainDriftTrack) {
    level->GameOver(true);
    return;
  }
  DirectionChecker* checker = directionChecker.get();
  if (!checker) {
    if (!warnedNoChecker_) BrimbleDebug::LogWarning("No direction checker: laps are not counted");
    warnedNoChecker_ = true;
    return;
  }
  const char* mode = LevelData::CurrentModeName();
  // With totalLaps 3, a full lap at currentLap 2 raises it to 3 and clears the marks; the next
  // full lap ends the run.
  if (level->currentLap == level->totalLaps && checker->areAllWaypointsPassed()) {
    level->GameOver(true);
  } else if (checker->areAllWaypointsPassed()) {
    level->currentLap += 1;
    // Without clearing the marks, the next crossing would count as another full lap straight away.
    checker->NewLap();
    BrimbleDebug::Log("Lap {0}/{1}", level->currentLap, level->totalLaps);
  } else if (mode && std::string_view(mode) == "Mountain" && checker->areSomeWaypointsPassed()) {
    // Waypoint 0 is marked from the start, so in this mode a shortcut past other waypoints still
    // finishes the run.
    level->GameOver(true);
  } else {
    BrimbleDebug::Log("First faux lap");
  }
}

}  // namespace game
