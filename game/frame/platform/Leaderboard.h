#pragma once
// The identity of an event everywhere: its scores, challenges, save keys and scene number
// (scene = value + 7). Tutorials 0 to 4, obstacle courses 5 to 13, drift tracks 14 to 23,
// mountain tracks 24 to 27, night tracks 28 to 32.
//
// A value read from the save or from a replay is outside input: check it with
// IsValidLeaderboard before it indexes a table or names a file.

#include <cstdint>
#include <string_view>

namespace game {

enum class Leaderboard : int32_t {
  Drift_Tutorial_1 = 0,
  Drift_Tutorial_2 = 1,
  Drift_Tutorial_3 = 2,
  Driftkhana_Tutorial_1 = 3,
  Driftkhana_Tutorial_2 = 4,
  Driftkhana_Track_1 = 5,
  Driftkhana_Track_2 = 6,
  Driftkhana_Track_3 = 7,
  Driftkhana_Track_4 = 8,
  Driftkhana_Track_5 = 9,
  Driftkhana_Track_6 = 10,
  Driftkhana_Track_7 = 11,
  Driftkhana_Track_8 = 12,
  Driftkhana_Track_9 = 13,
  Drift_Track_1 = 14,
  Drift_Track_2 = 15,
  Drift_Track_3 = 16,
  Drift_Track_4 = 17,
  Drift_Track_5 = 18,
  Drift_Track_6 = 19,
  Drift_Track_7 = 20,
  Drift_Track_8 = 21,
  Drift_Track_9 = 22,
  Drift_Track_10 = 23,
  Mountain_Drift_Track_1 = 24,
  Mountain_Drift_Track_2 = 25,
  Mountain_Drift_Track_3 = 26,
  Mountain_Drift_Track_4 = 27,
  Night_Drift_Track_1 = 28,
  Night_Drift_Track_2 = 29,
  Night_Drift_Track_3 = 30,
  Night_Drift_Track_4 = 31,
  Night_Drift_Track_5 = 32,
  TOTAL_LEADERBOARDS = 33,
};

inline constexpr int kLeaderboardCount = static_cast<int>(Leaderboard::TOTAL_LEADERBOARDS);

// True for the 33 events (0 to 32); false for TOTAL_LEADERBOARDS and anything else.
constexpr bool IsValidLeaderboard(Leaderboard board) {
  return static_cast<int32_t>(board) >= 0 && static_cast<int32_t>(board) < kLeaderboardCount;
}

// The value's own name ("Night_Drift_Track_5"): a save-key stem and the stem of the
// personal-best replay file. "TOTAL_LEADERBOARDS" for the count; empty for anything else.
std::string_view LeaderboardValueName(Leaderboard board);

}  // namespace game
