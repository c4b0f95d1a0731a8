/*
 * Checks a state number against the enumeration's first and last values before casting and storing
 * it.
 */
#include "game/play/GameStates.h"

#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

void GameStates::SetState(int state) {
  if (state < PREGAME || state > REPLAY) {
    BrimbleDebug::LogWarning("Ignoring unknown game state {0}", state);
    return;
  }
  currentState = static_cast<CURRENT_STATE>(state);
}

}  // namespace game
