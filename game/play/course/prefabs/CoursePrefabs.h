#pragma once
// The course elements as the tracks place them: each builder dresses an element's root object
// (placed and named by the track builder) with its triggers, solid parts, components and looks.
// Scoring obstacles carry a "Target" mesh in the shared red ("Red (Instance)" once the renderer
// has its own copy), 3D texts that show during the cooldown, and the donut and spin zones their
// "ScoreDisplay" text and progress discs. Texts lie flat, readable from above.

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace game {

struct TrackItem;

namespace CoursePrefabs {
inline constexpr float kClippingReach = 6.0f;  // m: the outer trigger's default radius
inline constexpr float kClippingReachMax = 8.0f;
inline constexpr float kMarkerRadius = 0.7f;   // m: the marker's own trigger, just outside its post

// "Materials/Red" and "Materials/white", the obstacles' two looks (once per process).
void RegisterMaterials();

void ClippingPoint(engine::GameObject& root, float reach);
void Donut(engine::GameObject& root, float radius);
void SpinZone(engine::GameObject& root, float radius);
void BonusBlock(engine::GameObject& root);
void SpeedTrap(engine::GameObject& root, const engine::Vec3& size);
void Gong(engine::GameObject& root, int32_t song);
void BoxLanding(engine::GameObject& root, int32_t sound);
void DestroyBlocksBelow(engine::GameObject& root, const engine::Vec3& size);
// A drift line from the root along its curve (end and control point in the root's axes), a dot
// every DriftLine::SPACE_BETWEEN_DOTS m.
void DriftLine(engine::GameObject& root, const engine::Vec3& end, const engine::Vec3& control, bool autoReset);
void BellChallenge(engine::GameObject& root, int32_t song);
void BlockChallenge(engine::GameObject& root);
void DonutChallenge(engine::GameObject& root, float radius);
void SpinChallenge(engine::GameObject& root, float radius);

// The same, from a track item's own fields.
void Build(engine::GameObject& root, const TrackItem& item);
}  // namespace CoursePrefabs

}  // namespace game
