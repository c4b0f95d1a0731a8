#pragma once
// The garage's three rows (car, livery, colour), built under a page's content object, and the six
// garage models they show.

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

// The rows "CarRow", "LiveryRow" and "ColorRow"; returns the car row's control (the first to
// select). Without the garage models the rows still choose and store.
engine::GameObject* BuildCarSelectRows(engine::World& world, engine::Transform* content);
// The six models "Player_<X>_ModelOnly", one over another at `parent`'s origin, in their base
// paints; the car row shows one and hides the rest.
void BuildGarageModels(engine::World& world, engine::Transform* parent);

}  // namespace game
