#pragma once
// The leaderboard page and the cache of the player's standing on each board (rank,
// entry count, best score). For now the cache is never filled (every cell reads 0) and the page
// object exists only where a scene carries one; it keeps the notices level play sends it. The
// page itself, its rows and its downloads come with the leaderboard screen.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/GameServices.h"
#include "game/frame/platform/Leaderboard.h"

namespace game {

class LeaderboardScreenUpdater : public engine::Behaviour {
 public:
  // The page object of the scene, or none (nothing spawns one yet).
  static LeaderboardScreenUpdater* Instance(bool spawnIfNeeded = false);

  // The player's best score on a board as the store service knows it; 0 when none is known or
  // the board is out of range.
  static int32_t GetBestScore(Leaderboard board);
  static int32_t GetRank(Leaderboard board);
  static void ClearCache();

  // Level play's notices after a score upload.
  void OnScoreUploaded(bool newBestScore);
  void OnGhostUploaded();
  void OnGhostUploadFailed(const std::string& error);
  std::vector<std::string> notices;  // "score true", "ghost", "ghost failed: <error>"

  // The cache, one per world: a new world knows no standing until the store service answers.
  using PerBoard = std::array<int32_t, kLeaderboardCount>;
  static inline const WorldLocal<PerBoard> m_KnownRankPerLeaderboard;
  static inline const WorldLocal<PerBoard> m_KnownCountPerLeaderboard;
  static inline const WorldLocal<PerBoard> m_KnownBestScoresPerLeaderboard;
};

}  // namespace game
