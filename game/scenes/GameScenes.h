#pragma once
// Registers every scene of the game's scene table (SceneNames) with its builder. Scenes whose
// content comes later are registered with an empty stage, so every number and name already
// loads.

namespace engine {
class SceneTable;
}

namespace game {

void RegisterGameScenes(engine::SceneTable& table);

}  // namespace game
