#pragma once
// The game state: process-wide, kept across scene changes. It is PREGAME when the program starts
// and keeps its last value outside events; level play moves it through a run.

namespace game {

struct GameStates {
  enum CURRENT_STATE { PREGAME = 0, COUNTDOWN = 1, RUNNING = 2, PAUSED = 3, GAME_OVER = 4, REPLAY = 5 };

  inline static CURRENT_STATE currentState = PREGAME;

  // Writes the state; a number outside the enumeration is ignored with a warning.
  static void SetState(int state);
};

}  // namespace game
