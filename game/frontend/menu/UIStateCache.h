#pragma once
// Front-end state that survives scene changes and is never saved: the event page's mode and
// track, and where the menus send the player back to after a replay or an event. The inactivity
// return and the progress reset clear it.

#include <cstdint>

#include "game/GameServices.h"

namespace game {

struct UIStateCache {
  // The event page's mode row index (among the listed modes) and its track row index.
  static inline const WorldLocal<int32_t> EventScreenModeIndex;
  static inline const WorldLocal<int32_t> EventScreenEventIndex;
  // Kept with the others; nothing reads or writes it.
  static inline const WorldLocal<bool> EventScreenInLeaderboards;
  // The main menu's leaderboards started the replay being watched: return there after it.
  static inline const WorldLocal<bool> ReturnToMainMenuLeaderboardsAfterReplay;
  // The replay was started from the pre-game screen's leaderboard page: open it again.
  static inline const WorldLocal<bool> ReturnToPregameLeaderboardsAfterReplay;
  // The event was started from the main menu's event list: leaving goes back there.
  static inline const WorldLocal<bool> SpawnInMainMenuEventList;

  static void Reset() {
    EventScreenModeIndex = 0;
    EventScreenEventIndex = 0;
    EventScreenInLeaderboards = false;
    ReturnToMainMenuLeaderboardsAfterReplay = false;
    ReturnToPregameLeaderboardsAfterReplay = false;
    SpawnInMainMenuEventList = false;
  }
};

}  // namespace game
