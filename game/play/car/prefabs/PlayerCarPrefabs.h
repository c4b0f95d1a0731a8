#pragma once
// The six player cars as prefabs "Prefabs/Cars/Player_AE86" to "Player_MINIVAN". Each is the
// rig builder's car completed around its own body collider, with the tree the game looks up:
//
//   Collider, ColliderWall      the counted body box and the cabin box, both tagged "Car"
//   Body/Mesh/Body              the painted body (LoadCarColor), given its white base by the manager
//   Body/Mesh/Misc              glass, bumpers and grille
//   Body/Liveries/Livery1..3    the three liveries (LoadLivery), drawn in the nine livery paints
//   Body/Wheels/WheelXX/Skidmarks  a short trail behind each tyre, in the skid-mark paint
//   Information, CameraTarget, HeadlightL, HeadlightR (the car's first two lights: spots down the
//                               road ahead, off until a night event switches them on), EnginePosition
//   audio (tagged "CarAudio")   one per car sound, made by the sound controller with the car
//   ProximitySensor             the near-miss trigger, on its own layer
//   and the effects of CarEffects.h: skid marks, smoke, brake lamps, blob shadow, force feedback
//
// The root carries the car's sensors and rules: collisions, slide rumble, airborne control
// (overworld), the stuck-car reset and the height limit.
//
// Every car applies the game's setup text, so the difficulty and the steering settings reach all
// six; they differ in their rig (body size, so wheelbase and track), their looks and their sounds
// (the sound set named after the prefab).

#include <array>

#include "engine/core/Object.h"

namespace engine {
class World;
}

namespace game {

namespace PlayerCarPrefabs {
inline constexpr std::array<const char*, 6> kNames = {"Player_AE86", "Player_Supra", "Player_E30",
                                                      "Player_240",  "Player_AE71",  "Player_MINIVAN"};
// Registers the six prefabs under "Prefabs/Cars/" + name and the car paints.
void Register();
// Car `car` (0..5) in `world`; nullptr for any other number.
engine::GameObject* Build(engine::World& world, int car);
// The garage's look of car `car` alone, "<name>_ModelOnly": the body tree (Body/Mesh/Body with
// its colour, Body/Liveries with its liveries) and four wheels, with no physics, sensors, sounds
// or effects. nullptr for an unknown car.
engine::GameObject* BuildModelOnly(engine::World& world, int car, const char* objectName);
}  // namespace PlayerCarPrefabs

}  // namespace game
