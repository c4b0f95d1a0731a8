#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/platform/PlatformMobile.h"

namespace game {

LeaderboardScreenUpdater* LeaderboardScreenUpdater::Instance(bool spawnIfNeeded) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  if (auto* found = world->FindObjectOfType<LeaderboardScreenUpdater>()) return found;
  if (!spawnIfNeeded) return nullptr;
  return world->CreateObject("LeaderboardManager")->AddComponent<LeaderboardScreenUpdater>();
}

void LeaderboardScreenUpdater::OnEnterScreen() {
  LeaderboardScreenIsActive = true;
  StateChanged();
}

int32_t LeaderboardScreenUpdater::GetBestScore(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownBestScoresPerLeaderboard)[static_cast<size_t>(board)] : 0;
}

int32_t LeaderboardScreenUpdater::GetRank(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownRankPerLeaderboard)[static_cast<size_t>(board)] : 0;
}

int32_t LeaderboardScreenUpdater::GetKnownLeaderboardNumEntries(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownCountPerLeaderboard)[static_cast<size_t>(board)] : 0;
}

void LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(Leaderboard board, bool forceDownload) {
  if (engine::Application::isDebugBuild()) {
    BrimbleDebug::Log("UpdateRankAndLeaderboardCountInfo. forceDownload: {0}", forceDownload ? "True" : "False");
  }
  // A board number from the save is outside input: only the 33 boards have cells.
  if (!IsValidLeaderboard(board)) return;
  if (!forceDownload && GetRank(board) != 0 && GetKnownLeaderboardNumEntries(board) != 0) return;
  auto* mobile = dynamic_cast<PlatformMobile*>(Platform::Get());
  if (!mobile) return;
  const auto cell = static_cast<size_t>(board);
  mobile->GetPlayerHighScore(
      board,
      [board, cell](int best) {
        (*m_KnownBestScoresPerLeaderboard)[cell] = best;
        if (IPlatform* platform = Platform::Get()) {
          platform->GetPlayerRank(board, [cell](int rank) { (*m_KnownRankPerLeaderboard)[cell] = rank; },
                                  [](const std::string&) {});
          platform->GetNumberOfEntriesInLeaderboard(
              board, [cell](int count) { (*m_KnownCountPerLeaderboard)[cell] = count; }, [](const std::string&) {});
        }
      },
      [](const std::string& error) {
        BrimbleDebug::Log("Couldn't update rank from leaderboard: {0}", error);
        GameMessageDisplay::AddMessage("Couldn't update rank:\n" + error);
      });
}

void LeaderboardScreenUpdater::DestroyMe() {
  if (LeaderboardScreenUpdater* page = Instance()) page->world().DestroyImmediate(page->gameObject());
  LeaderboardScreenIsActive = false;
}

void LeaderboardScreenUpdater::StateChanged() { ++stateChanges; }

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
