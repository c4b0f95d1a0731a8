#pragma once
// Clipping points: slide past a marker as close and as fast as possible. Each physics step of a
// pass inside the outer trigger rates the slide by the sideways speed and the nearness to the
// marker; the pass's best rating, rounded down to whole hundreds, is paid when the car leaves,
// and the point then cools down. Touching the marker (its inner collider) spoils the pass.
//
// The nearness factor is 8 m minus the distance, held within 2..8, so it never grows again past
// 8 m; the prefab's trigger reaches no further than that. A pass belongs to the car's counted
// collider: only its exit ends it, so a wall collider or a knocked tyre leaving first neither
// pays nor clears a touch of the marker.

#include <cstdint>

#include "engine/core/Object.h"
#include "game/play/course/obstacles/GymkhanaObstacle.h"

namespace game {

class ClippingPoint : public GymkhanaObstacle {
 public:
  static constexpr float MAX_DIST = 8.0f;          // m
  static constexpr float kMinFactor = 2.0f;
  static constexpr float kSidewaysForBonus = 4.5f;  // m/s, exclusive
  static constexpr float kForwardForBonus = 2.0f;   // m/s, exclusive

  engine::Ref<engine::GameObject> player;
  int32_t currentBonus = 0;
  int32_t bestBonus = 0;
  bool validBonus = true;

  void Start() override;
  void UpdateIdle() override {}
  void UpdateActive(engine::Collider& /*other*/) override {}
  void UpdateFading() override {}
  void UpdateComplete() override {}
  virtual bool IsPlayerTravellingInCorrectDirection() = 0;
  virtual void OnClippingPointCompleted(int32_t bestBonus) = 0;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The rating of one step: trunc(|v.x| x factor x 10) for a slide (|v.x| > 4.5, |v.z| > 2),
  // else 0; `distance` in m from the marker.
  static int32_t Rating(const engine::Vec3& localVelocity, float distance);
  // A touch of the marker spoils the pass.
  void InvalidBonus();
  void Reset();
};

class LevelClippingPoint final : public ClippingPoint {
 public:
  bool IsPlayerTravellingInCorrectDirection() override;
  void OnClippingPointCompleted(int32_t bestBonus) override;
};

// The marker's own collider, a child of the clipping point's object.
class ClippingPointCollider final : public engine::Behaviour {
 public:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  engine::Ref<engine::GameObject> parent;
};

}  // namespace game
