#pragma once
// The tables indexed by Leaderboard (33 entries each) and the leaderboard record types.

#include <array>
#include <cstdint>
#include <string>

#include "game/frame/platform/Leaderboard.h"

namespace game {

class LeaderboardTypes {
 public:
  enum class LeaderboardFilter : int32_t { Global = 0, AroundUser = 1, Friends = 2, OnlyMe = 3 };
  enum class GhostCarFilterType : int32_t { None = 0, OnlyMe = 1, Global = 2 };

  struct LeaderboardEntry {
    std::string platformUserID;
    std::string platformUserName;
    int32_t rank = 0;
    int32_t score = 0;
    int32_t scoreDetails = 0;
    uint64_t replayDataID = 0;
  };

  // The game's own names of the boards; the store-service bridge maps each to the store's board.
  static const std::array<const char*, kLeaderboardCount> k_LeaderboardNames;
  // Display text keys (through Localization::getString). Nothing in the game reads them yet; the
  // leaderboard screen will.
  static const std::array<const char*, kLeaderboardCount> k_LeaderboardNamesForDisplay;
  // The store's own board ids, for opening the store's screen of one board. Configuration of
  // the store account: the same table the bridge maps with, read once from the store-id data
  // file; an id the file lacks is empty.
  static const std::array<std::string, kLeaderboardCount>& k_AndroidIds();

  // Range-checked reads: nullptr (or empty) for a value outside 0..32.
  static const char* LeaderboardName(Leaderboard board);
  static std::string AndroidId(Leaderboard board);
};

}  // namespace game
