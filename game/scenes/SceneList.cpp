#include "game/scenes/SceneList.h"

#include "engine/core/CommandLine.h"
#include "engine/core/World.h"

namespace game {

void RegisterScenes(engine::SceneTable& table) {
  // The boot scene: the first scene loaded.
  table.Register(0, "Boot", [](engine::World&) {});
}

void Install(engine::World& world, const engine::Options&) { RegisterScenes(world.scenes()); }

}  // namespace game
