// The local store game service: answers in a later frame, sign-in settings, stored scores with
// rank and entry count, achievements, a damaged store file, and the screens.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/StoreService.h"
#include "support/Fixtures.h"

namespace {

using engine::SignInStatus;
using engine::StoreService;

// Runs the service in a world of its own, with its file in a temporary folder. The folder outlives
// each world, so a test can call NewRun to see what was really stored.
class Store : public ::testing::Test {
 protected:
  // The settings are static and outlast a service, so they are reset first. The folder is set
  // before NewRun so that the new service already works in the temporary one.
  void SetUp() override {
    engine::Clock::UseSteadyClock(false);
    StoreService::ResetSettings();
    StoreService::SetFolder(dir.path() / "store");
    NewRun();
  }
  void TearDown() override {
    world.reset();
    StoreService::ResetSettings();
  }
  // A new world and service, as in a later run of the program.
  void NewRun() {
    // The old world goes before the new one is made, so two services never share the folder. Any
    // pointer taken from the old service is dead after this.
    world.reset();
    world = std::make_unique<engine::World>();
    world->MakeCurrent();
    service = &world->GetOrCreateSystem<StoreService>();
  }
  void Frames(int n) { testsupport::Step(*world, n); }
  // Needs a run in which the player hasn't signed out and the sign-in settings let it answer
  // within one frame. The ASSERT leaves only this helper; the calling test goes on after a
  // failure.
  void SignIn() {
    service->SilentSignIn(nullptr);
    Frames(1);
    ASSERT_TRUE(service->IsSignedIn());
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::World> world;
  StoreService* service = nullptr;
};

TEST_F(Store, SignInAnswersInALaterFrameAndHonoursTheSettings) {
  struct Case {
    bool fail;
    double delay;
    SignInStatus silent;
    SignInStatus interactive;
    int frames;  // Frames until the silent answer
  };
  const Case cases[] = {
      {false, 0.0, SignInStatus::Success, SignInStatus::Success, 1},
      {true, 0.0, SignInStatus::SignInRequired, SignInStatus::Canceled, 1},
      {false, 0.5, SignInStatus::Success, SignInStatus::Success, 32},
  };
  for (const Case& c : cases) {
    // Each case ends its silent part with a SignOut, after which a silent sign-in is refused. A
    // new run forgets that: the last case succeeds silently although the one before it ended
    // signed out.
    NewRun();
    StoreService::SetFailSignIn(c.fail);
    StoreService::SetAnswerDelay(c.delay);
    std::vector<SignInStatus> answers;
    service->SilentSignIn([&](SignInStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty()) << "never inside the call";
    // The frame count is exact. With a delay of 0.5, 31 frames pass without an answer and the 32nd
    // brings it.
    Frames(c.frames - 1);
    EXPECT_TRUE(answers.empty()) << c.delay;
    Frames(1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.silent);
    EXPECT_EQ(service->IsSignedIn(), !c.fail);

    // Puts the player back to signed out, so the interactive sign-in starts from the same state in
    // every case.
    service->SignOut();
    service->InteractiveSignIn([&](SignInStatus s) { answers.push_back(s); });
    ASSERT_NE(service->screen(), nullptr);
    EXPECT_EQ(service->screen()->kind, engine::StoreScreen::Kind::SignIn);
    Frames(c.frames);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], c.interactive);
    EXPECT_EQ(service->screen(), nullptr) << "the sign-in screen closes with its answer";
  }
}

TEST_F(Store, APlayerWhoSignedOutMustUseTheSignInScreen) {
  SignIn();
  service->SignOut();
  // Starts as a value the test doesn't expect, so a callback that never runs fails the check.
  SignInStatus silent = SignInStatus::Success;
  service->SilentSignIn([&](SignInStatus s) { silent = s; });
  Frames(1);
  EXPECT_EQ(silent, SignInStatus::SignInRequired);
  // The callback may be null; the sign-in still takes effect.
  service->InteractiveSignIn(nullptr);
  Frames(1);
  EXPECT_TRUE(service->IsSignedIn());
}

TEST_F(Store, ScoresPersistAndAnswerRankCountAndBest) {
  SignIn();
  bool submitted = false;
  service->SubmitScore("board.a", 1500, [&](bool ok) { submitted = ok; });
  service->SubmitScore("board.a", 900, nullptr);  // Lower: the best stays
  Frames(1);
  EXPECT_TRUE(submitted);
  // No frame is stepped between these calls and the new run, so the scores must reach the folder
  // without waiting for one.
  service->AddOtherPlayerScore("board.a", "other:1", "Rival", 2000);
  service->AddOtherPlayerScore("board.a", "other:2", "Slow", 100);

  NewRun();  // Scores come back from the data folder
  engine::StoreBoard signedOut;
  service->LoadBoard("board.a", [&](const engine::StoreBoard& b) { signedOut = b; });
  Frames(1);
  EXPECT_FALSE(signedOut.ok);

  SignIn();
  engine::StoreBoard board;
  service->LoadBoard("board.a", [&](const engine::StoreBoard& b) { board = b; });
  engine::StoreBoard empty;
  service->LoadBoard("board.b", [&](const engine::StoreBoard& b) { empty = b; });
  Frames(1);
  EXPECT_TRUE(board.ok);
  // The board holds 2000, 1500 and 100, so the player is second of three. The 900 neither replaced
  // the 1500 nor became a fourth entry.
  EXPECT_EQ(board.playerRank, 2);
  EXPECT_EQ(board.entryCount, 3);
  ASSERT_TRUE(board.playerScore.has_value());
  EXPECT_EQ(*board.playerScore, 1500);
  // A board nobody has scored on is a good answer, not a failure: rank -1, no entries and no
  // player score.
  EXPECT_TRUE(empty.ok);
  EXPECT_EQ(empty.playerRank, -1);
  EXPECT_EQ(empty.entryCount, 0);
  EXPECT_FALSE(empty.playerScore.has_value());

  // Scores above 32 bits are kept exactly.
  service->SubmitScore("board.a", 16777217LL * 1000, nullptr);
  Frames(1);
  // The new best passes the rival's 2000 and so comes first. 16777217 is 2^24 + 1, which a float
  // can't hold, so a detour through float would change the number as well.
  EXPECT_EQ(service->Scores("board.a").front().score, 16777217000LL);
}

TEST_F(Store, AchievementsPersist) {
  SignIn();
  std::vector<bool> answers;
  service->UnlockAchievement("ach.a", [&](bool ok) { answers.push_back(ok); });
  service->IncrementAchievement("ach.b", 3, [&](bool ok) { answers.push_back(ok); });
  service->ReportProgress("ach.c", 40.0, nullptr);
  Frames(1);
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  NewRun();
  // Nobody has signed in during this run: stored achievements can be read while signed out, though
  // not unlocked.
  EXPECT_TRUE(service->IsUnlocked("ach.a"));
  EXPECT_EQ(service->AchievementSteps("ach.b"), 3);
  // Progress of 40 was reported, which isn't enough to unlock.
  EXPECT_FALSE(service->IsUnlocked("ach.c"));
  // Signed out, nothing is unlocked.
  bool ok = true;
  service->UnlockAchievement("ach.d", [&](bool r) { ok = r; });
  Frames(1);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(service->IsUnlocked("ach.d"));
}

TEST_F(Store, ADamagedStoreFileIsSkipped) {
  struct Case {
    const char* text;
    size_t entries;  // Entries of "b" read back
  };
  // Text that isn't JSON, or isn't an object at the top, gives an empty store. In the last case
  // entries are judged one by one: a score in quotes, a numeric player and a score of 2^64 - 1,
  // too large for a signed 64-bit number, are dropped, and only "r" with 7 stays.
  const Case cases[] = {
      {"not json {", 0},
      {"[1,2]", 0},
      {R"({"leaderboards": {"b": [{"player": "p", "score": "12"}, {"player": 3, "score": 1},
          {"player": "q", "score": 18446744073709551615}, {"player": "r", "score": 7}]}, "achievements": {"x": 5}})", 1},
  };
  for (const Case& c : cases) {
    std::filesystem::create_directories(dir.path() / "store");
    // Written before NewRun, because the service that has to cope with the file is the one created
    // there.
    ASSERT_TRUE(engine::Files::WriteAtomically(dir.path() / "store" / "service.json", c.text));
    NewRun();
    EXPECT_EQ(service->Scores("b").size(), c.entries) << c.text;
    EXPECT_FALSE(service->IsUnlocked("x"));
  }
}

TEST_F(Store, ScreensListTheStoredScoresAndAchievements) {
  // The catalogue names what the screens list, which is how "board.b" and "ach.a" get a line
  // without any stored score or unlock.
  service->SetCatalogue({"board.a", "board.b"}, {"ach.a", "ach.b"});
  SignIn();
  service->SubmitScore("board.a", 1500, nullptr);
  service->UnlockAchievement("ach.b", nullptr);
  Frames(1);
  service->AddOtherPlayerScore("board.a", "other:1", "Rival", 2000);

  service->ShowLeaderboardUI("board.a");
  ASSERT_NE(service->screen(), nullptr);
  ASSERT_EQ(service->screen()->lines.size(), 2u);
  EXPECT_EQ(service->screen()->lines[0], "1. Rival  2000");
  // A screen may be opened while another is showing; the new one takes its place.
  service->ShowAllLeaderboardsUI();
  ASSERT_EQ(service->screen()->lines.size(), 2u);
  // The rival's 2000 puts the player's 1500 in second place.
  EXPECT_EQ(service->screen()->lines[0], "board.a  #2 1500");
  EXPECT_EQ(service->screen()->lines[1], "board.b  no score");
  service->ShowAchievementsUI();
  EXPECT_EQ(service->screen()->lines, (std::vector<std::string>{"ach.a  locked", "ach.b  unlocked"}));
  service->CloseScreen();
  EXPECT_EQ(service->screen(), nullptr);
  // The record keeps every screen shown, in order, and closing the last one doesn't clear it.
  EXPECT_EQ(service->screensShown(), (std::vector<std::string>{"leaderboard:board.a", "leaderboards", "achievements"}));
}

}  // namespace

TEST_F(Store, LinksOutOfTheDataFolderAreNeitherReadNorWritten) {
  // A valid store with an entry for "b", so an empty result below means the link was refused and
  // not that the text was unreadable.
  const std::string theirs = R"({"leaderboards": {"b": [{"player": "p", "score": 7}]}})";
  struct Case {
    const char* what;
    bool folderIsLink;  // store/ itself, else store/service.json
  };
  const Case cases[] = {{"the store folder", true}, {"the store file", false}};
  for (const Case& c : cases) {
    testsupport::TempDir other;
    std::filesystem::path store = dir.path() / "store";
    // remove_all deletes a link itself and leaves its target alone, so the folder behind it is
    // never emptied.
    std::filesystem::remove_all(store);
    ASSERT_TRUE(engine::Files::WriteAtomically(other.path() / "service.json", theirs));
    if (c.folderIsLink) {
      std::filesystem::create_directory_symlink(other.path(), store);
    } else {
      std::filesystem::create_directory(store);
      std::filesystem::create_symlink(other.path() / "service.json", store / "service.json");
    }
    NewRun();
    EXPECT_TRUE(service->Scores("b").empty()) << c.what;
    SignIn();
    service->SubmitScore("b", 1500, nullptr);
    Frames(1);
    // Compares the whole text, so even a rewrite with the same entries in another layout would
    // fail.
    EXPECT_EQ(engine::Files::ReadAll(other.path() / "service.json"), theirs) << c.what;
    if (c.folderIsLink) {
      EXPECT_TRUE(std::filesystem::is_symlink(store)) << "left alone, nothing stored through it";
    } else {
      // The link was replaced by the data folder's own file, with the new score.
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(store / "service.json")));
      EXPECT_NE(engine::Files::ReadAll(store / "service.json").value_or("").find("1500"), std::string::npos);
    }
    // Done while the other folder still exists; it is deleted at the end of this pass, and the
    // link would then point nowhere.
    std::filesystem::remove_all(store);
  }
}
