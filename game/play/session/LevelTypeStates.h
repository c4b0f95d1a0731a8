#pragma once
// The kind of the running event, as the scene root sets it. Nothing in the game acts on it.

namespace game {

struct LevelTypeStates {
  enum CURRENT_STATE { DRIFT = 0, FREESTYLE = 1, TUTORIAL = 2, CHALLENGE = 3 };
  inline static CURRENT_STATE currentState = DRIFT;
  static void SetState(CURRENT_STATE state) { currentState = state; }
};

}  // namespace game
