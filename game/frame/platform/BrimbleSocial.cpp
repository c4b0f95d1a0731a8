/*
 * Turns requests made with the game's own board and achievement ids into calls on the store
 * service, and hands the answers back through callbacks. A request looks up its store id in the
 * tables that Awake fills, then goes to m_impl, where many operations check for a sign-in or start
 * one before they reach the service. Each board record holds a local score kept in Preferences and
 * a remote score from the service, and the better of the two is the one submitted. Until Awake has
 * created m_impl, requests that take a callback answer with their failure value at once.
 */
#include "game/frame/platform/BrimbleSocial.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/platform/Preferences.h"
#include "engine/platform/StoreService.h"
#include "game/frame/platform/BrimbleSocialGooglePlay.h"
#include "game/frame/platform/StoreIdentifiers.h"

namespace game {

namespace {

// The local store service's settings as this world's run set them (the command line's
// --platform-fail and --platform-delay); the store service reads them as process settings.
struct LocalServiceSettings {
  // A world that sets nothing still pushes these defaults in Awake, which clears a failure or
  // delay left in the process settings by an earlier world.
  bool failSignIn = false;
  double answerDelay = 0.0;  // s
};
// The const covers only the holder. SetFailSignIn and SetAnswerDelay still write through it to the
// settings of a world.
const WorldLocal<LocalServiceSettings> localService;

// Limits a 64-bit score to what an int can hold. 3,000,000,000 becomes 2,147,483,647, where a
// plain cast would wrap to -1,294,967,296 and rank a great score below zero. Values in range pass
// unchanged.
int32_t ClampToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

// --- Records ---

std::string BrimbleSocial::BrimbleLeaderboard::GetLocalLeaderboardId() const {
  // The key is built from localIdentifier, so changing a board's local id leaves its saved score
  // behind under the old key. fmt::runtime skips the compile-time check of the format, so its {0}
  // has to keep matching the one argument given here.
  return fmt::format(fmt::runtime(kLocalScoreKeyFormat), localIdentifier);
}

// Reads again even when a score is already in memory, replacing it. A board with no saved key gets
// 0, which the submitting loops treat as not played.
void BrimbleSocial::BrimbleLeaderboard::LoadLocalScoreFromDisk() {
  _localScore = engine::Preferences::GetInt(GetLocalLeaderboardId(), 0);
  hasLoadedLocalScore = true;
}

// Reads Preferences on the first call only. The flag decides this rather than the value, because 0
// is also a valid loaded score.
int64_t BrimbleSocial::BrimbleLeaderboard::localScore() {
  if (!hasLoadedLocalScore) LoadLocalScoreFromDisk();
  return _localScore;
}

// Replaces the stored score without comparing, so a lower value overwrites a higher one; a caller
// that wants to keep the best must compare first.
void BrimbleSocial::BrimbleLeaderboard::SetLocalScore(int64_t value) {
  int32_t stored = ClampToInt32(value);
  // Memory takes the clamped value, not the argument, so that localScore() gives the same number
  // now as after a restart.
  _localScore = stored;
  // Without this, the next localScore() would read the value back from Preferences for nothing.
  hasLoadedLocalScore = true;
  engine::Preferences::SetInt(GetLocalLeaderboardId(), stored);
  engine::Preferences::Save();
}

// With 500 on the device and 800 from the service this gives 800. Before a remote answer has
// arrived remoteScore is 0, so a positive local score wins. The call may read Preferences through
// localScore().
int64_t BrimbleSocial::BrimbleLeaderboard::score() { return std::max(localScore(), remoteScore); }

// --- Base implementation ---

BrimbleSocial::BrimbleSocialBaseImplementation::BrimbleSocialBaseImplementation(engine::StoreService& service)
    : service_(service) {}

// Only the failure is announced here, because Authenticate announces a success itself; announcing
// both would make listeners hear a success twice.
void BrimbleSocial::BrimbleSocialBaseImplementation::Initialize() {
  Authenticate([](bool success) {
    if (!success) NotifyAuthenticationChanged(false);
  });
}

bool BrimbleSocial::BrimbleSocialBaseImplementation::SignOut() { return false; }

// Tries the silent sign-in only. Listeners hear of a success before the callback runs, so the
// callback can rely on their work having been started. A failure is left for the caller to
// announce.
void BrimbleSocial::BrimbleSocialBaseImplementation::Authenticate(BoolCallback callback) {
  service_.SilentSignIn(Guard([callback](engine::SignInStatus status) {
    bool success = status == engine::SignInStatus::Success;
    if (success) NotifyAuthenticationChanged(true);
    if (callback) callback(success);
  }));
}

bool BrimbleSocial::BrimbleSocialBaseImplementation::IsSignedIn() { return service_.IsSignedIn(); }

void BrimbleSocial::BrimbleSocialBaseImplementation::ReportScore(int64_t score, const std::string& leaderboardIdentifier,
                                                                 BoolCallback callback, std::vector<int> details) {
  if (IsSignedIn()) service_.SubmitScore(leaderboardIdentifier, score, std::move(details), callback);
}

// A query does not start a sign-in, unlike the operations that go through WhenSignedIn. Signed
// out, the callback runs before this method returns.
void BrimbleSocial::BrimbleSocialBaseImplementation::LoadScorePage(const std::string& leaderboardIdentifier,
                                                                   engine::StorePage page, int count,
                                                                   ScorePageCallback callback) {
  if (!IsSignedIn()) {
    if (callback) callback(false, {});
    return;
  }
  service_.LoadScorePage(leaderboardIdentifier, page, count,
                         Guard([callback](bool ok, const std::vector<engine::StoreScore>& entries) {
                           if (callback) callback(ok, entries);
                         }));
}

// Shared by the rank and entry count queries, which differ only in the field they want. The
// pointer to member picks it from the answer: with &StoreBoard::playerRank and a board whose rank
// is 7, the callback gets 7.
void BrimbleSocial::BrimbleSocialBaseImplementation::AnswerFromBoard(const std::string& leaderboardIdentifier,
                                                                     IntCallback callback,
                                                                     int engine::StoreBoard::*field) {
  if (!IsSignedIn()) {
    if (callback) callback(-1);
    return;
  }
  service_.LoadBoard(leaderboardIdentifier, Guard([callback, field](const engine::StoreBoard& board) {
    if (callback) callback(board.ok ? board.*field : -1);
  }));
}

void BrimbleSocial::BrimbleSocialBaseImplementation::GetGlobalLeaderboardRank(const std::string& leaderboardIdentifier,
                                                                              IntCallback callback) {
  AnswerFromBoard(leaderboardIdentifier, std::move(callback), &engine::StoreBoard::playerRank);
}

void BrimbleSocial::BrimbleSocialBaseImplementation::GetNumEntriesInLeaderboard(const std::string& leaderboardIdentifier,
                                                                                IntCallback callback) {
  AnswerFromBoard(leaderboardIdentifier, std::move(callback), &engine::StoreBoard::entryCount);
}

// An unlock is sent as progress of 100.0. The lambdas may run long after this call returns, so
// they hold copies of the id and the callback.
void BrimbleSocial::BrimbleSocialBaseImplementation::UnlockAchievement(const std::string& achievementIdentifier,
                                                                       BoolCallback callback) {
  WhenSignedIn([this, achievementIdentifier, callback] { service_.ReportProgress(achievementIdentifier, 100.0, callback); },
               AnswerFalse(callback));
}

void BrimbleSocial::BrimbleSocialBaseImplementation::UnlockAchievementIncrement(const std::string& achievementIdentifier,
                                                                                double increment, BoolCallback callback) {
  WhenSignedIn(
      [this, achievementIdentifier, increment, callback] {
        service_.ReportProgress(achievementIdentifier, increment, callback);
      },
      AnswerFalse(callback));
}

// Signed in, `then` runs before this method returns; otherwise it waits for the sign-in answer, so
// callers must not count on either timing. Authenticate is virtual, so a derived class decides how
// the sign-in is done. The operations may capture a bare `this`, because Guard drops the answer
// once the implementation is gone.
void BrimbleSocial::BrimbleSocialBaseImplementation::WhenSignedIn(std::function<void()> then,
                                                                  std::function<void()> failed) {
  if (IsSignedIn()) {
    then();
    return;
  }
  Authenticate(Guard([then = std::move(then), failed = std::move(failed)](bool success) {
    if (success) {
      then();
    } else if (failed) {
      failed();
    }
  }));
}

// Wraps a possibly empty callback in a function that can be called without a check, so it can
// serve as the `failed` step of WhenSignedIn.
std::function<void()> BrimbleSocial::BrimbleSocialBaseImplementation::AnswerFalse(BoolCallback callback) {
  return [callback = std::move(callback)] {
    if (callback) callback(false);
  };
}

// No `failed` step is passed here or in the two methods below, so after a failed sign-in no screen
// is opened.
void BrimbleSocial::BrimbleSocialBaseImplementation::ShowLeaderboards() {
  WhenSignedIn([this] { service_.ShowAllLeaderboardsUI(); });
}

void BrimbleSocial::BrimbleSocialBaseImplementation::ShowLeaderboards(const std::string& id) {
  WhenSignedIn([this, id] { service_.ShowLeaderboardUI(id); });
}

void BrimbleSocial::BrimbleSocialBaseImplementation::ShowAchievements() {
  WhenSignedIn([this] { service_.ShowAchievementsUI(); });
}

// The callback's answer comes from LoadBoard alone; the top ten request only writes to the log.
// The board is asked for even when signed out.
void BrimbleSocial::BrimbleSocialBaseImplementation::LoadLeaderboardScore(const std::string& leaderboardIdentifier,
                                                                          IntCallback callback) {
  if (IsSignedIn()) {
    // Only logged: a look at the public top ten.
    std::string me = service_.LocalPlayerId();
    // `me` is copied into the lambda because the answer may come after this method has returned.
    service_.LoadTopScores(leaderboardIdentifier, 10, Guard([me](bool ok, const std::vector<engine::StoreScore>& top) {
      for (const engine::StoreScore& s : top) {
        if (ok && s.playerId == me) {
          BrimbleDebug::Log("Fetched score: {0}", s.score);
          return;
        }
      }
      BrimbleDebug::LogWarning("No score yet or not synced");
    }));
  }
  service_.LoadBoard(leaderboardIdentifier, Guard([callback](const engine::StoreBoard& board) {
    if (!callback) return;
    // Two cases give -1: the query failed, or the player has no score on the board. A real score
    // is clamped to fit the int callback, so 5,000,000,000 arrives as 2,147,483,647.
    callback(board.ok && board.playerScore ? ClampToInt32(*board.playerScore) : -1);
  }));
}

// --- The bridge ---

void BrimbleSocial::NotifyAuthenticationChanged(bool signedIn) { OnAuthenticationChanged.Raise(signedIn); }

// The copy in localService is what Awake hands to the service later; the direct call makes the
// change count for a service already running. SetAnswerDelay works the same way.
void BrimbleSocial::SetFailSignIn(bool fail) {
  localService->failSignIn = fail;
  engine::StoreService::SetFailSignIn(fail);
}

void BrimbleSocial::SetAnswerDelay(double seconds) {
  localService->answerDelay = seconds;
  engine::StoreService::SetAnswerDelay(seconds);
}

// Destroying m_impl releases its alive_ token, so store answers wrapped by Guard that arrive later
// do nothing.
BrimbleSocial::~BrimbleSocial() = default;

void BrimbleSocial::Awake() {
  BrimbleSingleton<BrimbleSocial>::Awake();
  // A duplicate bridge stops here with m_impl still null, which is one reason the methods below
  // check it.
  if (!IsValidSingleton()) return;

  const StoreIdentifiers& table = StoreIdentifiers::Get();
  // Records already present are kept as they are; the table fills only an empty list. The
  // achievements follow the same rule.
  if (leaderboards.empty()) {
    for (const auto& r : table.leaderboards) {
      BrimbleLeaderboard b;
      b.localIdentifier = r.localIdentifier;
      b.appleIdentifier = r.appleIdentifier;
      b.googleIdentifier = r.googleIdentifier;
      b.steamIdentifier = r.steamIdentifier;
      leaderboards.push_back(std::move(b));
    }
  }
  if (achievements.empty()) {
    for (const auto& r : table.achievements) {
      achievements.push_back(BrimbleAchievement{r.localIdentifier, r.appleIdentifier, r.googleIdentifier, r.steamIdentifier});
    }
  }

  // The service answers as this world was set up, whatever an earlier world set.
  const LocalServiceSettings& settings = localService.in(world());
  // These come before Initialize, which starts the first sign-in; set later, that sign-in could be
  // answered under an earlier world's settings.
  engine::StoreService::SetFailSignIn(settings.failSignIn);
  engine::StoreService::SetAnswerDelay(settings.answerDelay);
  engine::StoreService& service = world().GetOrCreateSystem<engine::StoreService>();
  std::vector<std::string> boardIds;
  // The catalogue takes the same Google ids that the lookups below return, so a request and the
  // catalogue agree on names. It is handed over before the sign-in starts.
  for (const auto& b : leaderboards) boardIds.push_back(b.googleIdentifier);
  std::vector<std::string> achievementIds;
  for (const auto& a : achievements) achievementIds.push_back(a.googleIdentifier);
  service.SetCatalogue(std::move(boardIds), std::move(achievementIds));

  m_impl = std::make_unique<BrimbleSocialGooglePlay>(service);
  BrimbleDebug::Log("Created the store implementation BrimbleSocialGooglePlay");
  // Starts the sign-in on the implementation directly, not through the bridge's Authenticate, so
  // this success does not by itself run LoadRemoteLeaderboardScores.
  m_impl->Initialize();
}

bool BrimbleSocial::IsSignedIn() const { return m_impl && m_impl->IsSignedIn(); }

std::string BrimbleSocial::LocalPlayerId() const { return m_impl ? m_impl->service().LocalPlayerId() : std::string(); }

void BrimbleSocial::Authenticate(BoolCallback callback) {
  if (!m_impl) {
    if (callback) callback(false);
    return;
  }
  // The answer may come after the bridge is gone, so the lambda holds a Ref and looks it up again.
  // The callback and the failure announcement still run in that case, as neither needs the bridge.
  engine::Ref<BrimbleSocial> self(this);
  m_impl->Authenticate([self, callback](bool success) {
    if (callback) callback(success);
    // A success was announced by the implementation; a failure is announced here, once.
    if (!success) NotifyAuthenticationChanged(false);
    // Looked up only after the callback and the listeners have run, since either could have
    // destroyed the bridge.
    BrimbleSocial* bridge = self.get();
    if (!bridge) return;
    bridge->authenticationChange = bridge->IsSignedIn();
    // Only now, signed in, are the boards refreshed: never a sign-in per board.
    if (success) bridge->LoadRemoteLeaderboardScores();
  });
}

// The announcement depends on the implementation reporting a real sign-out. The base and Google
// Play versions return false, so with them no listener is told.
void BrimbleSocial::SignOut() {
  if (m_impl && m_impl->SignOut()) NotifyAuthenticationChanged(false);
}

// `what` is the name of the asking operation and serves only the warning.
std::string BrimbleSocial::StoreLeaderboardIdFor(const std::string& localId, const char* what) const {
  std::string id = GetStoreSpecificLeaderboardID(localId);
  if (id.empty()) BrimbleDebug::LogWarning("{0}: the leaderboard \"{1}\" has no store id", what, localId);
  return id;
}

// `ask` runs before this method returns or not at all. That is why the callers' lambdas can
// capture their arguments by reference and move `details` out; storing `ask` for later would leave
// those references dangling.
template <class Callback, class Value, class Ask>
void BrimbleSocial::AskWithStoreId(const std::string& localId, const char* what, const Callback& callback, Value none,
                                   Ask ask) {
  std::string id = StoreLeaderboardIdFor(localId, what);
  if (id.empty() || !m_impl) {
    if (callback) callback(none);
    return;
  }
  ask(*m_impl, id);
}

void BrimbleSocial::ReportScore(int64_t score, const std::string& leaderboardIdentifier, BoolCallback callback,
                                std::vector<int> details) {
  AskWithStoreId(leaderboardIdentifier, "ReportScore", callback, false,
                 [&](BrimbleSocialBaseImplementation& impl, const std::string& id) {
                   impl.ReportScore(score, id, callback, std::move(details));
                 });
}

// Does its own check instead of using AskWithStoreId, because its failure answer has two
// arguments, false and an empty list.
void BrimbleSocial::LoadScorePage(const std::string& leaderboardIdentifier, engine::StorePage page, int count,
                                  ScorePageCallback callback) {
  std::string id = StoreLeaderboardIdFor(leaderboardIdentifier, "LoadScorePage");
  if (id.empty() || !m_impl) {
    if (callback) callback(false, {});
    return;
  }
  m_impl->LoadScorePage(id, page, count, std::move(callback));
}

// The service's score for the player, without regard to the local one; use the board record's
// score() for the better of both.
void BrimbleSocial::GetPlayerHighScore(const std::string& leaderboardIdentifier, IntCallback callback) {
  AskWithStoreId(leaderboardIdentifier, "GetPlayerHighScore", callback, -1,
                 [&](BrimbleSocialBaseImplementation& impl, const std::string& id) { impl.LoadLeaderboardScore(id, callback); });
}

void BrimbleSocial::GetGlobalLeaderboardRank(const std::string& leaderboardIdentifier, IntCallback callback) {
  AskWithStoreId(leaderboardIdentifier, "GetGlobalLeaderboardRank", callback, -1,
                 [&](BrimbleSocialBaseImplementation& impl, const std::string& id) {
                   impl.GetGlobalLeaderboardRank(id, callback);
                 });
}

void BrimbleSocial::GetNumEntriesInLeaderboard(const std::string& leaderboardIdentifier, IntCallback callback) {
  AskWithStoreId(leaderboardIdentifier, "GetNumEntriesInLeaderboard", callback, -1,
                 [&](BrimbleSocialBaseImplementation& impl, const std::string& id) {
                   impl.GetNumEntriesInLeaderboard(id, callback);
                 });
}

void BrimbleSocial::UnlockAchievement(const std::string& achievementIdentifier, BoolCallback callback) {
  std::string id = GetStoreSpecificAchievementID(achievementIdentifier);
  if (id.empty() || !m_impl) {
    BrimbleDebug::LogWarning("UnlockAchievement: the achievement \"{0}\" has no store id", achievementIdentifier);
    if (callback) callback(false);
    return;
  }
  m_impl->UnlockAchievement(id, callback);
}

void BrimbleSocial::ShowAchievements() {
  if (m_impl) m_impl->ShowAchievements();
}

void BrimbleSocial::ShowLeaderboards() {
  if (m_impl) m_impl->ShowLeaderboards();
}

// The id goes to the store as given, with no table lookup. An empty one is refused rather than
// opening the list of all boards.
void BrimbleSocial::ShowLeaderboards(const std::string& storeId) {
  if (storeId.empty()) {
    BrimbleDebug::LogWarning("ShowLeaderboards: no store id given");
    return;
  }
  if (m_impl) m_impl->ShowLeaderboards(storeId);
}

// The first record with a matching local id wins. An empty result covers both an unknown board and
// a known one without a store id, and callers treat them alike.
std::string BrimbleSocial::GetStoreSpecificLeaderboardID(std::string_view localId) const {
  for (const auto& b : leaderboards) {
    if (b.localIdentifier == localId) return b.googleIdentifier;
  }
  return std::string();
}

std::string BrimbleSocial::GetStoreSpecificAchievementID(std::string_view localId) const {
  for (const auto& a : achievements) {
    if (a.localIdentifier == localId) return a.googleIdentifier;
  }
  return std::string();
}

// The pointer leads into the leaderboards vector, so it must not be kept across anything that adds
// or removes boards.
BrimbleSocial::BrimbleLeaderboard* BrimbleSocial::GetLeaderboardWithLocalId(std::string_view localId) {
  for (auto& b : leaderboards) {
    if (b.localIdentifier == localId) return &b;
  }
  return nullptr;
}

BrimbleSocial::BrimbleAchievement* BrimbleSocial::GetAchievementWithLocalId(std::string_view localId) {
  for (auto& a : achievements) {
    if (a.localIdentifier == localId) return &a;
  }
  return nullptr;
}

// For each board this asks for the remote score and, without waiting for the answer, submits the
// best score known so far.
void BrimbleSocial::LoadRemoteLeaderboardScores() {
  engine::Ref<BrimbleSocial> self(this);
  for (size_t i = 0; i < leaderboards.size(); ++i) {
    std::string local = leaderboards[i].localIdentifier;
    // The lambda keeps the local id and not a pointer to the board, and finds the record again
    // when the answer comes, as the list may have changed by then.
    GetPlayerHighScore(local, [self, local](int answer) {
      BrimbleSocial* bridge = self.get();
      if (!bridge) return;
      BrimbleLeaderboard* board = bridge->GetLeaderboardWithLocalId(local);
      if (!board) return;
      board->hasLoadedRemoteScore = answer != -1;
      // A failed query keeps the last known remoteScore, so score() does not drop; only
      // hasLoadedRemoteScore goes back to false.
      if (answer == -1) return;
      // Taken before remoteScore changes, so that listeners hear only of a new best. With 500
      // local and 0 remote, an answer of 800 raises the event, while 400 leaves score() at 500 and
      // raises nothing.
      int64_t before = board->score();
      board->remoteScore = answer;
      if (board->score() != before) OnLeaderboardUpdated.Raise(*board);
    });
    // Right away: the better of the local and the last known remote score. Boards never
    // played (score 0) submit nothing.
    int64_t best = leaderboards[i].score();
    // The sign-in check matters because the Google Play ReportScore would otherwise start a
    // sign-in for each board.
    if (IsSignedIn() && best > 0) ReportScore(best, local);
  }
}

// Reads every board from Preferences again, replacing the local scores in memory. The event is
// raised for each board, changed or not, so listeners can use it to fill their first display.
void BrimbleSocial::LoadLocalLeaderboardScores() {
  for (auto& board : leaderboards) {
    board.LoadLocalScoreFromDisk();
    int64_t best = board.score();
    if (IsSignedIn() && best > 0) ReportScore(best, board.localIdentifier);
    OnLeaderboardUpdated.Raise(board);
  }
}

}  // namespace game
