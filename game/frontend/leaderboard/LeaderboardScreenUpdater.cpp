/*
 * Fetches a leaderboard for the current board and filter, keeps the last list and writes it into
 * the rows. A request blanks the page and asks the platform; the answer comes back through a
 * callback, which checks that it still fits the current choice before the page draws it. Rank,
 * best score and entry count are held per board, apart from the list. A replay download runs as a
 * routine that shares a small request record with its callbacks. Init must have found the widgets
 * before a list can be drawn.
 */
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"

#include <algorithm>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/platform/PlatformMobile.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/text/Localization.h"
#include "game/frame/text/NumberFormat.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/scenes/SceneNames.h"

namespace game {

namespace {

// The order counts: Init treats label 1 as the name, and the texts of an entry are put together in
// the same order.
constexpr const char* kLabelNames[4] = {"Rank", "Name", "Car", "Score"};

// Does no check of its own; callers test IsValidLeaderboard first, as the result indexes the
// per-board arrays.
size_t Cell(Leaderboard board) { return static_cast<size_t>(board); }

// A null root or a path without an object gives null, so a page with fewer widgets still gets
// through Init.
engine::GameObject* ChildObject(engine::Transform* root, const std::string& path) {
  engine::Transform* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

engine::Text* LabelAt(engine::Transform* root, const std::string& path) {
  engine::GameObject* o = ChildObject(root, path);
  return o ? o->GetComponent<engine::Text>() : nullptr;
}

// A label that was not found or has been destroyed is passed over.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* o = object.get()) o->SetActive(show);
}

// The scene a replay names, or -1.
int SceneOfReplay(const ReplayManager::ReplayData& data) {
  // A name takes precedence, and levelIndex is used only when the name is absent or empty. A name
  // that gives no scene does not fall back to the index.
  if (data.levelName && !data.levelName->empty()) return SceneNames::NumberOf(*data.levelName);
  return data.levelIndex;
}

}  // namespace

// --- The page object ---

LeaderboardScreenUpdater* LeaderboardScreenUpdater::Instance(bool spawnIfNeeded) {
  // The remembered page is the quick way; a search of the world comes next, and making one is the
  // last resort.
  if (LeaderboardScreenUpdater* known = mInstance.get()) return known;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  LeaderboardScreenUpdater* page = world->FindObjectOfType<LeaderboardScreenUpdater>();
  if (!page && spawnIfNeeded) {
    page = world->CreateObject("LeaderboardManager")->AddComponent<LeaderboardScreenUpdater>();
    // A page made here has no children, so Init finds no rows and lists are kept without being
    // drawn.
    page->Init();
  }
  if (page) mInstance = page;
  return page;
}

void LeaderboardScreenUpdater::DestroyMe() {
  // Destroyed at once rather than later, so the next Instance call cannot find this page again.
  if (LeaderboardScreenUpdater* page = Instance()) page->world().DestroyImmediate(page->gameObject());
  mInstance.reset();
  LeaderboardScreenIsActive = false;
}

void LeaderboardScreenUpdater::OnDestroy() {
  // A page that goes with its scene is left: a replay that arrives later must not start.
  if (mInstance.get() == this || !mInstance.get()) {
    mInstance.reset();
    LeaderboardScreenIsActive = false;
  }
  // The fetch callback holds the same record and reads this flag before it starts anything.
  if (request_) request_->cancelled = true;
}

void LeaderboardScreenUpdater::Init() {
  // Runs its body once, so a further call neither looks up the widgets again nor resets the board
  // and filter.
  if (initialized) return;
  engine::Transform* own = &transform();
  engine::GameObject* entries = ChildObject(own, "Entries");
  entriesParent = entries;
  // Without an "Entries" object the rows are looked for directly under the page.
  engine::Transform* rowsRoot = entries ? &entries->transform() : own;
  rows.clear();
  for (int i = 1; i <= NUM_ENTRIES; ++i) {
    engine::Transform* row = rowsRoot->Find("Row" + std::to_string(i));
    // Missing rows are left out, so the list may be shorter than NUM_ENTRIES; later loops go by
    // its size.
    if (!row) continue;
    RowWidgets w;
    for (size_t k = 0; k < 4; ++k) {
      w.selected[k] = LabelAt(row, std::string("Selected/") + kLabelNames[k]);
      w.deselected[k] = LabelAt(row, std::string("DeSelected/") + kLabelNames[k]);
    }
    // Names come from the store service: shown as written, never read as colour tags.
    for (const auto& name : {w.selected[1], w.deselected[1]}) {
      if (engine::Text* t = name.get()) t->richText = false;
    }
    w.replayEnabledSelected = ChildObject(row, "Selected/ReplayEnabled");
    w.replayDisabledSelected = ChildObject(row, "Selected/ReplayDisabled");
    w.replayEnabledDeSelected = ChildObject(row, "DeSelected/ReplayEnabled");
    w.replayDisabledDeSelected = ChildObject(row, "DeSelected/ReplayDisabled");
    rows.push_back(std::move(w));
  }
  // A board number from the save is outside input: only the 33 boards have cells.
  auto saved = static_cast<Leaderboard>(SaveGame::GetInt(PlayerPrefsConstants::PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM, 0));
  if (!IsValidLeaderboard(saved)) {
    BrimbleDebug::LogWarning("The saved leaderboard {0} is no board: board 0 is shown", static_cast<int>(saved));
    saved = Leaderboard::Drift_Tutorial_1;
  }
  m_eCurrentLeaderboard = saved;
  m_CurrentFilter = Filter::AroundUser;
  statusParent = ChildObject(own, "StatusPanel");
  statusUIText = statusParent.get() ? LabelAt(&statusParent->transform(), "ErrorLabel/Text") : nullptr;
  // The empty text hides the status panel and shows the entries.
  SetStatusString("");
  initialized = true;
}

// The page on screen becomes the known instance, so that the download callbacks reach this one. A
// list that still fits is redrawn without a new request.
void LeaderboardScreenUpdater::OnEnterScreen() {
  mInstance = this;
  LeaderboardScreenIsActive = true;
  RefreshBoard(false);
}

void LeaderboardScreenUpdater::OnExitScreen() { LeaderboardScreenIsActive = false; }

// The list fits only if both its board and its filter are the current ones; no list at all counts
// as out of date.
bool LeaderboardScreenUpdater::CacheOutOfDate() const {
  const std::optional<LeaderboardEntryCache>& cache = m_EntryCache;
  return !cache || cache->forLeaderboard != m_eCurrentLeaderboard || cache->filterType != m_CurrentFilter;
}

void LeaderboardScreenUpdater::RefreshBoard(bool forceUpdate) {
  if (forceUpdate || CacheOutOfDate()) {
    StateChanged();
    return;
  }
  if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Updating leaderboard from entry cache");
  // A copy, because the call below replaces the cached list it would otherwise be reading.
  std::vector<Entry> entries = (*m_EntryCache)->m_Entries;
  UpdateLeaderboardFromEntries(&entries);
}

void LeaderboardScreenUpdater::StateChanged() {
  ++stateChanges;
  if (engine::Application::isDebugBuild()) BrimbleDebug::Log("Updating Leaderboard screen from platform download");
  ClearLeaderboard();
  SetScoreOutOfDate();
  // A status text also hides the entries, so the blanked rows are not seen while the request runs.
  SetStatusString("loading...");
  // Local copies, so the log line and the request name the same board and filter.
  const Leaderboard board = m_eCurrentLeaderboard;
  const Filter filter = m_CurrentFilter;
  BrimbleDebug::Log("LeaderboardScreenUpdater: Fetching scores: {0}({1})", LeaderboardValueName(board),
                    FilterName(filter));
  if (IPlatform* platform = Platform::Get()) {
    platform->GetLeaderboardEntries(board, filter, &LeaderboardScreenUpdater::OnScoresDownloaded,
                                    &LeaderboardScreenUpdater::OnScoresDownloadFailed);
  }
}

void LeaderboardScreenUpdater::OnScoresDownloaded(const std::vector<Entry>& entries, Leaderboard forLeaderboard,
                                                  Filter forFilter) {
  // Answers can arrive after the choice has moved on: step from "Friends" to "Top 8", and the late
  // list of friends is dropped here because the filter is now Global.
  if (forLeaderboard != m_eCurrentLeaderboard || forFilter != m_CurrentFilter) {
    if (engine::Application::isDebugBuild()) {
      BrimbleDebug::Log("Ignoring leaderboard entries for {0} ({1}) that don't belong to current leaderboard: {2}({3}).",
                        LeaderboardValueName(forLeaderboard), FilterName(forFilter),
                        LeaderboardValueName(m_eCurrentLeaderboard), FilterName(m_CurrentFilter));
    }
    return;
  }
  // The page is looked up when the answer arrives, not when it was asked for, so no pointer to it
  // is held across the wait.
  if (LeaderboardScreenUpdater* page = Instance()) page->UpdateLeaderboardFromEntries(&entries);
}

void LeaderboardScreenUpdater::OnScoresDownloadFailed(const std::string& error) {
  BrimbleDebug::Log("Leaderboard download failed: " + error);
  if (LeaderboardScreenUpdater* page = Instance()) page->SetStatusString("error retrieving leaderboard: \n" + error);
}

void LeaderboardScreenUpdater::UpdateLeaderboardFromEntries(const std::vector<Entry>* entries) {
  // Null and empty lists end alike, with a message in place of the rows, and neither is put in the
  // cache.
  if (!entries || entries->empty()) {
    SetStatusString("No results to display.");
    ResetLeaderboard();
    return;
  }
  SetStatusString("");
  // The entries are copied first: `entries` may be the cache's own list.
  LeaderboardEntryCache cache{m_eCurrentLeaderboard, m_CurrentFilter, *entries};
  // Cached before drawing, since EntryHasReplay below reads the cache and not the list passed in.
  m_EntryCache = std::move(cache);
  if (rows.empty()) {
    BrimbleDebug::Log("NULL ERROR");
    return;
  }
  const std::vector<Entry>& shown = (*m_EntryCache)->m_Entries;
  // With 8 rows, 20 entries fill the 8 and the rest are not drawn; 3 entries fill the first three,
  // and after a download the others keep their dashes.
  const size_t count = std::min(shown.size(), rows.size());
  for (size_t i = 0; i < count; ++i) {
    const Entry& e = shown[i];
    // In the order of kLabelNames. The score is cut before " pts" is added, so the unit stays on a
    // long number.
    const std::string texts[4] = {
        LimitTextLength(FormatGrouped(e.rank), 7),
        LimitTextLength(e.platformUserName, 16),
        LimitTextLength(Localization::getString(PlayerManager::GetCurrentCarString(e.scoreDetails)), 16),
        e.score == 0 ? std::string("0 pts") : LimitTextLength(FormatGrouped(e.score), 11) + " pts",
    };
    RowWidgets& row = rows[i];
    // Both looks get the same texts, so it does not matter which of them is active.
    for (size_t k = 0; k < 4; ++k) {
      SetText(row.selected[k], texts[k]);
      SetText(row.deselected[k], texts[k]);
    }
    bool replay = EntryHasReplay(static_cast<int>(i));
    Show(row.replayEnabledSelected, replay);
    Show(row.replayEnabledDeSelected, replay);
    Show(row.replayDisabledSelected, !replay);
    Show(row.replayDisabledDeSelected, !replay);
  }
}

void LeaderboardScreenUpdater::ClearLeaderboard() {
  for (RowWidgets& row : rows) {
    for (size_t k = 0; k < 4; ++k) {
      SetText(row.selected[k], "-");
      SetText(row.deselected[k], "-");
    }
    // A blank row counts as having no replay: the bright marks go off and the dim ones on.
    Show(row.replayEnabledSelected, false);
    Show(row.replayEnabledDeSelected, false);
    Show(row.replayDisabledSelected, true);
    Show(row.replayDisabledDeSelected, true);
  }
}

void LeaderboardScreenUpdater::ResetLeaderboard() {
  SetScoreOutOfDate();
  ClearLeaderboard();
}

// The panel and the entries exclude each other: a text shows the panel and hides the rows, and an
// empty text is what brings the rows back.
void LeaderboardScreenUpdater::SetStatusString(const std::string& text) {
  bool status = !text.empty();
  Show(statusParent, status);
  Show(entriesParent, !status);
  SetText(statusUIText, text);
}

// The limit covers the kept part only, so a cut text is up to three dots longer. A text exactly at
// the limit comes back whole.
std::string LeaderboardScreenUpdater::LimitTextLength(const std::string& text, size_t maxLength) {
  // Counted in code points: a byte that continues a UTF-8 sequence starts none.
  size_t points = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // The cut falls at the start of a code point, never inside one. With "né!" and a limit of 2,
    // the "!" at byte 3 is the third start, so the three bytes of "né" are kept and the result is
    // "né...".
    if (points == maxLength) return text.substr(0, i) + "...";
    ++points;
  }
  return text;
}

const char* LeaderboardScreenUpdater::FilterName(Filter filter) {
  switch (filter) {
    case Filter::Global: return "Global";
    case Filter::AroundUser: return "AroundUser";
    case Filter::Friends: return "Friends";
    case Filter::OnlyMe: return "OnlyMe";
  }
  // Reached by a value outside the four names, which an enum cast from a number can hold.
  return "Unknown";
}

// Takes an unchecked index: no list, a negative number or one past the end gives false, and a
// replayDataID of 0 means the entry has none.
bool LeaderboardScreenUpdater::EntryHasReplay(int index) const {
  const std::optional<LeaderboardEntryCache>& cache = m_EntryCache;
  return cache && index >= 0 && static_cast<size_t>(index) < cache->m_Entries.size() &&
         cache->m_Entries[static_cast<size_t>(index)].replayDataID != 0;
}

std::string LeaderboardScreenUpdater::GetEntryForIndex(int index) const {
  const std::optional<LeaderboardEntryCache>& cache = m_EntryCache;
  // No list or an index outside it gives the empty string.
  if (!cache || index < 0 || static_cast<size_t>(index) >= cache->m_Entries.size()) return "";
  return cache->m_Entries[static_cast<size_t>(index)].platformUserID;
}

// --- Filter ---

void LeaderboardScreenUpdater::RequestType(int index) {
  // The numbers follow the filter row: 0 is "Your Rank", 1 "Friends" and 2 "Top 8". Another number
  // keeps the filter as it is.
  switch (index) {
    case 0: m_CurrentFilter = Filter::AroundUser; break;
    case 1: m_CurrentFilter = Filter::Friends; break;
    case 2: m_CurrentFilter = Filter::Global; break;
    default: break;
  }
  BrimbleDebug::Log(FilterName(m_CurrentFilter));
  // Asks the platform directly instead of going through RefreshBoard, so a step fetches again even
  // when the cached list would fit.
  StateChanged();
}

// Both directions do the same, because the row passes its new index and not the size of a step.
void LeaderboardScreenUpdater::IncrementLeaderboardRequestType(int index) { RequestType(index); }
void LeaderboardScreenUpdater::DecrementLeaderboardRequestType(int index) { RequestType(index); }

void LeaderboardScreenUpdater::SetCurrentLeaderboardByName(Leaderboard board) {
  if (!IsValidLeaderboard(board)) return;
  // Sets the board and fetches nothing; the next RefreshBoard sees that the cached list belongs to
  // another board and asks for a new one.
  m_eCurrentLeaderboard = board;
}

// --- Rank cache ---

int32_t LeaderboardScreenUpdater::GetBestScore(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownBestScoresPerLeaderboard)[Cell(board)] : 0;
}

// Zero stands for "not known" as well as for a number outside the boards.
int32_t LeaderboardScreenUpdater::GetRank(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownRankPerLeaderboard)[Cell(board)] : 0;
}

int32_t LeaderboardScreenUpdater::GetKnownLeaderboardNumEntries(Leaderboard board) {
  return IsValidLeaderboard(board) ? (*m_KnownCountPerLeaderboard)[Cell(board)] : 0;
}

void LeaderboardScreenUpdater::UpdateRankAndLeaderboardCountInfo(Leaderboard board, bool forceDownload) {
  if (engine::Application::isDebugBuild()) {
    BrimbleDebug::Log("UpdateRankAndLeaderboardCountInfo. forceDownload: {0}", forceDownload ? "True" : "False");
  }
  // A board number from the save is outside input: only the 33 boards have cells.
  if (!IsValidLeaderboard(board)) return;
  // Both numbers must be known to skip the request: rank 12 with a count of 0 still asks.
  if (!forceDownload && GetRank(board) != 0 && GetKnownLeaderboardNumEntries(board) != 0) return;
  // The high score request needs the mobile platform class. A cast from null gives null, so having
  // no platform ends here too.
  auto* mobile = dynamic_cast<PlatformMobile*>(Platform::Get());
  if (!mobile) return;
  const size_t cell = Cell(board);
  // The score comes first, and rank and count are asked for only once it has arrived; if it fails,
  // all three numbers stay as they were. The callbacks capture the board and its cell but no page,
  // so they can finish after the page is gone.
  mobile->GetPlayerHighScore(
      board,
      [board, cell](int best) {
        (*m_KnownBestScoresPerLeaderboard)[cell] = best;
        // Fetched afresh, because the callback may run some time after the request was made.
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

void LeaderboardScreenUpdater::ClearCache() {
  // Zeros make the next UpdateRankAndLeaderboardCountInfo ask again for a board, even without
  // forceDownload.
  m_KnownRankPerLeaderboard->fill(0);
  m_KnownCountPerLeaderboard->fill(0);
  m_KnownBestScoresPerLeaderboard->fill(0);
}

// --- Level play's notices ---

void LeaderboardScreenUpdater::OnScoreUploaded(bool newBestScore) {
  if (!newBestScore) return;
  if (engine::Application::isDebugBuild()) BrimbleDebug::Log("New score uploaded, refreshing rank/score data...");
  SetScoreOutOfDate();
  // The list is fetched now only if the page is on screen; otherwise that waits until it is
  // entered.
  if (LeaderboardScreenIsActive) RefreshBoard(true);
  // Forced, since numbers known from before the upload would otherwise end the call early.
  UpdateRankAndLeaderboardCountInfo(m_eCurrentLeaderboard, true);
}

void LeaderboardScreenUpdater::OnGhostUploaded() {
  BrimbleDebug::Log("Ghost uploaded to leaderboard");
  GameMessageDisplay::AddMessage("Replay uploaded to Leaderboard.");
  SetScoreOutOfDate();
  // Forced as well: the board and filter have not changed, so the comparison with the cache alone
  // could not call for a new list.
  if (LeaderboardScreenIsActive) RefreshBoard(true);
  if (PreGameScreen* pregame = world().FindObjectOfType<PreGameScreen>()) {
    pregame->NotifyGhostUploaded();
  } else {
    BrimbleDebug::Log("Couldn't update pre-game screen ghost!");
  }
}

void LeaderboardScreenUpdater::OnGhostUploadFailed(const std::string& error) {
  BrimbleDebug::Log("Ghost upload failed:" + error);
}

// --- Row replays ---

bool LeaderboardScreenUpdater::TryDownloadAndPlayReplay(int index) {
  // A second press while one downloads would start a second download and play it twice.
  if (isDownloadingReplay()) return false;
  // Also checks the index, which the access below relies on.
  if (!EntryHasReplay(index)) return false;
  // Copied out, since a new list may replace the cached one while the download runs.
  Entry entry = (*m_EntryCache)->m_Entries[static_cast<size_t>(index)];
  StartRoutine(DownloadReplay(std::move(entry), m_eCurrentLeaderboard));
  SetStatusString("Downloading Replay...");
  return true;
}

// The parameters are taken by value, so the routine's own frame keeps them across its waits; a
// reference could outlive what it names.
engine::Routine LeaderboardScreenUpdater::DownloadReplay(Entry entry, Leaderboard board) {
  // Shared with the callbacks, which may run after this routine has ended and must still find the
  // record.
  auto request = std::make_shared<ReplayRequest>();
  request_ = request;
  // The callbacks reach the page through this reference, which reads as null once the page is
  // gone.
  engine::Ref<LeaderboardScreenUpdater> self(this);
  auto clearStatus = [self] {
    if (LeaderboardScreenUpdater* page = self.get()) page->SetStatusString("");
  };
  auto onFetch = [request, board, clearStatus](const Bytes& bytes) {
    // The first answer, good or bad, settles the request; a second one is ignored.
    if (request->finished) return;
    request->finished = true;
    // Late (the page was left) or cancelled: nothing starts.
    if (!LeaderboardScreenIsActive || request->cancelled) return;
    std::unique_ptr<ReplayManager::ReplayData> data =
        ReplayManager::GetReplayDataFromCompressedBuffer(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // Downloaded bytes are another player's: they must be a replay of the board asked for.
    bool good = data && SceneOfReplay(*data) == SceneNames::EventScene(static_cast<int>(board));
    // Started only after the scene check has passed, so a replay of another board never gets this
    // far.
    if (good) good = ReplayManager::Instance().StartReplayFromReplayData(*data);
    if (!good) {
      GameMessageDisplay::AddMessage("Replay data was corrupt, couldn't start replay.");
      clearStatus();
    }
  };
  auto onFail = [request, clearStatus](const std::string& message) {
    if (request->finished) return;
    request->finished = true;
    BrimbleDebug::Log("Couldn't start replay. Reason: " + message);
    GameMessageDisplay::AddMessage("Couldn't load replay:\n" + message);
    clearStatus();
  };
  if (IPlatform* platform = Platform::Get()) {
    platform->DownloadReplayForLeaderboardEntry(board, entry, onFetch, onFail);
  } else {
    // Marks the request finished, so the loop below does not wait for an answer that nobody will
    // send.
    onFail("Error");
  }
  // Waits one frame at a time until a callback settles the request, the page is destroyed or the
  // player cancels.
  while (!request->finished && !request->cancelled) {
    if (engine::Input::player(0).GetButtonDown("UICancel")) {
      BrimbleDebug::Log("Cancelling replay download..");
      // The download itself is not stopped: its bytes may still arrive, and the fetch callback
      // then drops them because of this flag.
      request->cancelled = true;
      SetStatusString("");
      break;
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace game
