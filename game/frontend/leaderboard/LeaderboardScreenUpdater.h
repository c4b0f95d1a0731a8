#pragma once
// The leaderboard page and the cache of the player's standing on each board (rank, entry count,
// best score).
//
// The static half lives for the whole run (one per world): the three per-board caches that the
// rank refresh fills from the store service, the board and filter the page shows (the event
// page sets the board), and the last page of entries drawn.
//
// The instance half is the page itself: eight rows of rank, name, car and score, each drawn in
// its selected and deselected look, a status line, and the download and playback of a row's
// replay. The widgets are looked up under the page's object ("Entries/Row1".."Row8" or
// "Row1".."Row8", "StatusPanel" with "ErrorLabel/Text"); a page spawned without them works
// the same and draws nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/GameServices.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/frame/platform/LeaderboardTypes.h"

namespace engine {
class Text;
}

namespace game {

class LeaderboardScreenUpdater : public engine::Behaviour {
 public:
  using Entry = LeaderboardTypes::LeaderboardEntry;
  using Filter = LeaderboardTypes::LeaderboardFilter;
  static constexpr int NUM_ENTRIES = 8;

  // The last page drawn: its board, its filter and its entries.
  struct LeaderboardEntryCache {
    Leaderboard forLeaderboard = Leaderboard::Drift_Tutorial_1;
    Filter filterType = Filter::AroundUser;
    std::vector<Entry> m_Entries;
  };

  // The page object: the one remembered, else the first in the scene, else (when asked to) a new
  // object "LeaderboardManager" with this component, set up at once. May be none.
  static LeaderboardScreenUpdater* Instance(bool spawnIfNeeded = false);
  // Destroys the page object at once and forgets it (leaving an event).
  static void DestroyMe();

  // The player's standing on a board as the store service knows it; 0 when none is known or
  // the board is out of range.
  static int32_t GetBestScore(Leaderboard board);
  static int32_t GetRank(Leaderboard board);
  static int32_t GetKnownLeaderboardNumEntries(Leaderboard board);
  static int32_t GetLeaderboardCount(Leaderboard board) { return GetKnownLeaderboardNumEntries(board); }
  static void ClearCache();
  // Asks the store service for the player's best score on `board`, then rank and entry count;
  // unless forced, a board whose rank and count are known is not asked again. Each answer
  // writes the cell of the board asked. A failed best-score query is shown as a message.
  static void UpdateRankAndLeaderboardCountInfo(Leaderboard board, bool forceDownload);

  // The board the page shows (and the challenge list reads); the event page sets it.
  static Leaderboard GetCurrentLeaderboard() { return m_eCurrentLeaderboard; }
  // A value outside the 33 boards is ignored.
  static void SetCurrentLeaderboardByName(Leaderboard board);
  static Filter GetCurrentFilter() { return m_CurrentFilter; }

  // The platform's answers to the page query; both reach the page only when one exists.
  static void OnScoresDownloaded(const std::vector<Entry>& entries, Leaderboard forLeaderboard, Filter forFilter);
  static void OnScoresDownloadFailed(const std::string& error);

  // "Global", "AroundUser", "Friends", "OnlyMe".
  static const char* FilterName(Filter filter);
  // `text` cut to its first `maxLength` characters (code points, never inside one) + "...".
  static std::string LimitTextLength(const std::string& text, size_t maxLength);

  // True while the page is shown.
  static inline const WorldLocal<bool> LeaderboardScreenIsActive;
  // The cache, one per world: a new world knows no standing until the store service answers.
  using PerBoard = std::array<int32_t, kLeaderboardCount>;
  static inline const WorldLocal<PerBoard> m_KnownRankPerLeaderboard;
  static inline const WorldLocal<PerBoard> m_KnownCountPerLeaderboard;
  static inline const WorldLocal<PerBoard> m_KnownBestScoresPerLeaderboard;
  static inline const WorldLocal<Leaderboard> m_eCurrentLeaderboard;
  static inline const WorldLocal<Filter> m_CurrentFilter{[] { return Filter::AroundUser; }};
  static inline const WorldLocal<std::optional<LeaderboardEntryCache>> m_EntryCache;

  void Awake() override { Init(); }
  void OnDestroy() override;

  // Finds the widgets and reads the saved board; once per object.
  void Init();
  void OnEnterScreen();
  void OnExitScreen();
  // Redraws from the cache when it holds the current board and filter, else asks again.
  void RefreshBoard(bool forceUpdate);
  // Clears the rows, drops the cache, shows "loading..." and asks the platform for the page.
  void StateChanged();
  int stateChanges = 0;  // How many times the page asked the platform again
  bool CacheOutOfDate() const;
  void SetScoreOutOfDate() { m_EntryCache = std::nullopt; }
  void UpdateLeaderboardFromEntries(const std::vector<Entry>* entries);
  void ClearLeaderboard();
  void ResetLeaderboard();
  // Non-empty: the status panel shows the text and the rows hide; empty: the reverse.
  void SetStatusString(const std::string& text);
  bool EntryHasReplay(int index) const;
  std::string GetEntryForIndex(int index) const;
  // Starts downloading the row's replay; false when the row has none. A press while a download
  // runs is ignored (false).
  bool TryDownloadAndPlayReplay(int index);
  bool isDownloadingReplay() const { return request_ && !request_->finished && !request_->cancelled; }
  // The filter row's index: 0 AroundUser, 1 Friends, 2 Global; any other leaves the filter.
  void IncrementLeaderboardRequestType(int index);
  void DecrementLeaderboardRequestType(int index);

  // Level play's notices after an upload.
  void OnScoreUploaded(bool newBestScore);
  void OnGhostUploaded();
  void OnGhostUploadFailed(const std::string& error);

  // One row's labels and replay marks, in both looks.
  struct RowWidgets {
    std::array<engine::Ref<engine::Text>, 4> selected;    // Rank, name, car, score
    std::array<engine::Ref<engine::Text>, 4> deselected;
    engine::Ref<engine::GameObject> replayEnabledSelected, replayDisabledSelected;
    engine::Ref<engine::GameObject> replayEnabledDeSelected, replayDisabledDeSelected;
  };
  std::vector<RowWidgets> rows;
  engine::Ref<engine::GameObject> entriesParent;
  engine::Ref<engine::GameObject> statusParent;
  engine::Ref<engine::Text> statusUIText;
  bool initialized = false;

 private:
  struct ReplayRequest {
    bool finished = false;
    bool cancelled = false;
  };
  engine::Routine DownloadReplay(Entry entry, Leaderboard board);
  void RequestType(int index);
  std::shared_ptr<ReplayRequest> request_;
  static inline const WorldLocal<engine::Ref<LeaderboardScreenUpdater>> mInstance;
};

}  // namespace game
