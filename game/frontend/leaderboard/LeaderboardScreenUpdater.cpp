#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"

#include "engine/core/World.h"

namespace game {

LeaderboardScreenUpdater* LeaderboardScreenUpdater::Instance(bool /*spawnIfNeeded*/) {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->FindObjectOfType<LeaderboardScreenUpdater>() : nullptr;
}

int32_t LeaderboardScreenUpdater::GetBestScore(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownBestScoresPerLeaderboard)[static_cast<size_t>(board)] : 0;
}

int32_t LeaderboardScreenUpdater::GetRank(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownRankPerLeaderboard)[static_cast<size_t>(board)] : 0;
}

void LeaderboardScreenUpdater::ClearCache() {
  m_KnownRankPerLeaderboard->fill(0);
  m_KnownCountPerLeaderboard->fill(0);
  m_KnownBestScoresPerLeaderboard->fill(0);
}

void LeaderboardScreenUpdater::OnScoreUploaded(bool newBestScore) {
  notices.push_back(newBestScore ? "score true" : "score false");
}

void LeaderboardScreenUpdater::OnGhostUploaded() { notices.push_back("ghost"); }

void LeaderboardScreenUpdater::OnGhostUploadFailed(const std::string& error) {
  notices.push_back("ghost failed: " + error);
}

}  // namespace game
