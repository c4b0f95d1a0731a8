// The phone platform's services: rank, count and best score through the bridge, the ghost from
// the personal-best file, range checks on Leaderboard values, stats in the save store, the
// message queue and the one store-id table.

#include <gtest/gtest.h>

#include <set>

#include "game/frame/FrameFixture.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/platform/StoreService.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/platform/StoreIdentifiers.h"

namespace {

using game::Leaderboard;
using game::LeaderboardTypes;
using testsupport::FrameTest;
using testsupport::LogCapture;

// Checks the phone platform's answers against the store service, the save store and the files
// under the data folder. Queries report through success and failure callbacks, which append to two
// lists held by the fixture, so a test that asks in rounds clears both lists between them. Store
// queries are answered while the world is stepped; refused ones, ghosts and replays are answered
// inside the call. A test that needs stored data or a failing sign-in sets that up before the
// platform starts.
class Services : public FrameTest {
 protected:
  // The platform and the bridge, after the start-up sign-in answered.
  game::PlatformMobile* Started() {
    game::PlatformMobile* p = platform();
    game::BrimbleSocial::Instance();
    testsupport::Step(*world, 3);
    return p;
  }
  // A later run of the program on the same data folder.
  void NextRun() {
    // The old world is destroyed before its successor is built. Assigning the new one directly
    // would construct it while the old one was still alive.
    world.reset();
    world = std::make_unique<engine::World>();
    world->MakeCurrent();
  }
  engine::StoreService& service() { return world->GetOrCreateSystem<engine::StoreService>(); }
  std::string StoreId(Leaderboard b) {
    return game::BrimbleSocial::Instance()->GetStoreSpecificLeaderboardID(LeaderboardTypes::LeaderboardName(b));
  }

  // Answers in the order they arrive, shared by the callbacks made below. Those callbacks capture
  // the fixture, so they are valid for the length of one test.
  std::vector<int> values;
  std::vector<std::string> failures;
  game::PlatformAPISuccessWithResult<int> Ok() {
    return [this](int v) { values.push_back(v); };
  }
  game::PlatformAPIFailed Failed() {
    return [this](const std::string& e) { failures.push_back(e); };
  }
};

TEST_F(Services, RankCountAndBestComeFromThePreviousRunsScores) {
  game::PlatformMobile* p = Started();
  p->UploadScore(Leaderboard::Drift_Track_5, 1500, {1, 2}, {}, nullptr, Failed(), nullptr, nullptr);
  testsupport::Step(*world, 2);
  // 2000 beats the player's 1500 and 10 does not, which gives rank 2 of 3 in the table below.
  service().AddOtherPlayerScore(StoreId(Leaderboard::Drift_Track_5), "other:1", "Rival", 2000);
  service().AddOtherPlayerScore(StoreId(Leaderboard::Drift_Track_5), "other:2", "Slow", 10);

  NextRun();
  // The questions are put to a new world, so the answers have to come from what the first run
  // stored.
  p = Started();
  struct Case {
    const char* what;
    int ask;  // 0 rank, 1 count, 2 best
    Leaderboard board;
    std::vector<int> values;
    std::vector<std::string> failures;
  };
  const Case cases[] = {
      {"rank", 0, Leaderboard::Drift_Track_5, {2}, {}},
      {"count", 1, Leaderboard::Drift_Track_5, {3}, {}},
      {"best", 2, Leaderboard::Drift_Track_5, {1500}, {}},
      // A board never played: the bridge answers -1 for rank and best, which become "Error";
      // its count of 0 is an answer like any other.
      {"rank, not played", 0, Leaderboard::Drift_Track_1, {}, {"Error"}},
      {"best, not played", 2, Leaderboard::Drift_Track_1, {}, {"Error"}},
      {"count, not played", 1, Leaderboard::Drift_Track_1, {0}, {}},
  };
  for (const Case& c : cases) {
    // Both lists are emptied for each row, otherwise an earlier row's answers would be compared
    // again.
    values.clear();
    failures.clear();
    if (c.ask == 0) p->GetPlayerRank(c.board, Ok(), Failed());
    if (c.ask == 1) p->GetNumberOfEntriesInLeaderboard(c.board, Ok(), Failed());
    if (c.ask == 2) p->GetPlayerHighScore(c.board, Ok(), Failed());
    testsupport::Step(*world, 3);
    EXPECT_EQ(values, c.values) << c.what;
    EXPECT_EQ(failures, c.failures) << c.what;
  }
  EXPECT_EQ(p->GetUserPlatformID(), service().LocalPlayerId());
}

TEST_F(Services, SignedOutQueriesFailAndThePlayerIsYou) {
  // Set before the start, because Started() creates the bridge and steps through the sign-in.
  game::BrimbleSocial::SetFailSignIn(true);
  game::PlatformMobile* p = Started();
  EXPECT_EQ(p->GetUserPlatformID(), "You");
  p->GetPlayerRank(Leaderboard::Drift_Track_5, Ok(), Failed());
  p->GetNumberOfEntriesInLeaderboard(Leaderboard::Drift_Track_5, Ok(), Failed());
  // There is no step between the queries and these checks: signed out, the failure is answered
  // before the call returns. The count fails here too, unlike the count of a board nobody played,
  // which is 0.
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(failures, (std::vector<std::string>{"Error", "Error"}));
}

TEST_F(Services, LeaderboardValuesOutOfRangeAnswerError) {
  game::PlatformMobile* p = Started();
  // One value below the range, the first one past its end (33 boards, 0 to 32) and one far beyond.
  for (int raw : {-1, 33, 1000}) {
    Leaderboard b = static_cast<Leaderboard>(raw);
    values.clear();
    failures.clear();
    LogCapture log;
    p->GetPlayerRank(b, Ok(), Failed());
    p->GetNumberOfEntriesInLeaderboard(b, Ok(), Failed());
    p->GetPlayerHighScore(b, Ok(), Failed());
    p->UploadScore(b, 10, {}, {}, nullptr, Failed(), nullptr, nullptr);
    std::vector<game::Bytes> ghosts;
    p->GetBestReplayForLeaderboard(b, LeaderboardTypes::GhostCarFilterType::OnlyMe,
                                   [&](Leaderboard, LeaderboardTypes::GhostCarFilterType, const game::Bytes& bytes) {
                                     ghosts.push_back(bytes);
                                   },
                                   Failed());
    // Five calls but four errors: rank, count, best score and upload use the failure callback,
    // while the ghost request answers through its success callback with empty bytes.
    EXPECT_EQ(failures, std::vector<std::string>(4, "Error")) << raw;
    EXPECT_EQ(ghosts, std::vector<game::Bytes>{{}}) << raw;
    // The range check comes before any request, so the service has nothing waiting.
    EXPECT_EQ(service().pendingAnswers(), 0u) << raw;
    EXPECT_TRUE(game::PlatformMobile::PersonalBestReplayPath(b).empty());
    EXPECT_TRUE(log.Contains("out of range")) << raw;
  }
}

TEST_F(Services, GhostIsThePersonalBestFileFromAnEarlierRun) {
  const std::string replay = "<ReplayData><keys/></ReplayData>";
  std::filesystem::path file = dir.path() / "Night_Drift_Track_5_PBReplay.txt";
  EXPECT_EQ(game::PlatformMobile::PersonalBestReplayPath(Leaderboard::Night_Drift_Track_5), file);
  // The file holds the replay as Base64 text under a name made from the board's name, and the
  // caller gets the decoded bytes.
  ASSERT_TRUE(engine::Files::WriteAtomically(file, engine::Base64::Encode(replay)));
  // The asterisk is outside the Base64 alphabet, so decoding this file fails.
  ASSERT_TRUE(engine::Files::WriteAtomically(dir.path() / "Drift_Track_2_PBReplay.txt", "not*base64"));

  game::PlatformMobile* p = platform();
  struct Case {
    Leaderboard board;
    LeaderboardTypes::GhostCarFilterType filter;
    std::string bytes;
    const char* logLine;
  };
  // Global and OnlyMe give the same local file. A missing file and an undecodable one both answer
  // with empty bytes, and the log line is what tells them apart.
  const Case cases[] = {
      {Leaderboard::Night_Drift_Track_5, LeaderboardTypes::GhostCarFilterType::Global, replay, nullptr},
      {Leaderboard::Night_Drift_Track_5, LeaderboardTypes::GhostCarFilterType::OnlyMe, replay, nullptr},
      {Leaderboard::Drift_Track_1, LeaderboardTypes::GhostCarFilterType::OnlyMe, "", "Drift_Track_1_PBReplay.txtdoes not exist"},
      {Leaderboard::Drift_Track_2, LeaderboardTypes::GhostCarFilterType::OnlyMe, "", "is not valid Base64: no ghost"},
  };
  for (const Case& c : cases) {
    // A new capture for each row, so the single-line check below counts that row's lines alone.
    LogCapture log;
    int answers = 0;
    p->GetBestReplayForLeaderboard(
        c.board, c.filter,
        [&](Leaderboard b, LeaderboardTypes::GhostCarFilterType f, const game::Bytes& bytes) {
          ++answers;
          EXPECT_EQ(b, c.board);
          EXPECT_EQ(f, c.filter);
          EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        },
        [&](const std::string&) { ADD_FAILURE() << "onFail is never called"; });
    EXPECT_EQ(answers, 1) << "answered before returning";
    if (c.logLine) {
      EXPECT_TRUE(log.Contains(c.logLine)) << c.logLine;
      EXPECT_EQ(log.lines.size(), 1u);
    }
  }
}

TEST_F(Services, ReplayOfAnEntryDecodesItsSaveKey) {
  game::PlatformMobile* p = platform();
  // The save key is the ghost file's name without its extension, and its value is Base64 as well.
  p->SetString("Drift_Track_3_PBReplay", engine::Base64::Encode(std::string("<R/>")));
  p->SetString("Drift_Track_4_PBReplay", "%%%");
  std::vector<std::string> got;
  auto fetch = [&](const game::Bytes& b) { got.emplace_back(b.begin(), b.end()); };
  for (Leaderboard b : {Leaderboard::Drift_Track_3, Leaderboard::Drift_Track_4, Leaderboard::Drift_Track_5}) {
    p->DownloadReplayForLeaderboardEntry(b, {}, fetch, Failed());
  }
  // One answer per request, in the order asked and without a step. The undecodable value and the
  // absent key both give an empty replay rather than a failure.
  EXPECT_EQ(got, (std::vector<std::string>{"<R/>", "", ""}));
  EXPECT_TRUE(failures.empty());
}

TEST_F(Services, StatsAreKeptInTheSaveStoreAndAchievementsSentOnce) {
  // Stands for a count kept from earlier play: the increment below adds to it, 4 + 1 = 5.
  engine::Preferences::SetInt(game::GameStatNames::DonutCount, 4);
  game::PlatformMobile* p = Started();
  p->IncrementStat(game::GameStatNames::DonutCount, 1);
  // Nothing was stored for this one, so it starts from zero and ends at 0.5. The default of -1 in
  // the later read would show if no value had been written.
  p->IncrementStat(game::GameStatNames::TimeAirborneInFreeRoam, 0.5f);
  p->UnlockAchievement("ACH_SAKE_BOMBS");
  p->UnlockAchievement("ACH_SAKE_BOMBS");
  // Counted before the world is stepped, while the request is still waiting for its answer. The
  // second unlock of the same achievement adds none.
  EXPECT_EQ(service().pendingAnswers(), 1u) << "one unlock request";
  testsupport::Step(*world, 2);
  EXPECT_EQ(game::SaveGame::GetInt(game::GameStatNames::DonutCount, -1), 5);
  EXPECT_EQ(game::SaveGame::GetFloat(game::GameStatNames::TimeAirborneInFreeRoam, -1.0f), 0.5f);
  EXPECT_TRUE(service().IsUnlocked(game::BrimbleSocial::Instance()->GetStoreSpecificAchievementID("ACH_SAKE_BOMBS")));
}

TEST_F(Services, MessagesQueueFirstInFirstOut) {
  // A reference to the queue itself, not a copy. It is emptied before and after, so this test
  // neither sees nor leaves messages of others.
  auto& queue = game::GameMessageDisplay::pendingMessages();
  queue.clear();
  game::GameMessageDisplay::AddMessage("one");
  game::GameMessageDisplay::AddMessage("two");
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue.front().msg, "one");
  // The duration a message gets when it is added with text alone.
  EXPECT_EQ(queue.front().displayDuration, 4.0f);
  EXPECT_EQ(queue.back().msg, "two");
  queue.clear();
}

TEST_F(Services, OneStoreIdTableServesTheBridgeAndTheBoardIds) {
  game::BrimbleSocial* bridge = game::BrimbleSocial::Instance();
  // A set drops duplicates, so its final size of 33 proves that no two boards share an id.
  std::set<std::string> ids;
  for (int i = 0; i < game::kLeaderboardCount; ++i) {
    Leaderboard b = static_cast<Leaderboard>(i);
    std::string id = LeaderboardTypes::AndroidId(b);
    EXPECT_FALSE(id.empty()) << i;
    // Two routes to the same id: from the board value directly, and from the board's name through
    // the bridge.
    EXPECT_EQ(id, bridge->GetStoreSpecificLeaderboardID(LeaderboardTypes::LeaderboardName(b))) << i;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 33u);
  EXPECT_EQ(bridge->achievements.size(), 20u);
  EXPECT_FALSE(game::StoreIdentifiers::Parse("{broken").has_value());
  // Text that is not JSON gives no table, but odd records inside valid JSON do not. The first
  // record is kept with its numeric id read as empty; the second has neither field and is dropped.
  std::optional<game::StoreIdentifiers> partial =
      game::StoreIdentifiers::Parse(R"({"leaderboards": [{"localIdentifier": "A", "googleIdentifier": 5}, {"x": 1}]})");
  ASSERT_TRUE(partial.has_value());
  ASSERT_EQ(partial->leaderboards.size(), 1u);
  EXPECT_EQ(partial->leaderboards[0].googleIdentifier, "");
}

}  // namespace
