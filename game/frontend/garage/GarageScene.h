#pragma once
// Scene 41, the garage: the player's car as a model on a turntable floor under a fixed camera,
// and the car, livery and colour rows. No car is driven here.

namespace engine {
class World;
}

namespace game {

void BuildGarageScene(engine::World& world);

}  // namespace game
