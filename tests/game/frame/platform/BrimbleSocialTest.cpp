// The store-service bridge: sign-in announcements, the board refresh, ids without a store id,
// rank and count answers, and the service's screens behind a sign-in.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "game/frame/FrameFixture.h"
#include "engine/platform/StoreService.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/BrimbleSocialGooglePlay.h"
#include "game/frame/platform/LeaderboardTypes.h"

namespace {

using game::BrimbleSocial;
using testsupport::FrameTest;
using testsupport::LogCapture;

// Tests the store bridge against the engine's store service, stepping frames between a request and
// its answer. Start adds the bridge component, which begins its sign-in at once, so SetFailSignIn
// has to be set before it. The fixture collects the announced sign-in changes in `told`, and tests
// clear that list to look at one request alone. What reached the service is read back from its
// scores, achievements, opened screens and pending answers. The last test leaves the bridge out
// and calls the platform implementations directly.
class Bridge : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    told.clear();
    BrimbleSocial::OnAuthenticationChanged.Subscribe([this](bool v) { told.push_back(v); });
  }
  // The bridge as the entry scene makes it: its start-up sign-in starts at once.
  BrimbleSocial* Start() {
    bridge = world->CreateObject("BrimbleSocial")->AddComponent<BrimbleSocial>();
    return bridge;
  }
  // The world's own service, the same one the bridge talks to, so a test can plant scores or sign
  // the player out behind the bridge's back.
  engine::StoreService& service() { return world->GetOrCreateSystem<engine::StoreService>(); }
  void Frames(int n) { testsupport::Step(*world, n); }

  std::vector<bool> told;
  BrimbleSocial* bridge = nullptr;
};

TEST_F(Bridge, StartUpSignInTellsListenersOnceEitherWay) {
  struct Case {
    bool fail;
    bool told;
    size_t signInScreens;
  };
  // A working silent sign-in opens no screen. When it fails, the manual one opens a single screen,
  // and false is announced only after that has failed too.
  const Case cases[] = {{false, true, 0}, {true, false, 1}};
  for (const Case& c : cases) {
    Fresh();
    BrimbleSocial::SetFailSignIn(c.fail);
    Start();
    Frames(4);
    // Both the silent and the manual sign-in failing still reaches the save store, once.
    EXPECT_EQ(told, std::vector<bool>{c.told}) << c.fail;
    // Counting screens tells the silent way from the manual one, which the announced value alone
    // would not show.
    EXPECT_EQ(service().screensShown().size(), c.signInScreens) << c.fail;
    EXPECT_EQ(bridge->IsSignedIn(), !c.fail);
  }
}

TEST_F(Bridge, ExplicitSignInAnswersOnceAndRefreshesOnlyAfterSuccess) {
  BrimbleSocial::SetFailSignIn(true);
  Start();
  Frames(4);
  // Drops the announcement of the failed start-up sign-in, so what follows belongs to the explicit
  // request.
  told.clear();
  std::vector<bool> answers;
  bridge->Authenticate([&](bool ok) { answers.push_back(ok); });
  Frames(4);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(told, std::vector<bool>{false});
  // No refresh while signed out: one sign-in screen for the whole request, not one per board.
  EXPECT_EQ(service().screensShown().size(), 2u);
  EXPECT_EQ(service().pendingAnswers(), 0u);

  BrimbleSocial::SetFailSignIn(false);
  told.clear();
  answers.clear();
  // Set before the sign-in, because the refresh that follows a success submits the local score as
  // it stands then.
  bridge->GetLeaderboardWithLocalId("Kobe_KV")->SetLocalScore(700);
  bridge->Authenticate([&](bool ok) { answers.push_back(ok); });
  Frames(4);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(told, std::vector<bool>{true});
  EXPECT_TRUE(bridge->authenticationChange);
  // The refresh after the sign-in submitted the one board with a score, and nothing for the
  // boards never played.
  std::string kobe = bridge->GetStoreSpecificLeaderboardID("Kobe_KV");
  // An assertion rather than an expectation, since the next line reads the first element.
  ASSERT_EQ(service().Scores(kobe).size(), 1u);
  EXPECT_EQ(service().Scores(kobe)[0].score, 700);
  EXPECT_TRUE(service().Scores(bridge->GetStoreSpecificLeaderboardID("Osaka_KV")).empty());
}

TEST_F(Bridge, RefreshKeepsTheBetterScoreAndAnnouncesChanges) {
  Start();
  Frames(2);
  ASSERT_TRUE(bridge->IsSignedIn());
  std::vector<std::string> updated;
  // The listener writes to a local vector, so it is unsubscribed further down, before that vector
  // goes out of scope.
  uint64_t sub = BrimbleSocial::OnLeaderboardUpdated.Subscribe(
      [&](const BrimbleSocial::BrimbleLeaderboard& b) { updated.push_back(b.localIdentifier); });
  struct Case {
    const char* board;
    int64_t local;
    int64_t remote;
    int64_t submitted;  // What the service keeps afterwards
    bool update;
  };
  // On the first board the local 1500 beats the stored 1200 and is submitted, with no change to
  // announce. On the second the stored 1800 beats 1500, so the service keeps it and listeners hear
  // of the update.
  const Case cases[] = {{"Kobe_KV", 1500, 1200, 1500, false}, {"Tokyo_KV", 1500, 1800, 1800, true}};
  for (const Case& c : cases) {
    std::string id = bridge->GetStoreSpecificLeaderboardID(c.board);
    // Despite the method's name, passing the local player's own id plants a score this player
    // already has at the service.
    service().AddOtherPlayerScore(id, service().LocalPlayerId(), "me", c.remote);
    bridge->GetLeaderboardWithLocalId(c.board)->SetLocalScore(c.local);
  }
  bridge->LoadRemoteLeaderboardScores();
  Frames(3);
  for (const Case& c : cases) {
    std::string id = bridge->GetStoreSpecificLeaderboardID(c.board);
    EXPECT_EQ(service().Scores(id)[0].score, c.submitted) << c.board;
    EXPECT_EQ(std::count(updated.begin(), updated.end(), c.board), c.update ? 1 : 0) << c.board;
    EXPECT_TRUE(bridge->GetLeaderboardWithLocalId(c.board)->hasLoadedRemoteScore);
  }
  BrimbleSocial::OnLeaderboardUpdated.Unsubscribe(sub);

  // Scores are compared as 64-bit integers: above 2^24 a float would make these equal.
  BrimbleSocial::BrimbleLeaderboard board;
  board.localIdentifier = "Big";
  board.SetLocalScore(16777216);
  // 16777217 is 2^24 + 1, which a float rounds to 16777216. Compared as floats the two scores
  // would tie, and the better one could be lost.
  board.remoteScore = 16777217;
  EXPECT_EQ(board.score(), 16777217);
  board.SetLocalScore(int64_t(1) << 40);  // Kept as a 32-bit int, clamped rather than wrapped
  // 2^40 has only zeros in its low 32 bits, so cutting it off would store 0. Clamping keeps the
  // largest 32-bit value, 2147483647.
  EXPECT_EQ(engine::Preferences::GetInt("Brimble.BrimbleSocial.LocalLeaderboards.Big"), 2147483647);
}

TEST_F(Bridge, IdsWithoutAStoreIdNeverReachTheService) {
  Start();
  // The player is signed in by now, so the refusals below are due to the ids and not to a missing
  // sign-in.
  Frames(2);
  LogCapture log;
  std::vector<int> ints;
  std::vector<bool> bools;
  bridge->ReportScore(10, "No Such Board", [&](bool v) { bools.push_back(v); });
  bridge->UnlockAchievement("ACH_NOTHING", [&](bool v) { bools.push_back(v); });
  bridge->GetGlobalLeaderboardRank("No Such Board", [&](int v) { ints.push_back(v); });
  bridge->GetNumEntriesInLeaderboard("", [&](int v) { ints.push_back(v); });
  bridge->GetPlayerHighScore("No Such Board", [&](int v) { ints.push_back(v); });
  // No frame has run since the calls: an id without a store id is answered on the spot, with false
  // where a bool is due and -1 for a number.
  EXPECT_EQ(bools, (std::vector<bool>{false, false}));
  EXPECT_EQ(ints, (std::vector<int>{-1, -1, -1}));
  // Nothing is waiting at the service either, so no request was sent along with the early answers.
  EXPECT_EQ(service().pendingAnswers(), 0u);
  EXPECT_TRUE(log.Contains("the leaderboard \"No Such Board\" has no store id"));
  EXPECT_TRUE(log.Contains("the achievement \"ACH_NOTHING\" has no store id"));
}

TEST_F(Bridge, RankAndCountAnswerOnce) {
  BrimbleSocial::SetFailSignIn(true);
  Start();
  Frames(4);
  std::vector<int> rank;
  bridge->GetGlobalLeaderboardRank("Kobe_KV", [&](int v) { rank.push_back(v); });
  // The signed-out rank request does not start a sign-in. It answers -1 within the call.
  EXPECT_EQ(rank, std::vector<int>{-1}) << "signed out: at once";

  BrimbleSocial::SetFailSignIn(false);
  bridge->Authenticate();
  Frames(4);
  std::string id = bridge->GetStoreSpecificLeaderboardID("Kobe_KV");
  service().AddOtherPlayerScore(id, service().LocalPlayerId(), "me", 300);
  // The rival's 900 stands above the player's 300, which makes the player second of two entries.
  service().AddOtherPlayerScore(id, "other", "Rival", 900);
  // Removes the -1 from the signed-out request, so the check for an empty list shows that the new
  // answer is still to come.
  rank.clear();
  std::vector<int> count;
  bridge->GetGlobalLeaderboardRank("Kobe_KV", [&](int v) { rank.push_back(v); });
  bridge->GetNumEntriesInLeaderboard("Kobe_KV", [&](int v) { count.push_back(v); });
  EXPECT_TRUE(rank.empty()) << "signed in: when the query ends";
  Frames(3);
  EXPECT_EQ(rank, std::vector<int>{2});
  EXPECT_EQ(count, std::vector<int>{2});
}

TEST_F(Bridge, ScreensAndScoresWhileSignedOutSignInFirst) {
  Start();
  Frames(2);
  service().SignOut();  // The player signed out: only the sign-in screen signs in again
  // Drops the start-up announcement, so the single true found below is that of the sign-in the
  // screen request causes.
  told.clear();
  bridge->ShowAchievements();
  Frames(1);
  // After one frame only the sign-in screen has opened. The achievements have to wait until the
  // sign-in has ended.
  EXPECT_EQ(service().screensShown(), (std::vector<std::string>{"signin"}));
  Frames(2);
  EXPECT_EQ(service().screensShown(), (std::vector<std::string>{"signin", "achievements"}));
  EXPECT_EQ(told, std::vector<bool>{true});

  bridge->ShowLeaderboards(game::LeaderboardTypes::AndroidId(game::Leaderboard::Drift_Track_5));
  // The player is signed in again, so the board opens within the call. The board's enum value and
  // the local id "Kobe_KV" lead to the same store id.
  EXPECT_EQ(service().screensShown().back(), "leaderboard:" + bridge->GetStoreSpecificLeaderboardID("Kobe_KV"));

  // A score while signed out whose sign-in fails is dropped with a warning.
  service().SignOut();
  // Set after the sign-out, so the sign-in that the score below triggers fails.
  BrimbleSocial::SetFailSignIn(true);
  LogCapture log;
  std::vector<bool> answers;
  bridge->ReportScore(1234, "Kobe_KV", [&](bool v) { answers.push_back(v); });
  bridge->ShowLeaderboards();
  // Enough frames for both requests to run through their failed sign-ins before the checks.
  Frames(6);
  EXPECT_EQ(answers, std::vector<bool>{false});
  std::string id = bridge->GetStoreSpecificLeaderboardID("Kobe_KV");
  EXPECT_TRUE(log.Contains("[Google Play] Failed to report score 1234 to leaderboard " + id + " because sign-in failed."));
  // The general board screen stays closed, as its request also depends on a sign-in that failed.
  EXPECT_NE(service().screensShown().back(), "leaderboards");
}

TEST_F(Bridge, OperationsWhileSignedOutSignInFirstAndAnswerFalseWhenThatFails) {
  struct Case {
    const char* what;
    bool googlePlay;  // The phone store's implementation, else the base behaviour
    // Asks while signed out; the answer goes to `done`.
    std::function<void(BrimbleSocial::BrimbleSocialBaseImplementation&, BrimbleSocial::BoolCallback done)> ask;
    std::function<bool(engine::StoreService&)> reached;  // Whether the service took the request
    const char* warning;  // Logged after a failed sign-in; empty: none
  };
  // These ids go straight to the implementations, which take store ids. The bridge's mapping from
  // local ids plays no part here.
  const std::string board = "CgkI_board";
  const std::string achievement = "CgkI_achievement";
  // In the "steps" row an increment of 2.5 must arrive as 2 whole steps. The base behaviour reads
  // its number as progress instead, and 100 unlocks the achievement.
  const Case cases[] = {
      {"score", true, [&](auto& impl, auto done) { impl.ReportScore(1234, board, done); },
       [&](engine::StoreService& s) { return !s.Scores(board).empty(); },
       "(BrimbleSocialGooglePlay : ReportScore) [Google Play] Failed to report score 1234 to leaderboard CgkI_board "
       "because sign-in failed."},
      {"unlock", true, [&](auto& impl, auto done) { impl.UnlockAchievement(achievement, done); },
       [&](engine::StoreService& s) { return s.IsUnlocked(achievement); },
       "(BrimbleSocialGooglePlay : UnlockAchievement) [Google Play] Failed to unlock achievement CgkI_achievement "
       "because sign-in failed."},
      {"steps", true, [&](auto& impl, auto done) { impl.UnlockAchievementIncrement(achievement, 2.5, done); },
       [&](engine::StoreService& s) { return s.AchievementSteps(achievement) == 2; },
       "(BrimbleSocialGooglePlay : UnlockAchievementIncrement) [Google Play] Failed to increment achievement "
       "CgkI_achievement because sign-in failed."},
      {"base unlock", false, [&](auto& impl, auto done) { impl.UnlockAchievement(achievement, done); },
       [&](engine::StoreService& s) { return s.IsUnlocked(achievement); }, ""},
      {"base progress", false,
       [&](auto& impl, auto done) { impl.UnlockAchievementIncrement(achievement, 100.0, done); },
       [&](engine::StoreService& s) { return s.IsUnlocked(achievement); }, ""},
  };
  for (const Case& c : cases) {
    // Each operation runs with a working and a failing sign-in, so the same row proves both that
    // the request arrives and that it is held back.
    for (bool signInWorks : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (signInWorks ? ", sign-in works" : ", sign-in fails"));
      Fresh();
      // The service's stored data outlives a run. A score or unlock left by an earlier row would
      // make `reached` true even where the sign-in fails.
      std::filesystem::remove_all(dir.path() / "store");  // What an earlier case stored
      game::BrimbleDebug::Initialize();
      BrimbleSocial::SetFailSignIn(!signInWorks);
      std::unique_ptr<BrimbleSocial::BrimbleSocialBaseImplementation> impl;
      if (c.googlePlay) {
        impl = std::make_unique<game::BrimbleSocialGooglePlay>(service());
      } else {
        impl = std::make_unique<game::BrimbleSocialSteamworks>(service());
      }
      // Creating an implementation does not sign in, so the request itself has to bring that
      // about.
      ASSERT_FALSE(impl->IsSignedIn());
      LogCapture log;
      std::vector<bool> answers;
      c.ask(*impl, [&answers](bool ok) { answers.push_back(ok); });
      EXPECT_TRUE(answers.empty()) << "answered in a later frame";
      Frames(6);
      // Comparing the whole list also catches a second answer, for instance one for the sign-in
      // and another for the request.
      EXPECT_EQ(answers, std::vector<bool>{signInWorks});
      EXPECT_EQ(c.reached(service()), signInWorks);
      EXPECT_EQ(impl->IsSignedIn(), signInWorks);
      // Reads the first character of the warning, which is zero for an empty text. Rows without a
      // warning thus make both this and the expected value false.
      bool warned = *c.warning && log.Contains(c.warning);
      EXPECT_EQ(warned, *c.warning && !signInWorks);
      // The message belongs to the Google Play implementation. It must appear when that one signs
      // in and stay absent for the base behaviour and for a failed sign-in.
      EXPECT_EQ(log.Contains("(BrimbleSocialGooglePlay : Authenticate) [Google Play] Automatic sign in successful."),
                c.googlePlay && signInWorks);
    }
  }

  // A player who signed out on purpose signs in through the service's screen.
  Fresh();
  game::BrimbleDebug::Initialize();
  game::BrimbleSocialGooglePlay impl(service());
  // After a deliberate sign-out the silent attempt no longer succeeds, so this run takes the
  // manual way that the loop above does not reach with a working sign-in.
  service().SignOut();
  LogCapture log;
  std::vector<bool> answers;
  impl.UnlockAchievement(achievement, [&answers](bool ok) { answers.push_back(ok); });
  Frames(6);
  // The unlock still gets its one answer, true, after the longer way through the sign-in screen.
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_TRUE(log.Contains("(BrimbleSocialGooglePlay : Authenticate) [Google Play] Manual sign in successful."));
}

}  // namespace
