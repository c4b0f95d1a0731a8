#include "engine/ui/EventSystem.h"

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

bool EventSystem::Click(const Vec2& screenPixel) {
  UiSystem* ui = world().FindSystem<UiSystem>();
  Selectable* hit = ui ? ui->HitTest(world(), screenPixel) : nullptr;
  if (!hit) return false;
  SetSelectedGameObject(hit->gameObject());
  SendEvent<PointerClickHandler>(hit->gameObject(), [](PointerClickHandler& h) { h.OnPointerClick(); });
  return true;
}

void EventSystem::Start() {
  if (GameObject* first = firstSelectedGameObject.get()) SetSelectedGameObject(first);
}

void EventSystem::Update() {
  if (!sendNavigationEvents) return;
  NavigationInput* input = input_;
  if (!input) {
    if (!menuActions_) menuActions_ = std::make_unique<MenuActions>(world().GetOrCreateSystem<InputSystem>().player(0));
    input = menuActions_.get();
  }
  if (input->SubmitPressed()) Submit();
  if (input->CancelPressed()) Cancel();

  Vec2 axis = input->NavigationAxis();
  MoveDirection direction = MoveDirection::None;
  if (std::abs(axis.x) >= 0.5f || std::abs(axis.y) >= 0.5f) {
    if (std::abs(axis.x) > std::abs(axis.y)) {
      direction = axis.x > 0.0f ? MoveDirection::Right : MoveDirection::Left;
    } else {
      direction = axis.y > 0.0f ? MoveDirection::Up : MoveDirection::Down;
    }
  }
  double now = world().time().unscaledTime;
  if (direction == MoveDirection::None) {
    heldDirection_ = MoveDirection::None;
    return;
  }
  if (direction != heldDirection_) {
    heldDirection_ = direction;
    nextRepeat_ = now + repeatDelay;
    Move(direction);
  } else if (now >= nextRepeat_ - 1e-9) {
    nextRepeat_ = now + (actionsPerSecond > 0.0f ? 1.0 / actionsPerSecond : 1e9);
    Move(direction);
  }
}

}  // namespace engine
