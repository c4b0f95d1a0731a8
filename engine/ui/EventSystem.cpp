/*
 * Turns touches and menu input into handler calls on UI objects. Each update handles fingers
 * first, then submit and cancel, then movement, so a control selected by a press already receives
 * that frame's navigation. Fingers keep their own targets in presses_ from down to lift, while
 * navigation goes to the single selected_ object. Both paths change the selection through
 * SetSelectedGameObject, which guards against handlers that call back into it.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The menu actions of the input maps.
class MenuActions final : public NavigationInput {
 public:
  explicit MenuActions(Player& player) : player_(player) {}
  Vec2 NavigationAxis() override { return {player_.GetAxisRaw("UIHorizontal"), player_.GetAxisRaw("UIVertical")}; }
  bool SubmitPressed() override { return player_.GetButtonDown("UISubmit"); }
  bool CancelPressed() override { return player_.GetButtonDown("UICancel"); }

 private:
  Player& player_;
};

}  // namespace

EventSystem* EventSystem::current() {
  World* world = World::CurrentOrNull();
  return world ? world->FindObjectOfType<EventSystem>() : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selecting_) return;
  GameObject* old = selected_.get();
  if (old == object) return;
  selecting_ = true;
  SendEvent<DeselectHandler>(old, [](DeselectHandler& h) { h.OnDeselect(); });
  // Changed between the two events: OnDeselect still sees the old object as current, and OnSelect
  // already sees the new one.
  selected_ = Ref<GameObject>(object);
  SendEvent<SelectHandler>(object, [](SelectHandler& h) { h.OnSelect(); });
  selecting_ = false;
}

int EventSystem::Move(MoveDirection direction) {
  if (direction == MoveDirection::None) return 0;
  return SendEvent<MoveHandler>(selected_.get(), [direction](MoveHandler& h) { h.OnMove(direction); });
}

int EventSystem::Submit() {
  return SendEvent<SubmitHandler>(selected_.get(), [](SubmitHandler& h) { h.OnSubmit(); });
}

int EventSystem::Cancel() {
  return SendEvent<CancelHandler>(selected_.get(), [](CancelHandler& h) { h.OnCancel(); });
}

// Goes straight to selection and click, without a finger record or down and up events. The result
// is true once a control is hit, even if no component handles the click.
bool EventSystem::Click(const Vec2& screenPixel) {
  UiSystem* ui = world().FindSystem<UiSystem>();
  Selectable* hit = ui ? ui->HitTest(world(), screenPixel) : nullptr;
  if (!hit) return false;
  SetSelectedGameObject(hit->gameObject());
  SendEvent<PointerClickHandler>(hit->gameObject(), [](PointerClickHandler& h) { h.OnPointerClick(); });
  return true;
}

// A finger that went down beside every control is recorded with an empty target, so it gives
// nullptr just like an unknown finger.
GameObject* EventSystem::pressedBy(int64_t fingerId) const {
  for (const Press& p : presses_) {
    if (p.fingerId == fingerId) return p.target.get();
  }
  return nullptr;
}

void EventSystem::UpdateFingers() {
  // One event system takes the fingers, so no control is pressed twice.
  if (current() != this) return;
  InputSystem* input = world().FindSystem<InputSystem>();
  UiSystem* ui = world().FindSystem<UiSystem>();
  if (!input) return;
  // Touches arrive normalised across the screen; the UI's pixels are its own screen's.
  Vec2 screen = ui ? ui->screenSize() : Vec2(1.0f);
  for (const Touch& touch : input->touches()) {
    PointerEventData finger{touch.fingerId, touch.normalizedPosition * screen};
    auto held = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.fingerId == touch.fingerId; });
    bool known = held != presses_.end();
    // An unknown finger in mid-gesture is skipped, so sliding onto a control does not press it.
    if (!known && touch.phase != TouchPhase::Began && touch.phase != TouchPhase::Ended) continue;
    if (!known) {
      // A new finger (or one pressed and lifted between two frames): press what is under it.
      // A finger that went down beside every control is kept too, so it presses nothing later.
      GameObject* target = ui ? ui->PointerTarget(world(), finger.position) : nullptr;
      if (target) {
        if (auto* s = target->GetComponent<Selectable>(); s && s->IsInteractable()) SetSelectedGameObject(target);
        SendEvent<PointerDownHandler>(target, [&](PointerDownHandler& h) { h.OnPointerDown(finger); });
      }
      presses_.push_back(Press{touch.fingerId, Ref<GameObject>(target)});
      // Taken after push_back, which may move the vector's storage and invalidate earlier
      // iterators.
      held = presses_.end() - 1;
    }
    GameObject* target = held->target.get();
    if (touch.phase == TouchPhase::Moved) {
      SendEvent<DragHandler>(target, [&](DragHandler& h) { h.OnDrag(finger); });
    } else if (touch.phase == TouchPhase::Ended) {
      // Copied out first, because erasing the record invalidates held while the up and click
      // events still need the target.
      Ref<GameObject> pressed = held->target;
      presses_.erase(held);
      if (!pressed.get()) continue;
      SendEvent<PointerUpHandler>(pressed.get(), [&](PointerUpHandler& h) { h.OnPointerUp(finger); });
      // The target is read again because OnPointerUp may have destroyed it. Lifting over a
      // different target gives an up but no click.
      if (ui && pressed.get() && ui->PointerTarget(world(), finger.position) == pressed.get()) {
        SendEvent<PointerClickHandler>(pressed.get(), [](PointerClickHandler& h) { h.OnPointerClick(); });
      }
    }
  }
  // A press whose finger is gone without an end (its device went away) lets go.
  std::erase_if(presses_, [&](const Press& p) {
    return std::none_of(input->touches().begin(), input->touches().end(),
                        [&](const Touch& t) { return t.fingerId == p.fingerId; });
  });
}

void EventSystem::OnDisable() { presses_.clear(); }

void EventSystem::Start() {
  if (GameObject* first = firstSelectedGameObject.get()) SetSelectedGameObject(first);
}

void EventSystem::Update() {
  UpdateFingers();
  if (!sendNavigationEvents) return;
  NavigationInput* input = input_;
  if (!input) {
    // Made once and kept, so a later SetInput(nullptr) returns to the same adapter.
    if (!menuActions_) menuActions_ = std::make_unique<MenuActions>(world().GetOrCreateSystem<InputSystem>().player(0));
    input = menuActions_.get();
  }
  if (input->SubmitPressed()) Submit();
  if (input->CancelPressed()) Cancel();

  Vec2 axis = input->NavigationAxis();
  MoveDirection direction = MoveDirection::None;
  // An axis counts from half travel. The larger one decides and a tie goes to vertical, so (0.7,
  // 0.7) moves up and (0.4, 0.3) does nothing.
  if (std::abs(axis.x) >= 0.5f || std::abs(axis.y) >= 0.5f) {
    if (std::abs(axis.x) > std::abs(axis.y)) {
      direction = axis.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    } else {
      direction = axis.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
    }
  }
  double now = world().time().unscaledTime;
  if (direction == MoveDirection::None) {
    // Forgetting the direction on release makes the next push move at once, even if it goes the
    // same way.
    heldDirection_ = MoveDirection::None;
    return;
  }
  // A new direction moves immediately and restarts the delay. With the defaults, one held from
  // time 0 moves at about 0, 0.5, 0.6 and 0.7 s.
  if (direction != heldDirection_) {
    heldDirection_ = direction;
    nextRepeat_ = now + repeatDelay;
    Move(direction);
  } else if (now >= nextRepeat_ - 1e-9) {
    // Counted from now rather than from the missed time, so a long frame gives one move instead of
    // a burst. With a rate of zero or less, the next repeat is put so far off that it effectively
    // never comes.
    nextRepeat_ = now + (actionsPerSecond > 0.0f ? 1.0 / actionsPerSecond : 1e9);
    Move(direction);
  }
}

}  // namespace engine
