#include "game/frame/controls/TouchInputs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/OnScreenStick.h"

namespace game {

namespace {

// The world's touch controller; none while the world has no input service (or ends).
engine::CustomController* Touch(engine::World& world) {
  auto* input = world.FindSystem<engine::InputSystem>();
  return input ? &input->touchController() : nullptr;
}

void WriteStick(engine::World& world, float x, float y) {
  if (engine::CustomController* touch = Touch(world)) {
    touch->SetAxisValue("Stick X", x);
    touch->SetAxisValue("Stick Y", y);
  }
}

constexpr float kRestAlpha = 0.35f;
constexpr float kHeldAlpha = 0.7f;

}  // namespace

// --- ButtonInput ---

void ButtonInput::onDown() {
  pressed_ = true;
  if (engine::CustomController* touch = Touch(world())) touch->SetButtonValue(elementName, true);
  Show(true);
}

void ButtonInput::onUp() {
  pressed_ = false;
  if (engine::CustomController* touch = Touch(world())) touch->SetButtonValue(elementName, false);
  Show(false);
}

void ButtonInput::OnPointerDown(const engine::PointerEventData&) {
  ++fingers_;
  onDown();
}

void ButtonInput::OnPointerUp(const engine::PointerEventData&) {
  // Two fingers on one button: it is held until the last lets go.
  fingers_ = std::max(0, fingers_ - 1);
  if (fingers_ == 0) onUp();
}

void ButtonInput::OnDisable() {
  // A button hidden under a finger (a pad took over) is released, not held for ever.
  fingers_ = 0;
  if (pressed_) onUp();
}

void ButtonInput::Show(bool held) {
  if (engine::Image* image = GetComponent<engine::Image>()) image->SetAlpha(held ? kHeldAlpha : kRestAlpha);
}

// --- SteeringInput ---

void SteeringInput::Awake() {
  if (auto* stick = GetComponent<engine::OnScreenStick>()) {
    engine::Ref<SteeringInput> self(this);
    stick->AddListener([self](float x, float y) {
      if (SteeringInput* s = self.get()) s->onChanged(x, y);
    });
  }
}

void SteeringInput::onChanged(float x, float y) { WriteStick(world(), x, y); }

// --- AccelerometerInput ---

engine::Vec2 AccelerometerInput::StickFor(const engine::Vec3& a) const {
  float n = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  engine::Vec2 v(0.0f);
  if (n > 0.00001f) v = {a.x / n, a.y / n};
  auto shape = [&](float c) { return std::clamp(c * accelerometerFeel.Evaluate(c).x, -1.0f, 1.0f); };
  return {2.0f * shape(v.x), 2.0f * shape(v.y)};
}

void AccelerometerInput::Update() {
  auto* input = world().FindSystem<engine::InputSystem>();
  if (!input) return;
  engine::Vec2 stick = StickFor(input->acceleration());
  WriteStick(world(), stick.x, stick.y);
}

void AccelerometerInput::OnDisable() {
  // Hidden (a pad took over, another scheme): the tilt no longer steers.
  WriteStick(world(), 0.0f, 0.0f);
}

}  // namespace game
