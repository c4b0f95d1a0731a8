#pragma once
// The game state, kept by the world for the whole run and across scene changes. It is PREGAME
// when the run starts and keeps its last value outside events; level play moves it through a run.

#include "game/GameServices.h"

namespace game {

struct GameStates {
  enum CURRENT_STATE { PREGAME = 0, COUNTDOWN = 1, RUNNING = 2, PAUSED = 3, GAME_OVER = 4, REPLAY = 5 };

  static inline const WorldLocal<CURRENT_STATE> currentState;  // PREGAME in a new world

  // Writes the state; a number outside the enumeration is ignored with a warning. Nothing in the
  // game calls this yet; level play will.
  static void SetState(int state);
};

}  // namespace game
