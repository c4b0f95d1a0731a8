#pragma once
// The event scenes: the shared event frame (initializer, scene root, pre-game, countdown, HUD and
// pause overlays, camera, light and menu events) and the event's track from its data file. An
// event without a track file is an empty stage; a track file the reader refuses leaves the scene
// empty too, with the refusal logged as an error.

#include <filesystem>
#include <optional>
#include <string>

#include "game/frame/platform/Leaderboard.h"

namespace engine {
class World;
}

namespace game {

struct TrackData;

namespace EventScene {
// The frame's objects for an event (used by the scenes, the track tool and the tests).
void BuildFrame(engine::World& world, Leaderboard board, const TrackData* track, bool visuals);
// The whole scene of an event; false (with an error logged) when its track data is refused.
bool Build(engine::World& world, Leaderboard board);
// The same from another track file naming the same event (the test stages).
bool BuildFromFile(engine::World& world, Leaderboard board, const std::filesystem::path& file);
// The last refusal of Build (empty after a success).
const std::string& LastError();
}  // namespace EventScene

}  // namespace game
