#pragma once
// Small scene helpers of the phone layout.
//
// MobileEnableComponent: at creation switches `ToEnable` on, or off when `disable` is set.
// MobileIncreaseCanvasScale: at its start gives a canvas the reference width `scale` (its
// reference height stays). Dpad_States and InputToggler hold nothing but their field.

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {
class Canvas;
}

namespace game {

class MobileEnableComponent : public engine::Behaviour {
 public:
  engine::Ref<engine::Component> ToEnable;
  bool disable = false;
  void Awake() override;
};

class MobileIncreaseCanvasScale : public engine::Behaviour {
 public:
  engine::Ref<engine::Canvas> scaler;
  int32_t scale = 500;
  void Start() override;
};

class Dpad_States : public engine::Behaviour {
 public:
  int currentState = 0;
};

class InputToggler : public engine::Behaviour {};

}  // namespace game
