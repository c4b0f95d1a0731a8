#pragma once
// The touch writers: scene components that write the virtual touch controller, whose map binds
// its elements to the driving actions.
//
// ButtonInput: an on-screen button; held, its element (`elementName`) is pressed. SteeringInput:
// the on-screen stick's (x, y) into "Stick X" and "Stick Y". AccelerometerInput: every frame,
// the device's tilt into the same two axes: the normalised acceleration's components, each
// times the response curve `accelerometerFeel` at that component, held to -1..1 and doubled
// (so -2..2). A control that is hidden lets go of what it wrote.

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Animation.h"
#include "engine/ui/EventSystem.h"

namespace game {

class ButtonInput : public engine::Behaviour, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  std::string elementName;  // A button of the touch controller ("Left", "Throttle", ...)

  void onDown();
  void onUp();
  bool pressed() const { return pressed_; }

  void OnPointerDown(const engine::PointerEventData& finger) override;
  void OnPointerUp(const engine::PointerEventData& finger) override;
  void OnDisable() override;

 private:
  void Show(bool held);
  bool pressed_ = false;
  int fingers_ = 0;
};

class SteeringInput : public engine::Behaviour {
 public:
  // Listens to the on-screen stick on the same object, when there is one.
  void Awake() override;
  void onChanged(float x, float y);
};

class AccelerometerInput : public engine::Behaviour {
 public:
  // The response at each normalised component (keys: time = the component, value.x = the factor).
  engine::AnimationCurve accelerometerFeel;

  void Update() override;
  void OnDisable() override;
  // The stick value the tilt `acceleration` gives, as written.
  engine::Vec2 StickFor(const engine::Vec3& acceleration) const;
};

}  // namespace game
