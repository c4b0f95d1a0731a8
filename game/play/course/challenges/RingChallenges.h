#pragma once
// The donut ring and the spin ring: turn the car through a full circle inside the ring while its
// motion passes the ring's gate; a circle pays 100 and the angle starts again from 0. Unlike the
// course's zones each measurement adds the whole turn since the last one. Only a car collider
// sets the remembered direction, so a cone pushed into the ring adds nothing.
//
// The gates read the car's velocity in its own axes: the sideways speed as |v.x| (a slide either
// way counts) and the forward speed as the signed v.z (reversing never passes the spin gate).

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/play/course/obstacles/AngleVisualizer.h"

namespace engine {
class TextMesh;
}

namespace game {

class RingChallenge : public engine::Behaviour {
 public:
  enum CURRENT_STATE { IDLE = 0, ACTIVE = 1, FADING = 2, COMPLETE = 3 };
  static constexpr float ONE_SPIN = 360.0f;
  static constexpr int32_t POINTS = 100;
  static constexpr float kMinTurn = 0.001f;      // degrees that move the remembered direction
  static constexpr float kCompleteWait = 3.0f;   // s

  CURRENT_STATE currentState = IDLE;
  float fadeWaitTime = 0.0f;
  float fadingDeltaTime = 0.0f;
  float timeSinceLastProgressSound = 0.0f;
  engine::Vec3 lastFwd{0.0f};
  float curAngleY = 0.0f;
  engine::Ref<engine::TextMesh> textDisplay;
  engine::Ref<engine::GameObject> targetObject;
  engine::Ref<engine::GameObject> currentAngleObject;
  AngleVisualizer angleVisualizer;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  void SetState(int state);
  void Reset();
  // The car's motion in its own axes passes this ring's gate.
  virtual bool PassesGate(const engine::Vec3& localVelocity) const = 0;

 protected:
  // A full circle: the kind's display and sounds after the common payment.
  virtual void OnCircle() = 0;
  // A measurement turned by `turn` degrees.
  virtual void OnProgress(float /*turn*/) {}
  virtual bool LogsComplete() const { return false; }
  void Show();
  void FadeStep();

 private:
  void Measure(engine::Collider& other);
  engine::Routine CompleteWait();
};

class DonutChallenge final : public RingChallenge {
 public:
  static constexpr float kSidewaysGate = 16.0f;  // m/s |v.x|, exclusive
  static constexpr float kHardHit = 7.0f;        // m/s relative, exclusive
  bool PassesGate(const engine::Vec3& v) const override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  void OnCircle() override;
};

class SpinChallenge final : public RingChallenge {
 public:
  static constexpr float kForwardMax = 25.0f;    // m/s v.z, exclusive, above 0
  static constexpr float kSidewaysMin = 5.0f;    // m/s |v.x|, exclusive
  static constexpr float kSidewaysMax = 12.0f;
  static constexpr float kTickSpacing = 0.1f;    // s
  bool PassesGate(const engine::Vec3& v) const override;
  void Update() override;

 protected:
  void OnCircle() override;
  void OnProgress(float turn) override;
  bool LogsComplete() const override { return true; }
};

}  // namespace game
