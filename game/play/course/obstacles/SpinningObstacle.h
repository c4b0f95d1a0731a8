#pragma once
// Donut and spin zones: turn the car through a full circle inside the ring while sliding. Each
// qualifying physics step adds between 1 and 2 degrees, however fast the car turns; the ring
// keeps the progress for 5 s after the car leaves and then loses 5 degrees every 0.5 s. A full
// circle pays the zone's points, shows them on its "ScoreDisplay" text and cools down.
//
// Both kinds read the wheels' slip through the player car's Axles, looked up again whenever the
// car they belonged to is gone.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/play/course/obstacles/AngleVisualizer.h"
#include "game/play/course/obstacles/GymkhanaObstacle.h"

namespace engine {
class TextMesh;
}

namespace game {

class Axles;

class SpinningObstacle : public GymkhanaObstacle {
 public:
  static constexpr float ONE_SPIN = 360.0f;

  engine::Vec3 lastFwd{0.0f};
  float curAngleY = 0.0f;
  engine::Ref<engine::TextMesh> scoreDisplay;
  // The full-size disc and the growing one (scene values).
  engine::Ref<engine::GameObject> fullDisc;
  engine::Ref<engine::GameObject> progressDisc;
  AngleVisualizer angleVisualizer;
  engine::Ref<Axles> axles;

  void Start() override;
  void UpdateIdle() override {}
  void UpdateActive(engine::Collider& other) override;
  void UpdateFading() override;
  void UpdateComplete() override;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Degrees from the remembered forward vector to the collider's: 1 to 2.
  float ComputeRotation(engine::Collider& other) const;
  static float AngleBetween(const engine::Vec3& a, const engine::Vec3& b);
  // Some wheel of the player car slips faster than `slip` m/s.
  bool AnyWheelSlipsAbove(float slip);
  void Reset();

 protected:
  virtual int32_t ZonePoints() const = 0;
  // The progress condition of the kind.
  virtual bool Qualifies() = 0;
  // A full circle: the kind's payment.
  virtual void Completed() = 0;
  virtual const char* CompleteLog() const { return nullptr; }
  void FindAxles();
};

}  // namespace game
