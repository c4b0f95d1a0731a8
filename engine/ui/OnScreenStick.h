#pragma once
// An on-screen stick: a finger pressed on its rectangle drags the stick, which reports where it
// is as (x, y), each -1..1 (right and up positive) and together within the unit circle. The
// stick's rectangle is its range: a finger at its edge is full travel. Letting go returns the
// stick to the centre. The knob (an optional child graphic) follows the stick.
//
// The stick reports a new position through onChanged, only when the position changed.

#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

class OnScreenStick : public Behaviour, public PointerDownHandler, public DragHandler, public PointerUpHandler {
 public:
  Ref<RectTransform> knob;  // Moved to show the stick's position; none is fine

  const Vec2& value() const { return value_; }
  bool held() const { return held_; }

  // Listeners of a new position (x, y).
  void AddListener(std::function<void(float x, float y)> call) {
    if (call) listeners_.push_back(std::move(call));
  }

  void OnPointerDown(const PointerEventData& finger) override;
  void OnDrag(const PointerEventData& finger) override;
  void OnPointerUp(const PointerEventData& finger) override;
  void OnDisable() override;

 private:
  void MoveTo(const Vec2& pixel);
  void Set(const Vec2& value);
  std::vector<std::function<void(float, float)>> listeners_;
  Vec2 value_{0.0f};
  bool held_ = false;
  int64_t finger_ = 0;
};

}  // namespace engine
