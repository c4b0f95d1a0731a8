#pragma once
// The game's scene table and the set-up the game does before its first scene.

namespace engine {
class SceneTable;
class World;
struct Options;
}  // namespace engine

namespace game {

// Registers every scene of the game by number and name.
void RegisterScenes(engine::SceneTable& table);

// Everything the game installs before the first scene: scenes, prefabs, services, controls.
void Install(engine::World& world, const engine::Options& options);

// What the game does once the first scene has loaded.
void AfterFirstScene(engine::World& world);

}  // namespace game
