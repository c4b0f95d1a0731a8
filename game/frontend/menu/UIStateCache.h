#pragma once
// Front-end state that survives scene changes and is never saved: where the menus send the
// player back to after a replay or an event. For now only level play reads the flags; the
// event page and the main menu's leaderboards set them.

#include "game/GameServices.h"

namespace game {

struct UIStateCache {
  // The main menu's leaderboards started the replay being watched: return there after it.
  static inline const WorldLocal<bool> ReturnToMainMenuLeaderboardsAfterReplay;
  // The replay was started from the pre-game screen's leaderboard page: open it again.
  static inline const WorldLocal<bool> ReturnToPregameLeaderboardsAfterReplay;
  // The event was started from the main menu's event list: leaving goes back there.
  static inline const WorldLocal<bool> SpawnInMainMenuEventList;
};

}  // namespace game
