/*
 * Feeds queued messages to a sliding panel. AddMessage only appends to the world's queue. Update
 * takes the front message when isShowingMessage is false, and ActivateWithMessage then starts the
 * ShowMessage routine, which slides in, waits, slides out and clears the flag. Awake has to run
 * first, since it finds the panel and works out both end positions.
 */
#include "game/frame/platform/GameMessageDisplay.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
// The world's queue: it outlives every scene of the run.
const WorldLocal<std::deque<GameMessageDisplay::PendingMessage>> queue;
}  // namespace

std::deque<GameMessageDisplay::PendingMessage>& GameMessageDisplay::pendingMessages() { return *queue; }

void GameMessageDisplay::AddMessage(const std::string& msg) { pendingMessages().push_back(PendingMessage{msg, 4.0f}); }

GameMessageDisplay* GameMessageDisplay::Instance() {
  if (GameMessageDisplay* panel = _instance.get()) return panel;
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->FindObjectOfType<GameMessageDisplay>() : nullptr;
}

void GameMessageDisplay::Awake() {
  if (!Panel.get()) {
    if (engine::Transform* panel = transform().Find("Panel")) Panel = panel->gameObject()->GetComponent<engine::RectTransform>();
  }
  if (!messageLabel.get()) {
    if (engine::Transform* label = transform().Find("Panel/Label")) {
      messageLabel = label->gameObject()->GetComponent<engine::Text>();
    }
  }
  if (engine::RectTransform* panel = Panel.get()) {
    InPosition = panel->anchoredPosition();
    // The hidden place is one panel width plus 150 to the right: a panel 400 wide shown at x = 0
    // hides at x = 550. The scene must therefore lay the panel out at its shown place.
    OutPosition = InPosition + engine::Vec2(panel->rect().width() + 150.0f, 0.0f);
    panel->SetAnchoredPosition(OutPosition);
  }
  _instance = this;
  isShowingMessage = false;
}

void GameMessageDisplay::Update() {
  std::deque<PendingMessage>& pending = pendingMessages();
  if (pending.empty() || isShowingMessage) return;
  // Moved out before the pop, which destroys the front element.
  PendingMessage next = std::move(pending.front());
  pending.pop_front();
  ActivateWithMessage(next.msg, next.displayDuration);
}

void GameMessageDisplay::ActivateWithMessage(const std::string& message, float duration) {
  // A direct call may interrupt a message on show; two running routines would both move the panel.
  StopAllRoutines();
  if (engine::RectTransform* panel = Panel.get()) panel->SetAnchoredPosition(OutPosition);
  if (engine::Text* label = messageLabel.get()) label->text = message;
  StartRoutine(ShowMessage(duration));
}

engine::Routine GameMessageDisplay::ShowMessage(float duration) {
  isShowingMessage = true;
  if (engine::RectTransform* panel = Panel.get()) panel->gameObject()->SetActive(true);
  co_await Slide(OutPosition, InPosition);
  co_await engine::WaitSeconds{duration};
  co_await Slide(InPosition, OutPosition);
  // Looked up again because the panel may have gone during the waits.
  engine::RectTransform* panel = Panel.get();
  if (panel) panel->SetAnchoredPosition(OutPosition);
  isShowingMessage = false;
  if (panel) panel->gameObject()->SetActive(false);
}

engine::Routine GameMessageDisplay::Slide(engine::Vec2 from, engine::Vec2 to) {
  float t = 0.0f;
  while (true) {
    t += engine::Time::unscaledDeltaTime();
    if (engine::RectTransform* panel = Panel.get()) panel->SetAnchoredPosition(from + (to - from) * std::min(t, 1.0f));
    // Ends only past 1. With frames of 0.4 s, t runs 0.4, 0.8, 1.2, and the clamp above puts the
    // last step exactly on `to`.
    if (t > 1.0f) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace game
