#pragma once
// The leaderboard page and the cache of the player's standing on each board (rank,
// entry count, best score). The cache is filled by the rank refresh from the store service; the
// page object exists only where a scene carries one and keeps the notices level play sends it.
// The page itself, its rows and its downloads come with the leaderboard screen.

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
  // The page object of the scene; with spawnIfNeeded and none in the scene, a new object
  // "LeaderboardManager" with this component. Else none.
  static LeaderboardScreenUpdater* Instance(bool spawnIfNeeded = false);

  // The board the page shows and the challenge display reads (the event page sets it).
  static Leaderboard GetCurrentLeaderboard() { return m_eCurrentLeaderboard; }
  static void SetCurrentLeaderboardByName(Leaderboard board) { m_eCurrentLeaderboard = board; }
  static inline const WorldLocal<Leaderboard> m_eCurrentLeaderboard;

  // The player's best score on a board as the store service knows it; 0 when none is known or
  // the board is out of range.
  static int32_t GetBestScore(Leaderboard board);
  static int32_t GetRank(Leaderboard board);
  static int32_t GetKnownLeaderboardNumEntries(Leaderboard board);
  static void ClearCache();
  // Asks the store service for the player's best score on `board`, then rank and entry count;
  // unless forced, a board whose rank and count are known is not asked again. Each answer
  // writes the cell of the board asked. A failed best-score query is shown as a message.
  static void UpdateRankAndLeaderboardCountInfo(Leaderboard board, bool forceDownload);
  // Destroys the page object of the scene at once (leaving an event).
  static void DestroyMe();
  // True while the page is shown.
  static inline const WorldLocal<bool> LeaderboardScreenIsActive;

  // The page: fetches the rows again; the player left it.
  void StateChanged();
  // The player opened the page (the main menu's leaderboard button): it shows and fetches.
  void OnEnterScreen();
  void OnExitScreen() { LeaderboardScreenIsActive = false; }
  int stateChanges = 0;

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
