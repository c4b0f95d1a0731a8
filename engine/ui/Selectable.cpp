/*
 * Decides which control a move goes to and which tint a control shows. OnMove asks Navigate for a
 * neighbour, which comes either from the explicit links or from scoring the controls that
 * AllSelectable gathers, and then selects it through the event system. The tint depends on whether
 * the control is interactable, on the time of the last press and on the current selection.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {

Vec3 WorldCenter(const Selectable& s) {
  if (RectTransform* r = s.GetComponent<RectTransform>()) {
    Vec2 c = r->rect().center();
    return s.transform().TransformPoint({c.x, c.y, 0.0f});
  }
  return s.transform().position();
}

// The point where a ray from the rectangle's centre in `dir` (local) leaves it.
Vec3 WorldEdgePoint(const Selectable& s, const Vec3& worldDir) {
  RectTransform* r = s.GetComponent<RectTransform>();
  if (!r) return s.transform().position();
  Rect rect = r->rect();
  // Undoes the rotation alone, as a direction needs no translation; the result is compared with
  // the rectangle's own axes.
  Vec3 local = glm::inverse(s.transform().rotation()) * worldDir;
  Vec2 d(local.x, local.y);
  float len = std::max(std::abs(d.x), std::abs(d.y));
  // A direction of (0.5, 0.25) becomes (1, 0.5), which lands on the right edge a quarter of the
  // height above the centre. A zero direction stays zero and gives the centre.
  if (len > 0.0f) d /= len;  // Onto the unit square's edge
  Vec2 p = rect.center() + Vec2(d.x * rect.width() * 0.5f, d.y * rect.height() * 0.5f);
  return s.transform().TransformPoint({p.x, p.y, 0.0f});
}

}  // namespace

bool Selectable::IsInteractable() const { return interactable && !IsDestroyed() && isActiveAndEnabled(); }

bool Selectable::IsSelected() const {
  EventSystem* es = EventSystem::current();
  return es && es->currentSelectedGameObject() == gameObject();
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

std::vector<Selectable*> Selectable::AllSelectable() {
  std::vector<Selectable*> out;
  World* world = World::CurrentOrNull();
  if (!world) return out;
  for (Selectable* s : world->FindObjectsOfType<Selectable>()) {
    // Mode None also keeps a control from being found by others, though an explicit link can still
    // lead to it.
    if (s->IsInteractable() && s->navigation.mode != Navigation::Mode::None) out.push_back(s);
  }
  return out;
}

Selectable* Selectable::FindSelectable(const Vec3& worldDirection) const {
  Vec3 dir = Normalized(worldDirection);
  // Distances start at this control's edge but end at the other control's centre.
  Vec3 from = WorldEdgePoint(*this, dir);
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* other : AllSelectable()) {
    if (other == this) continue;
    Vec3 to = WorldCenter(*other) - from;
    float along = glm::dot(dir, to);
    // Drops what lies behind or exactly sideways. It also drops a centre at the starting point,
    // which would make the division below divide by zero.
    if (along <= 0.0f) continue;
    // A centre 100 straight ahead scores 100 / 10000 = 0.01; one 100 ahead and 100 to the side
    // scores 100 / 20000 = 0.005.
    float score = along / SqrMagnitude(to);
    // On equal scores the control found first stays.
    if (score > bestScore) {
      bestScore = score;
      best = other;
    }
  }
  return best;
}

Selectable* Selectable::Navigate(MoveDirection direction) const {
  using Mode = Navigation::Mode;
  const Mode mode = navigation.mode;
  if (mode == Mode::None || direction == MoveDirection::None) return nullptr;
  bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
  if (mode == Mode::Explicit) {
    const Ref<Selectable>* pick = nullptr;
    switch (direction) {
      case MoveDirection::Left: pick = &navigation.selectOnLeft; break;
      case MoveDirection::Right: pick = &navigation.selectOnRight; break;
      case MoveDirection::Up: pick = &navigation.selectOnUp; break;
      case MoveDirection::Down: pick = &navigation.selectOnDown; break;
      case MoveDirection::None: break;
    }
    Selectable* s = pick ? pick->get() : nullptr;
    // An explicit link to a control that can't be used gives no neighbour; there is no fallback to
    // the automatic search.
    return s && s->IsInteractable() ? s : nullptr;
  }
  if (mode == Mode::Horizontal && !horizontal) return nullptr;
  if (mode == Mode::Vertical && horizontal) return nullptr;
  Vec3 local;
  switch (direction) {
    case MoveDirection::Left: local = -Vectors::right; break;
    case MoveDirection::Right: local = Vectors::right; break;
    case MoveDirection::Up: local = Vectors::up; break;
    default: local = -Vectors::up; break;
  }
  // The direction turns with the control, so on a rotated control "up" follows its own up axis.
  return FindSelectable(transform().rotation() * local);
}

Selectable* Selectable::FindSelectableOnLeft() const { return Navigate(MoveDirection::Left); }
Selectable* Selectable::FindSelectableOnRight() const { return Navigate(MoveDirection::Right); }
Selectable* Selectable::FindSelectableOnUp() const { return Navigate(MoveDirection::Up); }
Selectable* Selectable::FindSelectableOnDown() const { return Navigate(MoveDirection::Down); }

void Selectable::OnMove(MoveDirection direction) {
  if (!IsInteractable()) return;
  if (Selectable* next = Navigate(direction)) next->Select();
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return GetComponent<Graphic>();
}

Vec4 Selectable::StateTint(const GameObject* selected) const {
  // The order sets the priority: disabled wins over pressed, and pressed over selected.
  if (!IsInteractable()) return colors.disabledColor;
  if (pressedUntil_ > world().time().unscaledTime) return colors.pressedColor;
  if (selected == gameObject()) return colors.selectedColor;
  return colors.normalColor;
}

Vec4 Selectable::StateTint() const {
  EventSystem* es = EventSystem::current();
  return StateTint(es ? es->currentSelectedGameObject() : nullptr);
}

// Stores an end time, so nothing has to reset the state: a press at 12.0 with 0.1 seconds shows
// until 12.1.
void Selectable::MarkPressed() { pressedUntil_ = world().time().unscaledTime + colors.pressedSeconds; }

void Button::Press() {
  if (!IsInteractable()) return;
  // Marked before the listeners run, and no member is touched after they return.
  MarkPressed();
  onClick.Invoke();
}

}  // namespace engine
