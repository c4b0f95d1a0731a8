#pragma once
// Builds an event's track from its data: the ground tagged "EventGround", the walls (tag and
// layer "Wall"), kerbs, the waypoints "Waypoints"/"Waypoint_000".. tagged "Waypoint" with their
// direction checker, the finish line across road and walls, the car marker
// "PlayerPrefabPosition", cones at the start, near-miss pillars, the end-of-run volume under the
// road, the night lights, and the course elements and volumes by their type.

#include "game/play/track/TrackData.h"

namespace engine {
class World;
}

namespace game {

namespace TrackBuilder {
// With `visuals`, the road, walls and finish are drawn too.
void Build(engine::World& world, const TrackData& track, bool visuals = true);
// The road's sample nearest a point, by ground distance.
RoadPath::Sample NearestOnRoad(const RoadPath& road, const engine::Vec3& point);
}  // namespace TrackBuilder

}  // namespace game
