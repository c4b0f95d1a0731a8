#pragma once
// One dot of a drift line: a flat coloured disc with a trigger sphere. It is taken once per
// arming, by a car sliding over it the right way (over 4.5 m/s sideways and 2 m/s forward); while
// taken or used its trigger is off and it shows the line's grey.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class MeshRenderer;
class Collider;
}  // namespace engine

namespace game {

class DriftLine;

class DriftLineDot : public engine::Behaviour {
 public:
  enum DotState { ReadyToDrift = 0, Drifted = 1, Disabled = 2 };

  static constexpr float COLLISION_RADIUS_DEFAULT = 1.2f;  // m in the parent's units
  static constexpr float kColorFadeTime = 0.25f;           // s
  static constexpr float kSidewaysToTake = 4.5f;           // m/s, exclusive
  static constexpr float kForwardToTake = 2.0f;            // m/s, exclusive

  void Init(DriftLine& owner);
  void SetDotState(int state);
  engine::Routine SetDotColor(engine::Vec4 targetColor);
  void OnTriggerEnter(engine::Collider& other) override;

  // The dot's colour as drawn.
  engine::Vec4 Color() const;

  engine::Ref<DriftLine> myOwner;
  engine::Ref<engine::MeshRenderer> mySprite;
  engine::Ref<engine::Collider> myCollider;
  DotState state = ReadyToDrift;

 private:
  void Paint(const engine::Vec4& color);
  engine::RoutineHandle colorFade_;
};

}  // namespace game
