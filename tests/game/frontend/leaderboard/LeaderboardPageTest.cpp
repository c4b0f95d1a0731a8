// The leaderboard page against a platform that answers when the test says: pages asked once per
// board and filter, late answers for another filter dropped, the rows' texts, the status line,
// the row replays (cancelled, corrupt, missing, late, pressed twice, of another board) and a page
// without widgets.

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/ui/Option.h"
#include "game/frontend/leaderboard/LeaderboardPage.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/leaderboard/WatchReplayFromLeaderboard.h"
#include "game/play/ReplayManager.h"
#include "game/scenes/SceneList.h"

namespace {

using game::Leaderboard;
using game::LeaderboardScreenUpdater;
using Entry = game::LeaderboardTypes::LeaderboardEntry;
using Filter = game::LeaderboardTypes::LeaderboardFilter;

// The phone platform, except that page queries and replay downloads wait for the test.
class FakeBoards : public game::PlatformMobile {
 public:
  // Puts a fake platform behind the leaderboard page, so that each test decides when, in what
  // order and with what result a request is answered. The two overrides only store the request
  // with its callbacks, and the page keeps waiting until the test calls Answer(), ok or fail.
  // SetUp() installs the fake before Open() builds and enters the page, because entering sends the
  // first query. RowReplays goes one step further and starts from an answered page with one replay
  // row and one plain row. Results are read from the widgets' texts, the log and the pending
  // messages.
  struct Query {
    Leaderboard board;
    Filter filter;
    game::LeaderboardEntriesFetched ok;
    game::PlatformAPIFailed fail;
  };
  // The entry is held by value, so a test can still check it after the page's own rows have
  // changed.
  struct Download {
    Leaderboard board;
    Entry entry;
    game::LeaderboardReplayDownloaded ok;
    game::PlatformAPIFailed fail;
  };
  // Queries are kept in the order they were asked and are not removed when answered, so index 1 is
  // the second query of the test.
  void GetLeaderboardEntries(Leaderboard board, Filter filter, game::LeaderboardEntriesFetched ok,
                             game::PlatformAPIFailed fail) override {
    queries.push_back({board, filter, std::move(ok), std::move(fail)});
  }
  // The page counts as downloading until the test calls ok or fail on the stored request.
  void DownloadReplayForLeaderboardEntry(Leaderboard board, const Entry& entry, game::LeaderboardReplayDownloaded ok,
                                         game::PlatformAPIFailed fail) override {
    downloads.push_back({board, entry, std::move(ok), std::move(fail)});
  }
  // Hands back the board and filter of the query itself, not those the page shows now. This lets a
  // test deliver an answer for a filter that has since been left. An index that was never asked
  // makes at() throw.
  void Answer(size_t query, const std::vector<Entry>& entries) {
    const Query& q = queries.at(query);
    q.ok(entries, q.board, q.filter);
  }
  std::vector<Query> queries;
  std::vector<Download> downloads;
};

// The car number travels in scoreDetails, and a replay number of 0 means that the row has no
// replay.
Entry Row(int rank, std::string name, int score, int car = 0, uint64_t replay = 0) {
  Entry e;
  // Has to come before the move on the next line, after which name may no longer hold its text.
  e.platformUserID = "id:" + name;
  e.platformUserName = std::move(name);
  e.rank = rank;
  e.score = score;
  e.scoreDetails = car;
  e.replayDataID = replay;
  return e;
}

// A file that cannot be opened gives no bytes and no error. The corrupt replay case relies on this
// by naming a file that does not exist.
game::Bytes FileBytes(const char* name) {
  std::ifstream in(std::string(COUNTERSTEER_TEST_DATA) + "/replay/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string text = s.str();
  return game::Bytes(text.begin(), text.end());
}

// The helpers are public because the lambdas in the replay table reach them through a RowReplays
// reference, and a test class derived from the fixture could not use protected members that way.
class LeaderboardPage : public testsupport::FrameTest {
 public:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
    engine::GameObject* object = world->CreateObject("FakeBoards");
    // The platform keeps using this component, so it has to outlive a scene change.
    world->DontDestroyOnLoad(object);
    fake = object->AddComponent<FakeBoards>();
    // From here on page requests land in the fake, so it must happen before Open().
    game::Platform::Replace(fake);
  }
  // The page on a canvas of its own, opened.
  LeaderboardScreenUpdater* Open() {
    // When this returns, the page has been entered and its first query is waiting in the fake.
    engine::Canvas* canvas = engine::CreateCanvas(*world, "Canvas");
    // The returned control is kept because the filter's Option sits on its "Row" child.
    first = game::BuildLeaderboardPageContent(*world, &canvas->transform());
    testsupport::Step(*world, 1);
    LeaderboardScreenUpdater* page = LeaderboardScreenUpdater::Instance();
    page->OnEnterScreen();
    return page;
  }
  std::string Text(const std::string& path) {
    engine::GameObject* page = world->Find("LeaderboardManager");
    engine::Transform* t = page ? page->transform().Find(path) : nullptr;
    auto* label = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
    return label ? label->text : "<none>";
  }
  std::string Status() { return Text("StatusPanel/ErrorLabel/Text"); }
  // Looks at the object's own flag only, so a row can count as shown while "Entries" above it is
  // hidden. A path that does not exist also gives false.
  bool Shown(const std::string& path) {
    engine::Transform* t = world->Find("LeaderboardManager")->transform().Find(path);
    return t && t->gameObject()->activeSelf();
  }
  bool Logged(const std::string& text) {
    for (const auto& line : game::BrimbleDebug::logs()) {
      if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The step lies between press and release so that one frame sees the key down.
  void PressCancel() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    engine::Input::system().HandleEvent(*world, e);
    testsupport::Step(*world, 1);
    e.type = SDL_KEYUP;
    // Releasing the key lets a later call count as a new press.
    engine::Input::system().HandleEvent(*world, e);
  }
  // Copies the texts and leaves the messages pending, so a test that needs an empty list has to
  // clear it itself.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& m : game::GameMessageDisplay::pendingMessages()) out.push_back(m.msg);
    return out;
  }

  FakeBoards* fake = nullptr;
  engine::GameObject* first = nullptr;
};

TEST_F(LeaderboardPage, APageShownTwiceOnOneBoardAndFilterIsAskedOnce) {
  LeaderboardScreenUpdater* page = Open();
  // An assertion, because the next lines index the query.
  ASSERT_EQ(fake->queries.size(), 1u);
  EXPECT_EQ(fake->queries[0].board, Leaderboard::Drift_Tutorial_1);
  EXPECT_EQ(fake->queries[0].filter, Filter::AroundUser);
  EXPECT_TRUE(Logged("LeaderboardScreenUpdater: Fetching scores: Drift_Tutorial_1(AroundUser)"));
  EXPECT_EQ(Status(), "loading...");
  // The rows stay hidden while a query is open, so the player sees no scores of an earlier page
  // under "loading...".
  EXPECT_FALSE(Shown("Entries"));
  fake->Answer(0, {Row(1, "Ace", 5000), Row(2, "Bea", 4000)});
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(Shown("Entries"));
  EXPECT_EQ(Text("Entries/Row2/Selected/Name"), "Bea");

  // Leaving and entering again must show the rows already held: still one query, and the score of
  // 5000 still there.
  page->OnExitScreen();
  page->OnEnterScreen();
  EXPECT_EQ(fake->queries.size(), 1u);
  EXPECT_EQ(Text("Entries/Row1/DeSelected/Score"), "5,000 pts");
  // Another board is asked for.
  LeaderboardScreenUpdater::SetCurrentLeaderboardByName(Leaderboard::Drift_Track_3);
  // The board was changed just before and no page is held for it, so this asks even though the
  // argument is false.
  page->RefreshBoard(false);
  ASSERT_EQ(fake->queries.size(), 2u);
  EXPECT_EQ(fake->queries[1].board, Leaderboard::Drift_Track_3);
  // A value outside the boards leaves the board.
  LeaderboardScreenUpdater::SetCurrentLeaderboardByName(static_cast<Leaderboard>(40));
  EXPECT_EQ(LeaderboardScreenUpdater::GetCurrentLeaderboard(), Leaderboard::Drift_Track_3);
}

TEST_F(LeaderboardPage, AFilterChangeDuringAQueryDropsTheOldAnswer) {
  Open();
  testsupport::Step(*world, 1);
  auto* control = first;
  ASSERT_NE(control, nullptr);
  auto* filter = control->transform().Find("Row")->gameObject()->GetComponent<game::Option>();
  // The filter starts at AroundUser, so one step right gives Friends while the first query is
  // still open.
  filter->Next();  // Friends
  ASSERT_EQ(fake->queries.size(), 2u);
  EXPECT_EQ(fake->queries[1].filter, Filter::Friends);
  // This answer carries AroundUser while the page now waits for Friends. It must neither fill the
  // rows nor end the loading state.
  fake->Answer(0, {Row(1, "Old", 10)});
  EXPECT_EQ(Status(), "loading...");
  EXPECT_EQ(Text("Entries/Row1/Selected/Name"), "-");
  // Rows are filled in the order of the answer, not by rank: the entry ranked 4 lands in the first
  // row.
  fake->Answer(1, {Row(4, "Me", 20)});
  EXPECT_EQ(Text("Entries/Row1/Selected/Name"), "Me");
  filter->Next();  // Top 8
  EXPECT_EQ(fake->queries.back().filter, Filter::Global);
  filter->Next();  // Already the last: nothing asked
  EXPECT_EQ(fake->queries.size(), 3u);
}

TEST_F(LeaderboardPage, RowsShowRankNameCarAndScoreCutByCharacters) {
  Open();
  struct Case {
    Entry entry;
    const char* rank;
    const char* name;
    const char* score;
  };
  // The rank is cut after seven characters, counted with its separators: "999,999" just fits,
  // while "1,000,000" becomes "1,000,0...". Names are cut after sixteen, so the 17-character name
  // loses its last letter. The score is not cut, even at 13 characters.
  const Case cases[] = {
      {Row(999999, "Sixteen_chars_ok", 1234567), "999,999", "Sixteen_chars_ok", "1,234,567 pts"},
      {Row(1000000, "Seventeen_chars_x", 0), "1,000,0...", "Seventeen_chars_...", "0 pts"},
      // 18 code points of three bytes each: cut after the 16th, never inside one.
      {Row(3, "ドリフトドリフトドリフトドリフト王様", 7), "3", "ドリフトドリフトドリフトドリフト...", "7 pts"},
      // The store's names are plain text: no colour tags are read.
      {Row(4, "<color=red>ab", 1), "4", "<color=red>ab", "1 pts"},
  };
  std::vector<Entry> entries;
  for (const Case& c : cases) entries.push_back(c.entry);
  // Changed in the copies made above; the table itself holds no car numbers.
  entries[1].scoreDetails = 3;
  entries[2].scoreDetails = 9;  // No such car: the first car's name
  fake->Answer(0, entries);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string row = "Entries/Row" + std::to_string(i + 1) + "/";
    // Each row has two sets of labels, one per look, and both must be filled, since moving the
    // selection only changes which one is seen.
    for (const char* look : {"Selected/", "DeSelected/"}) {
      EXPECT_EQ(Text(row + look + "Rank"), cases[i].rank) << i;
      EXPECT_EQ(Text(row + look + "Name"), cases[i].name) << i;
      EXPECT_EQ(Text(row + look + "Score"), cases[i].score) << i;
    }
  }
  EXPECT_EQ(Text("Entries/Row2/Selected/Car"), "txt_missile");
  EXPECT_EQ(Text("Entries/Row3/Selected/Car"), "txt_the16");
  auto* name = world->Find("LeaderboardManager")->transform().Find("Entries/Row4/Selected/Name");
  EXPECT_FALSE(name->gameObject()->GetComponent<engine::Text>()->richText);
  // Rows beyond the answer keep their dashes, and no row has a replay.
  EXPECT_EQ(Text("Entries/Row5/Selected/Rank"), "-");
  EXPECT_FALSE(Shown("Entries/Row1/Selected/ReplayEnabled"));
  // Checked together with the line above, because Shown() is also false for a path that does not
  // exist.
  EXPECT_TRUE(Shown("Entries/Row1/Selected/ReplayDisabled"));
}

TEST_F(LeaderboardPage, EmptyAndFailedAnswersAreShownOnTheStatusLine) {
  LeaderboardScreenUpdater* page = Open();
  fake->Answer(0, {});
  EXPECT_EQ(Status(), "No results to display.");
  EXPECT_TRUE(Shown("StatusPanel"));
  page->StateChanged();
  // The reason given to fail must reach both the status line, below its heading, and the log.
  fake->queries.back().fail("Error");
  EXPECT_EQ(Status(), "error retrieving leaderboard: \nError");
  EXPECT_TRUE(Logged("Leaderboard download failed: Error"));
}

class RowReplays : public LeaderboardPage {
 public:
  void SetUp() override {
    LeaderboardPage::SetUp();
    // PressCancel() sends a real key event, which needs installed controls and the UI map enabled
    // to reach the page as a cancel.
    game::InstallControls(*world);
    game::ControlSchemeManager::EnableUIMap(true);
    game::RegisterScenes(world->scenes());
    // Stored before Open(), because the page takes its board from this key. The board has to match
    // recorded.xml, which is refused on Drift_Track_2.
    game::SaveGame::SetInt(game::PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM,
                           static_cast<int>(Leaderboard::Drift_Track_1));
    page = Open();
    // Row 0 has replay 77 and row 1 has none, so the tests can press one of each kind.
    fake->Answer(0, {Row(1, "Ghost", 900, 1, 77), Row(2, "Plain", 800)});
    watch = world->Find("Entries")->GetComponent<game::WatchReplayFromLeaderboard>();
  }
  bool Playing() { return game::ReplayManager::Instance().PlaybackData() != nullptr; }

  LeaderboardScreenUpdater* page = nullptr;
  game::WatchReplayFromLeaderboard* watch = nullptr;
};

TEST_F(RowReplays, AGoodReplayOfTheBoardPlaysAndASecondPressIsIgnored) {
  EXPECT_TRUE(Shown("Entries/Row1/Selected/ReplayEnabled"));
  watch->WatchReplay(0);
  EXPECT_TRUE(Logged("Watch Replay: 0"));
  EXPECT_TRUE(Logged("replay exists"));
  EXPECT_EQ(Status(), "Downloading Replay...");
  ASSERT_EQ(fake->downloads.size(), 1u);
  EXPECT_EQ(fake->downloads[0].entry.platformUserName, "Ghost");
  // The first download is still open, so the second press must not add another request.
  watch->WatchReplay(0);
  EXPECT_EQ(fake->downloads.size(), 1u);
  // Bytes of a real recording for the board shown are the one answer in these tests that starts
  // playback.
  fake->downloads[0].ok(FileBytes("recorded.xml"));
  EXPECT_TRUE(Playing());
}

TEST_F(RowReplays, ARowWithoutAReplayIsRefusedWithItsSound) {
  watch->WatchReplay(1);
  // Index 12 lies beyond the two entries and is refused just like a row without a replay.
  watch->WatchReplay(12);
  EXPECT_TRUE(Logged("replay does NOT exist"));
  EXPECT_TRUE(fake->downloads.empty());
  // The refusal comes before the page changes state: no download text appears and the rows stay
  // visible.
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(Shown("Entries"));
}

TEST_F(RowReplays, CancelledLateCorruptOrForeignDataStartsNothing) {
  // between runs after the download was asked for and before its data arrives; message says
  // whether the player is told about a failure.
  struct Case {
    const char* what;
    std::function<void(RowReplays&)> between;
    const char* file;
    Leaderboard board;
    bool message;
  };
  // The first two cases stop the download on the player's side, so good data arriving later is
  // dropped without a word. The last two fail on the data, one with no bytes and one with a
  // recording of another board, and share one message.
  const Case cases[] = {
      {"cancelled", [](RowReplays& t) { t.PressCancel(); }, "recorded.xml", Leaderboard::Drift_Track_1, false},
      {"page left", [](RowReplays& t) { t.page->OnExitScreen(); }, "recorded.xml", Leaderboard::Drift_Track_1, false},
      {"corrupt", [](RowReplays&) {}, "no-such-file", Leaderboard::Drift_Track_1, true},
      {"another board's", [](RowReplays&) {}, "recorded.xml", Leaderboard::Drift_Track_2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases run on one page and one fake, so messages and downloads of the previous case have
    // to go first.
    game::GameMessageDisplay::pendingMessages().clear();
    fake->downloads.clear();
    LeaderboardScreenUpdater::SetCurrentLeaderboardByName(c.board);
    page->OnEnterScreen();
    // Takes the latest query, whatever its number: a board already held is not asked for again on
    // entering, while Drift_Track_2 needs a new query.
    fake->Answer(fake->queries.size() - 1, {Row(1, "Ghost", 900, 1, 77)});
    ASSERT_TRUE(page->TryDownloadAndPlayReplay(0));
    c.between(*this);
    if (std::string(c.what) == "cancelled") {
      EXPECT_TRUE(Logged("Cancelling replay download.."));
      EXPECT_EQ(Status(), "");
    }
    ASSERT_EQ(fake->downloads.size(), 1u);
    // The data is delivered in every case, even after a cancel or exit, as a real download could
    // still finish then.
    fake->downloads[0].ok(FileBytes(c.file));
    EXPECT_FALSE(Playing());
    if (c.message) {
      EXPECT_EQ(Messages(), std::vector<std::string>{"Replay data was corrupt, couldn't start replay."});
      EXPECT_EQ(Status(), "");
    } else {
      EXPECT_TRUE(Messages().empty());
    }
    testsupport::Step(*world, 1);
    // A download left open here would make the page ignore the next case's request, just as it
    // ignores a second press.
    EXPECT_FALSE(page->isDownloadingReplay());
  }
}

TEST_F(RowReplays, AFailedDownloadIsShownAsAMessage) {
  ASSERT_TRUE(page->TryDownloadAndPlayReplay(0));
  // The reason goes into the log and into a message of its own, different from the one for corrupt
  // data, and the status line is cleared.
  fake->downloads[0].fail("timeout");
  EXPECT_TRUE(Logged("Couldn't start replay. Reason: timeout"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Couldn't load replay:\ntimeout"});
  EXPECT_EQ(Status(), "");
}

TEST_F(LeaderboardPage, ASpawnedPageWithoutWidgetsGoesThroughEveryStateAndASavedBoardOutsideIsBoardZero) {
  // 40 names no board, so the page must fall back to board 0 and not use it as an index.
  game::SaveGame::SetInt(game::PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 40);
  // With true the call makes the page when there is none. It has no rows or labels, so every state
  // below has to cope with missing widgets.
  LeaderboardScreenUpdater* page = LeaderboardScreenUpdater::Instance(true);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->gameObject()->name, "LeaderboardManager");
  EXPECT_EQ(LeaderboardScreenUpdater::Instance(true), page);
  EXPECT_EQ(LeaderboardScreenUpdater::GetCurrentLeaderboard(), Leaderboard::Drift_Tutorial_1);
  page->OnEnterScreen();
  fake->queries[0].fail("Error");
  // Asks again after the failure, which makes the next answer belong to query 1.
  page->StateChanged();
  fake->Answer(1, {Row(1, "Ace", 10, 0, 5)});
  EXPECT_TRUE(Logged("NULL ERROR"));
  // The entries are held apart from the widgets, so they can be read although no row was drawn.
  EXPECT_TRUE(page->EntryHasReplay(0));
  EXPECT_EQ(page->GetEntryForIndex(0), "id:Ace");
  // An index beyond the one entry gives an empty text.
  EXPECT_EQ(page->GetEntryForIndex(3), "");
  page->OnScoreUploaded(true);
  EXPECT_EQ(LeaderboardScreenUpdater::GetRank(static_cast<Leaderboard>(40)), 0);
  LeaderboardScreenUpdater::DestroyMe();
  // Called without true, Instance() makes no new page, so null here proves that the old one is
  // gone.
  EXPECT_EQ(LeaderboardScreenUpdater::Instance(), nullptr);
  EXPECT_FALSE(LeaderboardScreenUpdater::LeaderboardScreenIsActive);
}

}  // namespace
