/*
 * Turns the car's position into steps between waypoints and runs a four-state machine on those
 * steps. Update finds the nearest waypoint and hands it to ValidateClosestWaypoint only when it
 * differs from the current one; that call shifts the index pair, marks progress, changes the state
 * and shows or hides the sign. The finish line reads the passed marks and calls NewLap to clear
 * them. InitWaypoints has to run before any of this, because indices refer to its sorted list.
 */
#include "game/play/track/DirectionChecker.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"

namespace game {

void DirectionChecker::Start() {
  closestWaypointIndex = 0;
  previousClosestWaypointIndex = 0;
  lastCorrectWaypoint = 0;
  state = CORRECT_DIRECTION;
  InitWaypoints();
  isDirectionCheckerDisabledInReplay = false;
  wrongDirectionTimer = std::make_unique<WrongDirectionTimer>();
}

void DirectionChecker::InitWaypoints() {
  std::vector<engine::GameObject*> found = world().FindGameObjectsWithTag("Waypoint");
  // Ordinal text order: names are zero-padded so that it is the track order.
  std::stable_sort(found.begin(), found.end(),
                   [](const engine::GameObject* a, const engine::GameObject* b) { return a->name < b->name; });
  waypoints.clear();
  for (engine::GameObject* o : found) waypoints.push_back({o, false});
  // The closest index starts at 0, so a car standing there makes no step that could mark this
  // waypoint; unmarked, it would hold back the first lap.
  if (!waypoints.empty()) waypoints[0].isPassed = true;
}

engine::GameObject* DirectionChecker::Car() {
  // An explicit target wins over the event's player car.
  if (engine::GameObject* car = target.get()) return car;
  LevelManager* level = GameEntryPoint::levelManager;
  if (level && level->playerManager) return level->playerManager->PlayerObject.get();
  return nullptr;
}

void DirectionChecker::Update() {
  engine::GameObject* car = Car();
  if (!car) {
    // Update runs every frame, so the flag limits this warning to one per checker.
    if (!warnedNoCar_) BrimbleDebug::LogWarning("No player car: the waypoints are not followed");
    warnedNoCar_ = true;
    return;
  }
  if (waypoints.empty()) {
    if (!warnedNoWaypoints_) BrimbleDebug::LogWarning("No waypoints: the laps cannot be followed");
    warnedNoWaypoints_ = true;
    return;
  }
  int closest = FindClosestWaypoint(car->transform().position());
  // A car that stays near the same waypoint causes no transition, however it is facing. The index
  // is -1 when no waypoint object is left.
  if (closest >= 0 && closest != closestWaypointIndex) ValidateClosestWaypoint(closest);
  switch (state) {
    case CORRECT_DIRECTION: UpdateCorrectDirection(); break;
    case RECOVERING: UpdateRecovering(); break;
    case WRONG_DIRECTION: UpdateWrongDirection(); break;
    case BEHIND_FINISH_LINE: UpdateBehindFinishLine(); break;
  }
  // Skipping the update in a replay freezes the countdown, so it cannot end the run under the
  // playback.
  if (!isDirectionCheckerDisabledInReplay && wrongDirectionTimer) wrongDirectionTimer->Update();
}

int DirectionChecker::FindClosestWaypoint(const engine::Vec3& position) const {
  int best = -1;
  float bestDistance = 0.0f;
  for (size_t i = 0; i < waypoints.size(); ++i) {
    const engine::GameObject* o = waypoints[i].object.get();
    // A waypoint whose object is gone keeps its index but can no longer be the closest.
    if (!o) continue;
    float d = glm::distance(o->transform().position(), position);
    // The strict comparison leaves a tie with the lower index.
    if (best < 0 || d < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = d;
    }
  }
  return best;
}

bool DirectionChecker::FinishLiesAtFirstWaypoint(const engine::Vec3& finish) const {
  if (waypoints.size() < 2) return false;
  const engine::GameObject* first = waypoints.front().object.get();
  const engine::GameObject* last = waypoints.back().object.get();
  if (!first || !last) return false;
  return glm::distance(first->transform().position(), finish) < glm::distance(last->transform().position(), finish);
}

bool DirectionChecker::isBehindFinishLine() const {
  int last = static_cast<int>(waypoints.size()) - 1;
  return closestWaypointIndex == last && previousClosestWaypointIndex == 0;
}

bool DirectionChecker::isGoingBackwards() const {
  int last = static_cast<int>(waypoints.size()) - 1;
  bool overTheLine = previousClosestWaypointIndex == last && closestWaypointIndex == 0;
  // With ten waypoints, a step from 5 to 4 is backwards, while 9 to 0 is the car crossing the line
  // into a new lap.
  return closestWaypointIndex < previousClosestWaypointIndex && !overTheLine;
}

void DirectionChecker::Show(bool evenInReplay) {
  if (!evenInReplay && isDirectionCheckerDisabledInReplay) return;
  if (wrongDirectionTimer) wrongDirectionTimer->Show();
}

void DirectionChecker::Hide() {
  if (wrongDirectionTimer) wrongDirectionTimer->Hide();
}

void DirectionChecker::CheckBackwardsInRecovery() {
  if (closestWaypointIndex < previousClosestWaypointIndex) state = WRONG_DIRECTION;
}

// The states work on the step from the previous to the closest index. Suppose the car is at 5 and
// turns round: 5 to 4 stores 5 as the last correct waypoint and gives WRONG_DIRECTION, 4 to 3
// changes nothing, 3 to 4 gives RECOVERING and hides the sign, and 4 to 5 gives CORRECT_DIRECTION.
// Waypoints are marked only in CORRECT_DIRECTION.
void DirectionChecker::ValidateClosestWaypoint(int closestIndex) {
  if (closestIndex < 0 || closestIndex >= static_cast<int>(waypoints.size())) return;
  // The pair must be shifted before the switch, since isBehindFinishLine and isGoingBackwards read
  // these members and not the argument.
  previousClosestWaypointIndex = closestWaypointIndex;
  closestWaypointIndex = closestIndex;
  int previous = previousClosestWaypointIndex;
  switch (state) {
    case CORRECT_DIRECTION:
      // Tested first because a step from 0 to the last index is a rise: further down it would
      // count as progress and mark the last waypoint as passed.
      if (isBehindFinishLine()) {
        BrimbleDebug::Log("BEHIND DA FINISH LINE!!");
        lastCorrectWaypoint = previous;
        // This sign shows even in a replay, unlike the one for a plain backward step.
        Show(true);
        state = BEHIND_FINISH_LINE;
      } else if (isGoingBackwards()) {
        lastCorrectWaypoint = previous;
        Show(false);
        state = WRONG_DIRECTION;
      } else if (waypoints[static_cast<size_t>(closestIndex)].isPassed) {
        BrimbleDebug::Log("Warning: Passed an already passed waypoint");
      } else {
        waypoints[static_cast<size_t>(closestIndex)].isPassed = true;
        Hide();
      }
      break;
    case RECOVERING:
      // Turning back again keeps the old lastCorrectWaypoint, so the car still has to return to
      // where it first went wrong.
      if (isGoingBackwards()) {
        Show(false);
        state = WRONG_DIRECTION;
      } else if (closestIndex == lastCorrectWaypoint) {
        Hide();
        state = CORRECT_DIRECTION;
      }
      break;
    case WRONG_DIRECTION:
      // Must come before the forward test below, which would take the step from 0 to the last
      // index for a recovery.
      if (isBehindFinishLine()) {
        BrimbleDebug::Log("BEHIND DA FINISH LINE!!");
        lastCorrectWaypoint = previous;
        Show(false);
        state = BEHIND_FINISH_LINE;
      } else if (closestIndex == lastCorrectWaypoint) {
        Hide();
        state = CORRECT_DIRECTION;
      } else if (previous < closestIndex) {
        // Moving forward again.
        Hide();
        state = RECOVERING;
      }
      break;
    case BEHIND_FINISH_LINE:
      // The stored waypoint is 0 here, and no other step leaves this state.
      if (closestIndex == lastCorrectWaypoint) {
        Hide();
        state = CORRECT_DIRECTION;
      }
      break;
  }
}

bool DirectionChecker::areAllWaypointsPassed() const {
  // An empty list gives true here and false in areSomeWaypointsPassed.
  return std::all_of(waypoints.begin(), waypoints.end(), [](const Waypoint& w) { return w.isPassed; });
}

bool DirectionChecker::areSomeWaypointsPassed() const {
  return std::any_of(waypoints.begin(), waypoints.end(), [](const Waypoint& w) { return w.isPassed; });
}

void DirectionChecker::NewLap() {
  BrimbleDebug::Log("new lap");
  ResetWaypoints();
}

// Puts the car at waypoint 0 whatever its real position. If it is still nearest the last waypoint
// at the next update, that reads as a step from 0 to the last and so as behind the finish line,
// which is why the line has to lie nearer waypoint 0.
void DirectionChecker::ResetWaypoints() {
  closestWaypointIndex = 0;
  previousClosestWaypointIndex = 0;
  lastCorrectWaypoint = 0;
  for (Waypoint& w : waypoints) w.isPassed = false;
  if (!waypoints.empty()) waypoints[0].isPassed = true;
  state = CORRECT_DIRECTION;
}

}  // namespace game
