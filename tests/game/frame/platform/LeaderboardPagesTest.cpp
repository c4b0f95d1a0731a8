// The desktop platform's leaderboard pages from the local store service: the best eight, eight
// around the player, the player alone; each entry with the car its score was driven in, kept in
// the service's file with the score.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/StoreService.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/LeaderboardTypes.h"

namespace {

using game::Leaderboard;
using Entry = game::LeaderboardTypes::LeaderboardEntry;
using Filter = game::LeaderboardTypes::LeaderboardFilter;

// Drives the desktop leaderboard from upload to page: a score goes in through the platform object,
// a page is asked for with a filter, and the returned entries are checked for rank, name, score
// and car. Uploads and page requests are answered while the world is stepped, so a test steps
// after an upload, and the page helper steps again before it returns. The last test needs no
// answers: it cuts pages from a hand-made ranked list through the service's static function.
class LeaderboardPages : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    platform();
    game::BrimbleSocial::Instance();
    // The three steps let the start-up sign-in answer, so a test body begins with a signed-in
    // player.
    testsupport::Step(*world, 3);
  }
  engine::StoreService& service() { return world->GetOrCreateSystem<engine::StoreService>(); }
  std::string StoreId(Leaderboard b) {
    return game::BrimbleSocial::Instance()->GetStoreSpecificLeaderboardID(game::LeaderboardTypes::LeaderboardName(b));
  }
  // The page's entries, or "failed: <error>".
  std::vector<Entry> Page(Leaderboard board, Filter filter, std::string* error = nullptr) {
    std::vector<Entry> got;
    // Both callbacks set this, so a failed request counts as answered and returns an empty page.
    // The caller tells it from an empty board by the error text alone.
    bool answered = false;
    platform()->GetLeaderboardEntries(
        board, filter,
        [&](const std::vector<Entry>& entries, Leaderboard b, Filter f) {
          EXPECT_EQ(b, board);
          EXPECT_EQ(f, filter);
          got = entries;
          answered = true;
        },
        [&](const std::string& e) {
          if (error) *error = e;
          answered = true;
        });
    // The callbacks hold references to this function's locals, so they have to run here, before it
    // returns.
    testsupport::Step(*world, 3);
    EXPECT_TRUE(answered);
    return got;
  }
  static std::vector<int> Ranks(const std::vector<Entry>& entries) {
    std::vector<int> r;
    for (const Entry& e : entries) r.push_back(e.rank);
    return r;
  }
};

TEST_F(LeaderboardPages, TwelveScoresGiveTheTopEightTheEightAroundThePlayerAndThePlayerAlone) {
  const Leaderboard board = Leaderboard::Drift_Track_4;
  // Eleven others from 1200 down to 200, the player's 250 (car 4) eleventh.
  for (int i = 0; i < 11; ++i) {
    // The car is i % 6, so the fourth entry (i = 3) carries car 3 and scores 900. The scores step
    // by 100, which puts the player's 250 between 300 (i = 9) and 200 (i = 10).
    service().AddOtherPlayerScore(StoreId(board), "other:" + std::to_string(i), "Rival " + std::to_string(i),
                                  1200 - i * 100, {i % 6});
  }
  platform()->UploadScore(board, 250, {4}, {}, nullptr, nullptr, nullptr, nullptr);
  testsupport::Step(*world, 2);

  std::vector<Entry> top = Page(board, Filter::Global);
  EXPECT_EQ(Ranks(top), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(top[0].platformUserName, "Rival 0");
  EXPECT_EQ(top[0].score, 1200);
  EXPECT_EQ(top[3].scoreDetails, 3);

  std::vector<Entry> around = Page(board, Filter::AroundUser);
  // The window keeps its full eight entries near the end of the board: with twelve scores and the
  // player at 11 it slides back to end at 12, so it starts at 12 - 8 + 1 = 5.
  EXPECT_EQ(Ranks(around), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
  const std::string me = game::BrimbleSocial::Instance()->LocalPlayerId();
  auto mine = std::find_if(around.begin(), around.end(), [&](const Entry& e) { return e.platformUserID == me; });
  // Fatal on failure, because the next checks dereference the iterator.
  ASSERT_NE(mine, around.end());
  EXPECT_EQ(mine->rank, 11);
  EXPECT_EQ(mine->scoreDetails, 4);

  std::vector<Entry> friends = Page(board, Filter::Friends);
  ASSERT_EQ(friends.size(), 1u);
  EXPECT_EQ(friends[0].platformUserID, me);
  EXPECT_EQ(friends[0].score, 250);
  for (const Entry& e : top) EXPECT_EQ(e.replayDataID, 0u);

  // A board nobody drove answers an empty page; one out of range fails.
  EXPECT_TRUE(Page(Leaderboard::Drift_Track_5, Filter::Global).empty());
  std::string error;
  // 33 is the first value past the last board.
  EXPECT_TRUE(Page(static_cast<Leaderboard>(33), Filter::Global, &error).empty());
  EXPECT_EQ(error, "Error");
}

TEST_F(LeaderboardPages, TheCarStaysWithTheBestScoreAcrossRunsOfTheService) {
  const Leaderboard board = Leaderboard::Drift_Tutorial_1;
  platform()->UploadScore(board, 900, {2}, {}, nullptr, nullptr, nullptr, nullptr);
  testsupport::Step(*world, 2);
  // A lower score in another car keeps the best's car.
  platform()->UploadScore(board, 100, {5}, {}, nullptr, nullptr, nullptr, nullptr);
  testsupport::Step(*world, 2);
  // The details come from the 900 run in car 2, though the 100 run in car 5 was uploaded later.
  EXPECT_EQ(Page(board, Filter::Friends).at(0).scoreDetails, 2);

  // A new world reads the service's file again; an entry's details that are not ints are dropped.
  std::filesystem::path file = dir.path() / "store" / "service.json";
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(text.find("\"details\""), std::string::npos);
  Fresh();
  world->MakeCurrent();
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // the service is asked for scores below.
  std::ofstream(file) << R"({"leaderboards": {")" << StoreId(board)
                      << R"(": [{"player": "p", "name": "Odd", "score": 5, "details": ["x", 1.5, 3, 99999999999]}]}})";
  std::vector<engine::StoreScore> scores = service().Scores(StoreId(board));
  ASSERT_EQ(scores.size(), 1u);
  // "x" is text, 1.5 is not whole and 99999999999 does not fit an int, so 3 is left. The bad
  // details do not cost the entry its score.
  EXPECT_EQ(scores[0].details, std::vector<int>{3});
}

TEST_F(LeaderboardPages, PagesOfARankedList) {
  std::vector<engine::StoreScore> ranked;
  // Gives p0 to p4 with scores 100 down to 96 and ranks 1 to 5.
  for (int i = 0; i < 5; ++i) ranked.push_back({"p" + std::to_string(i), "", 100 - i, i + 1, {}});
  auto ids = [](const std::vector<engine::StoreScore>& page) {
    std::string s;
    for (const auto& e : page) s += e.playerId;
    return s;
  };
  using engine::StorePage;
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::Top, 3, "p4")), "p0p1p2");
  // A page of three has one neighbour on each side of the player. At either end of the list it
  // shifts inward rather than shrinking, as the next two checks show.
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::AroundPlayer, 3, "p2")), "p1p2p3");
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::AroundPlayer, 3, "p0")), "p0p1p2");
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::AroundPlayer, 3, "p4")), "p2p3p4");
  // A player with no score sees the top of the board around "them".
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::AroundPlayer, 3, "nobody")), "p0p1p2");
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::PlayerOnly, 3, "p3")), "p3");
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::PlayerOnly, 3, "nobody")), "");
  // A page larger than the list returns the whole list once, with no padding.
  EXPECT_EQ(ids(engine::StoreService::PageOf(ranked, StorePage::AroundPlayer, 10, "p3")), "p0p1p2p3p4");
}

}  // namespace
