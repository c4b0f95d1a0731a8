#pragma once
// A small menu screen for checking the UI in a window: a panel with a title and two buttons,
// the first one selected.

namespace engine {
class World;
}

namespace game {

void BuildUiTestScene(engine::World& world);

}  // namespace game
