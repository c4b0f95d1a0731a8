#pragma once
// The kind of the running event, as the scene root sets it. Nothing in the game acts on it.

#include "game/GameServices.h"

namespace game {

struct LevelTypeStates {
  enum CURRENT_STATE { DRIFT = 0, FREESTYLE = 1, TUTORIAL = 2, CHALLENGE = 3 };
  static inline const WorldLocal<CURRENT_STATE> currentState;  // DRIFT in a new world
  static void SetState(CURRENT_STATE state) { currentState = state; }
};

}  // namespace game
