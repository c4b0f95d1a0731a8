/*
 * Moves a text line about a remembered home position in one of two ways, a growing jitter or a
 * slide to the left. Shake and MoveOut only set flags and timers, and Update does the moving,
 * serving a shake before a slide. Reset ends both and returns the line home.
 */
#include "game/play/hud/ShakeText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

engine::Vec3 ShakeText::Position() const {
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    engine::Vec2 p = rect->anchoredPosition();
    return {p.x, p.y, 0.0f};
  }
  return transform().localPosition();
}

void ShakeText::SetPosition(const engine::Vec3& p) {
  if (auto* rect = GetComponent<engine::RectTransform>()) {
    rect->SetAnchoredPosition({p.x, p.y});
  } else {
    transform().SetLocalPosition(p);
  }
}

// Home must be read before Reset, which writes it back; the other way round the line would jump to
// the origin.
void ShakeText::Awake() {
  originalTransform = Position();
  Reset();
}

void ShakeText::Reset() {
  currentLerpTime = 0.0f;
  currentSpeed = 0.0f;
  timeToShakeFor = 0.0f;
  timeLeft = 0.0f;
  SetPosition(originalTransform);
  isShaking = false;
  isMovingLeft = false;
}

void ShakeText::Shake(float time) {
  if (isShaking) return;
  isShaking = true;
  timeToShakeFor = time;
  timeLeft = time;
}

void ShakeText::Cancel() {
  if (!isMovingLeft) Reset();
}

// Reset first drops a running shake, so the slide starts from home and not from a jittered place.
void ShakeText::MoveOut() {
  if (isMovingLeft) return;
  Reset();
  isMovingLeft = true;
}

void ShakeText::Update() {
  float dt = engine::Time::deltaTime();
  if (isShaking) {
    currentLerpTime += dt;
    // The square makes the jitter build slowly: at half the time the amplitude is 0.25 x 5 = 1.25
    // units. A time of zero goes to full amplitude and avoids the division.
    float f = timeToShakeFor > 0.0f ? currentLerpTime / timeToShakeFor : 1.0f;
    currentSpeed = std::min(f * f, 1.0f) * kMaxAmplitude;
    auto t = static_cast<float>(engine::Time::time());
    SetPosition({originalTransform.x + currentSpeed * std::sin(t * MAX_SPEED),
                 originalTransform.y + currentSpeed * std::sin(t * MAX_AMOUNT), 0.0f});
    timeLeft -= dt;
    // The line stays where the last frame put it until the next reset.
    if (timeLeft < 0.0f) isShaking = false;
  } else if (isMovingLeft) {
    engine::Vec3 p = Position();
    p.x -= kMoveSpeed * dt;
    SetPosition(p);
    if (p.x < originalTransform.x - kMoveDistance) Reset();
  }
}

}  // namespace game
