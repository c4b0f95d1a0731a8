#pragma once
// The track tool's plan: a track built (without looks) into a world, drawn from above as a PNG:
// verge, road, walls, finish, waypoints, the start with its heading, elements by type (rings for
// donut and spin zones and clipping reach, dots for drift lines), pillars, cones and water. The
// same drawing makes the event list's silhouettes.

#include <string>

#include "game/play/track/TrackData.h"

namespace engine {
class World;
}

namespace trackcheck {

// False when the file cannot be written.
bool DrawMap(engine::World& world, const game::TrackData& track, const std::string& file);

// The track's silhouette for the event list: the road (or an arena's barrier and what stands in
// it) in white on a clear square picture of `size` pixels, centred, with smooth edges.
bool DrawSilhouette(engine::World& world, const game::TrackData& track, const std::string& file, int size);

}  // namespace trackcheck
