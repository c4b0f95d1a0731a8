// The cache of the player's standing per board: filled from the store service by the rank
// refresh (best score first, then rank and entry count), asked again only when forced or not yet
// known, a failed best-score query shown as a message, and boards outside the table refused.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/StoreService.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"

namespace {

using game::Leaderboard;
using game::LeaderboardScreenUpdater;

// Drives the static rank refresh against the world's own store service and reads the cached cells
// back. A test first calls Started(), then puts scores into the service, asks for a refresh and
// steps the world, because answers arrive some frames after the question. A cell that was never
// filled reads 0, which is how the tests recognise an untouched board.
class RankCache : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
  }
  // The first two calls are made for what they set up, and the steps give the sign-in time to
  // finish. A test that wants the sign-in to fail must say so before this.
  void Started() {
    platform();
    game::BrimbleSocial::Instance();
    testsupport::Step(*world, 3);
  }
  engine::StoreService& service() { return world->GetOrCreateSystem<engine::StoreService>(); }
  // The service knows boards by store ID, so the board's name is translated first.
  std::string StoreId(Leaderboard b) {
    return game::BrimbleSocial::Instance()->GetStoreSpecificLeaderboardID(game::LeaderboardTypes::LeaderboardName(b));
  }
};

TEST_F(RankCache, ForcedRefreshesAskAgainUnforcedOnesOnlyWhileRankOrCountIsUnknown) {
  Started();
  const Leaderboard board = Leaderboard::Drift_Track_1;
  // The player's 1500 lies below the rival's 2000 and above 10, which makes rank 2 of 3.
  platform()->UploadScore(board, 1500, {0}, {}, nullptr, nullptr, nullptr, nullptr);
  service().AddOtherPlayerScore(StoreId(board), "other:1", "Rival", 2000);
  service().AddOtherPlayerScore(StoreId(board), "other:2", "Slow", 10);
  testsupport::Step(*world, 2);

  // Nothing is known about the board yet, so even an unforced refresh asks.
  LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(board, false);
  testsupport::Step(*world, 3);
  EXPECT_EQ(LeaderboardScreenUpdater::GetBestScore(board), 1500);
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(board), 2);
  EXPECT_EQ(LeaderboardScreenUpdater::GetKnownLeaderboardNumEntries(board), 3);

  // The true standing is now rank 3 of 4, so a cell that still says 2 shows that the service was
  // not asked.
  service().AddOtherPlayerScore(StoreId(board), "other:3", "Fast", 5000);
  LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(board, false);  // Known: not asked
  testsupport::Step(*world, 3);
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(board), 2);
  LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(board, true);
  testsupport::Step(*world, 3);
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(board), 3);
  EXPECT_EQ(LeaderboardScreenUpdater::GetKnownLeaderboardNumEntries(board), 4);
  // Other boards' cells stay empty.
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(Leaderboard::Drift_Track_2), 0);
}

TEST_F(RankCache, ALateAnswerFillsTheBoardItWasAskedFor) {
  Started();
  const Leaderboard asked = Leaderboard::Night_Drift_Track_2;
  platform()->UploadScore(asked, 700, {2}, {}, nullptr, nullptr, nullptr, nullptr);
  testsupport::Step(*world, 2);
  LeaderboardScreenUpdater::SetCurrentLeaderboardByName(asked);
  // The question is sent while this board is current and is answered only in the steps below.
  LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(asked, true);
  // The event page moves on before the service answers.
  LeaderboardScreenUpdater::SetCurrentLeaderboardByName(Leaderboard::Drift_Tutorial_2);
  testsupport::Step(*world, 3);
  // The answer must be filed under the board it was asked for, not the one now current, whose rank
  // stays 0.
  EXPECT_EQ(LeaderboardScreenUpdater::GetBestScore(asked), 700);
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(asked), 1);
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(Leaderboard::Drift_Tutorial_2), 0);
}

TEST_F(RankCache, AFailedBestScoreIsShownAsAMessageAndLeavesTheCells) {
  game::BrimbleSocial::SetFailSignIn(true);
  Started();
  // Capturing starts after the set-up, so only lines from the refresh count.
  testsupport::LogCapture log;
  LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(Leaderboard::Drift_Track_1, true);
  testsupport::Step(*world, 3);
  EXPECT_TRUE(log.Contains("Couldn't update rank from leaderboard: Error"));
  // An assertion, because front() on an empty list is undefined.
  ASSERT_EQ(game::GameMessageDisplay::pendingMessages().size(), 1u);
  EXPECT_EQ(game::GameMessageDisplay::pendingMessages().front().msg, "Couldn't update rank:\nError");
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(Leaderboard::Drift_Track_1), 0);
  EXPECT_EQ(LeaderboardScreenUpdater::GetBestScore(Leaderboard::Drift_Track_1), 0);
}

TEST_F(RankCache, BoardsOutsideTheTableAreNotAsked) {
  Started();
  // One value on each side of the table.
  for (int raw : {-1, 33}) {
    LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(static_cast<Leaderboard>(raw), true);
    testsupport::Step(*world, 3);
    EXPECT_EQ(LeaderboardScreenUpdater::GetRank(static_cast<Leaderboard>(raw)), 0);
  }
  // No message may appear: such a board is turned away quietly, not reported as a failed query.
  EXPECT_TRUE(game::GameMessageDisplay::pendingMessages().empty());
}

}  // namespace
