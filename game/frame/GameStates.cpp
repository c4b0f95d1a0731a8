/*
 * Stores a game state given as a number; one outside PREGAME to REPLAY is logged and leaves the
 * current state unchanged.
 */
#include "game/frame/GameStates.h"

#include <string>

#include "engine/core/Log.h"

namespace game {

void GameStates::SetState(int state) {
  if (state < PREGAME || state > REPLAY) {
    engine::Log::Write(engine::LogType::Warning, "Ignoring unknown game state " + std::to_string(state),
                       "GameStates");
    return;
  }
  currentState = static_cast<CURRENT_STATE>(state);
}

}  // namespace game
