/*
 * Hands left and right moves to the row it refers to, and ignores them when that row is unset or
 * gone.
 */
#include "game/frame/ui/OptionRowInput.h"

#include "game/frame/ui/Option.h"

namespace game {

void OptionRowInput::OnMove(engine::MoveDirection direction) {
  Option* option = row.get();
  if (!option) return;
  if (direction == engine::MoveDirection::Left) option->Previous();
  if (direction == engine::MoveDirection::Right) option->Next();
}

}  // namespace game
