#pragma once
// Which events the event page offers, per mode, from the save: the tracks of the worlds the
// player has opened and the night events unlocked. Rebuilt each time the page is made, so worlds
// and night events opened since appear then.

#include <array>
#include <string>
#include <vector>

#include "game/frame/platform/Leaderboard.h"

namespace game {

// The event page's modes (not the saved game mode, which numbers them otherwise).
enum class EventMode : int { Tutorial = 0, Drift_Track = 1, Davideziza = 2, Mtn_Drift = 3, Night_Drift = 4 };
inline constexpr int kEventModeCount = 5;

struct EventTrackLists {
  std::array<std::vector<Leaderboard>, kEventModeCount> boards;  // In the page's order

  // World n (2 to 5) is open: its unlock flag, or the game completed.
  static bool WorldOpen(int world);
  // The night event of world n (1 to 5) is unlocked.
  static bool NightUnlocked(int world);
  static EventTrackLists FromSave();

  // The mode's boards; nullptr for a mode outside 0..4.
  const std::vector<Leaderboard>* Of(int mode) const;

  // The row text key of a mode ("txt_Drift"); empty outside 0..4.
  static std::string ModeTextKey(int mode);
};

}  // namespace game
