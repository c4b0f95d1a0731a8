#pragma once
// The effects every player car carries, added while its prefab is built (after the rig):
//
//   Skidmarks      the tyre marks the wheels lay (leaves the car when built; "SkidSmoke" under it)
//   Smoke          tyre smoke and chunks at the rear axle
//   BrakeLightL/R  the brake lamps, in the car's own brake-light paint ("_Intensity")
//   BlobShadow     the soft shadow under the car
// and BrakeLights and ForceFeedback on the root. The per-wheel trails "Body/Wheels/WheelXX" are
// moved to their tyres' footprints.

#include "engine/core/World.h"

namespace game {

namespace CarEffects {
inline constexpr float kBrakeLightGlow = 0.3f;  // "_Intensity" of the lamps at rest
// `size`: the body box (width, height, length), m.
void Add(engine::World& world, engine::GameObject* root, const engine::Vec3& size);
}  // namespace CarEffects

}  // namespace game
