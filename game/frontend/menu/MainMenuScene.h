#pragma once
// The main menu, scene 40: one canvas standing in the world with every page side by side, the
// camera that glides between them, the event system and the menu's sound object.
//
// The pages lie in a row along the canvas; each has its anchor "CameraTarget" at its centre, a
// title, its controls and a back button. Pages whose rows other parts of the front end fill
// carry an empty "Content" object ("Canvas/Credits/Content") for them.

namespace engine {
class World;
}

namespace game {

void BuildMainMenuScene(engine::World& world);

}  // namespace game
