#pragma once
// The track tool's checks of a track's layout, without driving it: what makes a road fair to
// drive (radius, width, gradient, the road never passing near itself, the closest waypoint only
// moving on along it), where the car starts and is put back, where the finish lies, how speed
// traps and elements stand, and the inventory of elements that challenge goals are set against.

#include <map>
#include <string>
#include <vector>

#include "game/play/track/TrackData.h"

namespace engine {
class World;
}

namespace trackcheck {

struct Audit {
  std::vector<std::string> failures;  // One line per failed check
  float length = 0.0f;                // m of road (0 in an arena)
  float lapTime = 0.0f;               // s: a lap's (or run's) estimate from the road's corners; the clock in an arena
  float minRadius = 0.0f;             // m, the tightest turn
  float minWidth = 0.0f, maxWidth = 0.0f;
  float maxGradient = 0.0f;           // Rise over run
  float gridToFinish = 0.0f;          // m in a straight line, open roads
  int waypoints = 0;
  std::map<std::string, int> counts;  // Elements and volumes by type, drift-line dots as "DriftLineDot"
};

// The checks of a track built (without looks) into `world`, the current world.
void AuditTrack(engine::World& world, const game::TrackData& track, Audit& out);

// The checks that need the direction checker: along the centreline the closest waypoint only
// moves on, one index at a time, and visits each; the grid's nearest waypoint is waypoint 0; a
// lapped track's finish lies at waypoint 0; the finish line spans the road.
void CheckWaypoints(engine::World& world, const game::TrackData& track, std::vector<std::string>& failures,
                    int& waypoints);

}  // namespace trackcheck
