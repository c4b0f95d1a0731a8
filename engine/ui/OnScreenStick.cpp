/*
 * Follows one finger from down to up, turning its pixel position into a stick value that Set shows
 * on the knob and reports to listeners.
 */
#include "engine/ui/OnScreenStick.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void OnScreenStick::OnPointerDown(const PointerEventData& finger) {
  if (held_) return;  // A second finger on the stick changes nothing
  held_ = true;
  finger_ = finger.fingerId;
  MoveTo(finger.position);
}

void OnScreenStick::OnDrag(const PointerEventData& finger) {
  if (held_ && finger.fingerId == finger_) MoveTo(finger.position);
}

void OnScreenStick::OnPointerUp(const PointerEventData& finger) {
  if (!held_ || finger.fingerId != finger_) return;
  held_ = false;
  Set(Vec2(0.0f));
}

void OnScreenStick::OnDisable() {
  held_ = false;
  // Recentres a stick disabled in mid-drag, so listeners are not left with the last deflection.
  if (value_ != Vec2(0.0f)) Set(Vec2(0.0f));
}

void OnScreenStick::MoveTo(const Vec2& pixel) {
  RectTransform* rect = GetComponent<RectTransform>();
  UiSystem* ui = world().FindSystem<UiSystem>();
  Vec2 local;
  if (!rect || !ui || !ui->ScreenToLocal(*rect, pixel, local)) return;
  Rect area = rect->rect();
  Vec2 half = area.size() * 0.5f;
  if (half.x <= 0.0f || half.y <= 0.0f) return;
  Vec2 v = (local - area.center()) / half;
  float length = std::sqrt(v.x * v.x + v.y * v.y);
  // Beyond full travel only the direction is kept: (1.2, 0.9) has length 1.5 and becomes (0.8,
  // 0.6).
  if (length > 1.0f) v /= length;
  Set(v);
}

void OnScreenStick::Set(const Vec2& v) {
  if (RectTransform* k = knob.get()) {
    // Placed before the equality check, so the knob is repositioned even when the value stays the
    // same.
    if (RectTransform* rect = GetComponent<RectTransform>()) k->SetAnchoredPosition(v * rect->rect().size() * 0.5f);
  }
  if (v == value_) return;
  value_ = v;
  // Runs over a copy, so a listener may add another without disturbing this loop.
  for (const auto& call : std::vector<std::function<void(float, float)>>(listeners_)) call(v.x, v.y);
}

}  // namespace engine
