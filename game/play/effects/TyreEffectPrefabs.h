#pragma once
// The car's particle effects by resource path: white tyre smoke, the darker night smoke and
// flying tyre chunks. Each is one object with a particle system whose emission starts off.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

namespace TyreEffectPrefabs {
inline constexpr const char* kWhiteSmoke = "Prefabs/CarEffects/WhiteSmoke";
inline constexpr const char* kWhiteSmokeNight = "Prefabs/CarEffects/WhiteSmokeNight";
inline constexpr const char* kTireChunks = "Prefabs/CarEffects/TireChunks";
// Registers the three (again only when missing).
void Register();
// The wheels' own puffs under the skid marks: short-lived and faint, so the marks show through.
engine::GameObject* BuildSkidSmoke(engine::World& world);
}  // namespace TyreEffectPrefabs

}  // namespace game
