#pragma once
// A test stage for the track rules in a window: an obstacle-course arena with a pond ahead of the
// start and a solid barrier beside it. Driving into the pond splashes, flashes white and puts the
// car back on the ground beside it, facing the barrier; driving on into the barrier throws sparks.
// Built from "assets/tracks/test/track-rules-test.json".

namespace engine {
class World;
}

namespace game {

namespace TrackRulesTest {
inline constexpr int kSceneNumber = 106;
inline constexpr const char* kSceneName = "track-rules-test";
void Build(engine::World& world);
}  // namespace TrackRulesTest

}  // namespace game
