/*
 * Hands a track file under the asset root to the event-scene builder, run on the board of
 * Driftkhana_Track_1.
 */
#include "game/scenes/dev/TrackRulesTestScene.h"

#include "engine/core/Resources.h"
#include "game/scenes/EventScene.h"

namespace game {

void TrackRulesTest::Build(engine::World& world) {
  EventScene::BuildFromFile(world, Leaderboard::Driftkhana_Track_1,
                            engine::Resources::AssetRoot() / "tracks" / "test" / "track-rules-test.json");
}

}  // namespace game
