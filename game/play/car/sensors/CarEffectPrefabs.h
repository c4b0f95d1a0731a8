#pragma once
// The small effects the car's sensors and the water place: "Prefabs/Particles/WaterSplash" (a
// burst of white spray that plays once), "Prefabs/CarEffects/ScrapeSparks" (an emitter that only
// emits when asked: sparks at impacts and scrapes) and "Prefabs/CarEffects/AmbientDust" (a slow
// drift of dust motes).

#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

namespace CarEffectPrefabs {
inline constexpr const char* kWaterSplash = "Prefabs/Particles/WaterSplash";
inline constexpr const char* kScrapeSparks = "Prefabs/CarEffects/ScrapeSparks";
inline constexpr const char* kAmbientDust = "Prefabs/CarEffects/AmbientDust";
// Registers the three (again is harmless).
void Register();
// The effect at `position` (world), under `parent` when given; registers them on first use.
engine::GameObject* Place(std::string_view path, const engine::Vec3& position, engine::Transform* parent = nullptr);
}  // namespace CarEffectPrefabs

}  // namespace game
