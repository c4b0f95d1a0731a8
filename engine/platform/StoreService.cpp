/*
 * Turns each request into a closure that runs in a later frame, against the state of that moment.
 * Sign-ins, score and achievement changes and board queries go through Later into answers_;
 * BeginFrame takes out the due ones and runs them, and the callback is called last. A change loads
 * the file once through EnsureLoaded, edits the maps in memory, rewrites the whole file with Store
 * and rebuilds the open screen's lines. Loading has to come before the first edit, because Store
 * writes just what is in memory. Scores, IsUnlocked, AchievementSteps and AddOtherPlayerScore skip
 * the queue and act at once.
 */
#include "engine/platform/StoreService.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/StoreScreenOverlay.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

struct Settings {
  bool failSignIn = false;
  double delay = 0.0;
  std::filesystem::path folder;
};

// One static instance shared by every service, so settings outlive the service that was current
// when they were made.
Settings& settings() {
  static Settings s;
  return s;
}

constexpr const char* kFileName = "service.json";
constexpr size_t kMaxDetails = 16;  // Ints kept with one score

// The unsigned test comes first because is_number_integer is true for unsigned values too:
// 9223372036854775808 would otherwise turn negative in the conversion. Floats such as 12.0 and
// strings give nullopt.
std::optional<int64_t> ReadScore(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  return std::nullopt;
}

}  // namespace

const char* SignInStatusName(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::SignInRequired: return "SignInRequired";
    case SignInStatus::Canceled: return "Canceled";
    case SignInStatus::NetworkError: return "NetworkError";
  }
  return "Unknown";
}

void StoreService::SetFailSignIn(bool fail) { settings().failSignIn = fail; }
// A negative or NaN delay fails the comparison and becomes 0.
void StoreService::SetAnswerDelay(double seconds) { settings().delay = seconds > 0.0 ? seconds : 0.0; }
void StoreService::SetFolder(const std::filesystem::path& folder) { settings().folder = folder; }
void StoreService::ResetSettings() { settings() = Settings{}; }

// Looked up again at each load and write, while a service loads once. A folder set after that load
// changes where the next write goes, not the data already in memory.
std::filesystem::path StoreService::Folder() {
  if (!settings().folder.empty()) return settings().folder;
  return Application::persistentDataPath() / "store";
}

StoreService::StoreService() = default;

// --- Answers ---

void StoreService::Later(std::function<void()> deliver) {
  World* world = World::CurrentOrNull();
  int64_t frame = world ? world->time().frameCount : 0;
  // The due time is fixed here, so a later SetAnswerDelay does not move answers already queued.
  answers_.push_back(Answer{frame, Clock::Now() + settings().delay, std::move(deliver)});
}

void StoreService::BeginFrame(World& world) {
  // Answers may ask for more; those wait for a later frame.
  std::deque<Answer> due;
  double now = Clock::Now();
  int64_t frame = world.time().frameCount;
  for (auto it = answers_.begin(); it != answers_.end();) {
    // Both conditions must hold. A request made in frame 10 at 3.0 s with a delay of 0.5 is
    // delivered in the first frame after 10 whose clock reads at least 3.5. One that is not due
    // yet stays in the queue and does not hold up those behind it.
    if (it->frame < frame && it->due <= now) {
      due.push_back(std::move(*it));
      it = answers_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs only after the walk over answers_ is finished: a callback that calls Later pushes to that
  // deque, which would invalidate the iterators above.
  for (Answer& a : due) {
    if (a.deliver) a.deliver();
  }
}

// --- Player ---

std::string StoreService::LocalPlayerId() const {
  // KeepBest finds a player's entry by this id, so a different USER value gets an entry of its
  // own. An empty USER counts as unset.
  if (!signedIn_) return std::string();
  const char* user = std::getenv("USER");
  return user && *user ? std::string("local:") + user : std::string("local:player");
}

std::string StoreService::LocalPlayerName() const {
  if (!signedIn_) return std::string();
  const char* user = std::getenv("USER");
  return user && *user ? std::string(user) : std::string("Player");
}

void StoreService::SilentSignIn(StatusCallback done) {
  Later([this, done = std::move(done)] {
    // Read when the answer is delivered, not when it was asked for. A failure leaves signedIn_ as
    // it was.
    bool fail = settings().failSignIn || signedOutByPlayer_;
    SignInStatus status = fail ? SignInStatus::SignInRequired : SignInStatus::Success;
    if (status == SignInStatus::Success) signedIn_ = true;
    if (done) done(status);
  });
}

void StoreService::InteractiveSignIn(StatusCallback done) {
  Open(StoreScreen{StoreScreen::Kind::SignIn, {}, "Sign in", {"Signing in as the local player..."}}, "signin");
  // Drops a cancel left from an earlier sign-in screen, so only a close from here on counts
  // against this request.
  signInCanceled_ = false;
  Later([this, done = std::move(done)] {
    bool canceled = settings().failSignIn || signInCanceled_;
    signInCanceled_ = false;
    // The fail setting answers Canceled here, where SilentSignIn answers SignInRequired.
    SignInStatus status = canceled ? SignInStatus::Canceled : SignInStatus::Success;
    if (status == SignInStatus::Success) {
      signedIn_ = true;
      // A successful interactive sign-in is the one thing that lifts this block on silent sign-in.
      // The flag is not written to the file.
      signedOutByPlayer_ = false;
    }
    // Another screen may have replaced the sign-in one while the answer was pending, and that one
    // stays open. Closing comes before the callback, so a screen the callback opens is not
    // removed.
    if (screen_ && screen_->kind == StoreScreen::Kind::SignIn) screen_.reset();
    if (done) done(status);
  });
}

// Takes effect at once. Queued requests test signedIn_ on delivery, so a score submitted just
// before signing out is answered with false.
void StoreService::SignOut() {
  signedIn_ = false;
  signedOutByPlayer_ = true;
}

// --- Leaderboards ---

void StoreService::KeepBest(const std::string& board, const std::string& playerId, const std::string& name,
                            int64_t score, std::vector<int> details) {
  // Keeps one entry per player and creates the board on first use. With 500 stored, a submitted
  // 400 or another 500 updates only the name; 600 replaces score and details together. It neither
  // loads nor saves: callers do that around it, and EnsureLoaded itself fills the boards through
  // it.
  std::vector<StoreScore>& entries = boards_[board];
  auto it = std::find_if(entries.begin(), entries.end(), [&](const StoreScore& s) { return s.playerId == playerId; });
  if (it == entries.end()) {
    entries.push_back(StoreScore{playerId, name, score, 0, std::move(details)});
  } else {
    it->playerName = name;
    // The details belong to the score they came with: a lower score keeps the best's.
    if (score > it->score) {
      it->score = score;
      it->details = std::move(details);
    }
  }
}

void StoreService::SubmitScore(const std::string& board, int64_t score, BoolCallback done) {
  SubmitScore(board, score, {}, std::move(done));
}

void StoreService::SubmitScore(const std::string& board, int64_t score, std::vector<int> details, BoolCallback done) {
  // The lambda is mutable so that the captured details can be moved into KeepBest instead of
  // copied.
  Later([this, board, score, details = std::move(details), done = std::move(done)]() mutable {
    bool ok = signedIn_ && !board.empty();
    if (ok) {
      // Must precede KeepBest and Store, or the rewrite would replace the stored scores with this
      // one alone.
      EnsureLoaded();
      KeepBest(board, LocalPlayerId(), LocalPlayerName(), score, std::move(details));
      Store();
      RefreshScreen();
    }
    if (done) done(ok);
  });
}

std::vector<StoreScore> StoreService::Scores(const std::string& board) {
  EnsureLoaded();
  std::vector<StoreScore> out;
  // Uses find, not operator[], so asking about an unknown board does not create an empty one that
  // would then be listed and saved. The work is done on a copy: boards_ keeps its order and its
  // ranks stay unset.
  if (auto it = boards_.find(board); it != boards_.end()) out = it->second;
  // Stable, so players with equal scores stay in the order they were added.
  std::stable_sort(out.begin(), out.end(), [](const StoreScore& a, const StoreScore& b) { return a.score > b.score; });
  for (size_t i = 0; i < out.size(); ++i) {
    // A tie takes the rank above it, and the next lower score counts everyone before it: 900, 700,
    // 700, 500 rank 1, 2, 2, 4.
    out[i].rank = (i > 0 && out[i].score == out[i - 1].score) ? out[i - 1].rank : static_cast<int>(i) + 1;
  }
  return out;
}

void StoreService::LoadBoard(const std::string& board, BoardCallback done) {
  Later([this, board, done = std::move(done)] {
    StoreBoard answer;
    // When this is false the answer keeps its defaults: rank -1, no entries, no score.
    answer.ok = signedIn_ && !board.empty();
    if (answer.ok) {
      std::vector<StoreScore> scores = Scores(board);
      answer.entryCount = static_cast<int>(scores.size());
      std::string me = LocalPlayerId();
      for (const StoreScore& s : scores) {
        if (s.playerId != me) continue;
        answer.playerRank = s.rank;
        answer.playerScore = s.score;
      }
    }
    if (done) done(answer);
  });
}

void StoreService::LoadTopScores(const std::string& board, int count, ScoresCallback done) {
  Later([this, board, count, done = std::move(done)] {
    bool ok = signedIn_ && !board.empty();
    std::vector<StoreScore> scores;
    if (ok) {
      scores = Scores(board);
      // A negative count returns the whole board, unlike PageOf, where it gives an empty Top page.
      if (count >= 0 && scores.size() > static_cast<size_t>(count)) scores.resize(static_cast<size_t>(count));
    }
    if (done) done(ok, scores);
  });
}

std::vector<StoreScore> StoreService::PageOf(const std::vector<StoreScore>& ranked, StorePage page, int count,
                                            const std::string& playerId) {
  const size_t n = ranked.size();
  const size_t want = count > 0 ? static_cast<size_t>(count) : 0;
  // An empty id matches nobody, even an entry whose own id is empty.
  auto mine = std::find_if(ranked.begin(), ranked.end(),
                           [&](const StoreScore& s) { return !playerId.empty() && s.playerId == playerId; });
  size_t first = 0;
  size_t last = std::min(n, want);
  switch (page) {
    case StorePage::Top: break;
    case StorePage::PlayerOnly:
      // A missing player gives an empty page, and LoadScorePage still answers ok. The count plays
      // no part for this page.
      if (mine == ranked.end()) return {};
      return {*mine};
    case StorePage::AroundPlayer:
      if (mine != ranked.end() && want > 0) {
        // The player in the middle of the page, the page kept inside the board.
        size_t at = static_cast<size_t>(mine - ranked.begin());
        // Compared before subtracting because size_t would wrap below zero. With 10 entries and a
        // page of 5, index 4 gives entries 2 to 6. Index 9 first gives 7, which the next line
        // pulls back to 5 so the page stays full. A board shorter than the page starts at 0 and is
        // returned whole.
        first = at > want / 2 ? at - want / 2 : 0;
        if (first + want > n) first = n > want ? n - want : 0;
        last = std::min(n, first + want);
      }
      break;
  }
  return std::vector<StoreScore>(ranked.begin() + static_cast<std::ptrdiff_t>(first),
                                 ranked.begin() + static_cast<std::ptrdiff_t>(last));
}

void StoreService::LoadScorePage(const std::string& board, StorePage page, int count, ScoresCallback done) {
  Later([this, board, page, count, done = std::move(done)] {
    bool ok = signedIn_ && !board.empty();
    std::vector<StoreScore> scores;
    if (ok) scores = PageOf(Scores(board), page, count, LocalPlayerId());
    if (done) done(ok, scores);
  });
}

void StoreService::AddOtherPlayerScore(const std::string& board, const std::string& playerId, const std::string& name,
                                       int64_t score, std::vector<int> details) {
  // Loads first for the same reason as SubmitScore, but needs no signed-in player.
  EnsureLoaded();
  KeepBest(board, playerId, name, score, std::move(details));
  Store();
}

// --- Achievements ---

void StoreService::UnlockAchievement(const std::string& id, BoolCallback done) { ReportProgress(id, 100.0, std::move(done)); }

void StoreService::IncrementAchievement(const std::string& id, int steps, BoolCallback done) {
  Later([this, id, steps, done = std::move(done)] {
    // Negative steps are refused, so the total never goes down. Steps are only counted: reaching a
    // number does not unlock anything here.
    bool ok = signedIn_ && !id.empty() && steps >= 0;
    if (ok) {
      EnsureLoaded();
      Achievement& a = achievements_[id];
      // Added in 64 bits and capped, so 2147483640 plus 100 stops at 2147483647 instead of
      // overflowing.
      a.steps = static_cast<int>(std::min<int64_t>(int64_t(a.steps) + steps, std::numeric_limits<int>::max()));
      Store();
      RefreshScreen();
    }
    if (done) done(ok);
  });
}

void StoreService::ReportProgress(const std::string& id, double percent, BoolCallback done) {
  Later([this, id, percent, done = std::move(done)] {
    // NaN fails this comparison too, which keeps it out of the stored percentage.
    bool ok = signedIn_ && !id.empty() && percent >= 0.0;
    if (ok) {
      EnsureLoaded();
      Achievement& a = achievements_[id];
      // Progress only rises: a report of 25 after 40 leaves 40, and 150 is stored as 100 and
      // unlocks.
      a.percent = std::max(a.percent, std::min(percent, 100.0));
      if (a.percent >= 100.0) a.unlocked = true;
      Store();
      RefreshScreen();
    }
    if (done) done(ok);
  });
}

bool StoreService::IsUnlocked(const std::string& id) {
  EnsureLoaded();
  auto it = achievements_.find(id);
  return it != achievements_.end() && it->second.unlocked;
}

int StoreService::AchievementSteps(const std::string& id) {
  EnsureLoaded();
  auto it = achievements_.find(id);
  return it == achievements_.end() ? 0 : it->second.steps;
}

// --- Screens ---

void StoreService::SetCatalogue(std::vector<std::string> boards, std::vector<std::string> achievements) {
  catalogueBoards_ = std::move(boards);
  catalogueAchievements_ = std::move(achievements);
}

// Replaces whatever screen is open without marking a sign-in as canceled. RefreshScreen needs
// screen_ set first and then fills in the lines, so callers pass them empty, except for the
// sign-in text, which it leaves alone.
void StoreService::Open(StoreScreen screen, std::string record) {
  screen_ = std::move(screen);
  screensShown_.push_back(std::move(record));
  RefreshScreen();
}

void StoreService::ShowAllLeaderboardsUI() { Open(StoreScreen{StoreScreen::Kind::AllLeaderboards, {}, "Leaderboards", {}}, "leaderboards"); }

void StoreService::ShowLeaderboardUI(const std::string& board) {
  Open(StoreScreen{StoreScreen::Kind::Leaderboard, board, board, {}}, "leaderboard:" + board);
}

void StoreService::ShowAchievementsUI() { Open(StoreScreen{StoreScreen::Kind::Achievements, {}, "Achievements", {}}, "achievements"); }

// Leaves signInCanceled_ alone, so a sign-in whose screen is closed this way can still succeed.
void StoreService::CloseScreen() { screen_.reset(); }

void StoreService::CancelScreen() {
  if (screen_ && screen_->kind == StoreScreen::Kind::SignIn) signInCanceled_ = true;
  screen_.reset();
}

void StoreService::Render(World& world) {
  if (!screen_) return;
  // Checked before drawing, so the screen is already gone in the frame the player closes it.
  if (StoreScreenCloseRequested(world)) {
    CancelScreen();
    return;
  }
  const RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  Vec2 size(static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight()));
  DrawStoreScreen(world, LayoutStoreScreen(*screen_, size));
}

void StoreService::RefreshScreen() {
  if (!screen_) return;
  // The loops below walk boards_ and achievements_ directly, so the file must have been read by
  // now.
  EnsureLoaded();
  StoreScreen& s = *screen_;
  switch (s.kind) {
    case StoreScreen::Kind::SignIn:
      return;
    case StoreScreen::Kind::AllLeaderboards: {
      s.lines.clear();
      // Catalogue boards come first in their given order, then stored boards it does not name, in
      // the map's sorted order.
      std::vector<std::string> names = catalogueBoards_;
      for (const auto& [board, entries] : boards_) {
        if (std::find(names.begin(), names.end(), board) == names.end()) names.push_back(board);
      }
      std::string me = LocalPlayerId();
      for (const std::string& board : names) {
        std::string best = "no score";
        for (const StoreScore& e : Scores(board)) {
          if (e.playerId == me) best = fmt::format("#{} {}", e.rank, e.score);
        }
        s.lines.push_back(board + "  " + best);
      }
      return;
    }
    case StoreScreen::Kind::Leaderboard:
      s.lines.clear();
      for (const StoreScore& e : Scores(s.board)) s.lines.push_back(fmt::format("{}. {}  {}", e.rank, e.playerName, e.score));
      if (s.lines.empty()) s.lines.push_back("No scores yet");
      return;
    case StoreScreen::Kind::Achievements: {
      s.lines.clear();
      std::vector<std::string> names = catalogueAchievements_;
      for (const auto& [id, a] : achievements_) {
        if (std::find(names.begin(), names.end(), id) == names.end()) names.push_back(id);
      }
      for (const std::string& id : names) {
        auto it = achievements_.find(id);
        bool unlocked = it != achievements_.end() && it->second.unlocked;
        std::string line = id + (unlocked ? "  unlocked" : "  locked");
        if (it != achievements_.end() && it->second.steps > 0) line += fmt::format(" ({} steps)", it->second.steps);
        s.lines.push_back(line);
      }
      return;
    }
  }
}

// --- Storage ---

void StoreService::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so there is one attempt per service: after a missing or unreadable file it
  // carries on with what is in memory.
  loaded_ = true;
  std::filesystem::path folder = Folder();
  std::filesystem::path file = folder / kFileName;
  std::error_code ec;
  if (std::filesystem::is_symlink(folder, ec)) {
    Log::EngineWarning("Store service: " + folder.string() + " is a link, not a folder of ours; starting with no scores");
    return;
  }
  std::optional<std::string> text = Files::ReadAll(file);
  if (!text) return;  // Nothing stored yet
  // With exceptions turned off, malformed text gives a discarded value, which the next line tests.
  nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::EngineWarning("Store service: " + file.string() + " is not readable; starting with no scores");
    return;
  }
  // Counts whole records or boards left out. A dropped detail or a field left at its default is
  // not counted.
  int skipped = 0;
  if (auto lb = root.find("leaderboards"); lb != root.end() && lb->is_object()) {
    for (const auto& [board, entries] : lb->items()) {
      if (!entries.is_array()) {
        ++skipped;
        continue;
      }
      for (const auto& e : entries) {
        // Each test guards the next: only an object is asked for a key, and only a present key is
        // read. A missing score also stops the line below before it looks into something that is
        // not an object.
        std::optional<int64_t> score = e.is_object() && e.contains("score") ? ReadScore(e["score"]) : std::nullopt;
        if (!score || !e.contains("player") || !e["player"].is_string()) {
          ++skipped;
          continue;
        }
        std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : std::string();
        // Details are small ints the game sent; anything else in the list is dropped.
        std::vector<int> details;
        if (auto d = e.find("details"); d != e.end() && d->is_array()) {
          for (const auto& v : *d) {
            if (details.size() >= kMaxDetails) break;
            std::optional<int64_t> x = ReadScore(v);
            // The range is checked before narrowing to int. Dropped values leave no gap: [3, "x",
            // 5] loads as [3, 5].
            if (x && *x >= std::numeric_limits<int>::min() && *x <= std::numeric_limits<int>::max()) {
              details.push_back(static_cast<int>(*x));
            }
          }
        }
        // Going through KeepBest merges repeated records of one player into the best of them.
        KeepBest(board, e["player"].get<std::string>(), name, *score, std::move(details));
      }
    }
  }
  if (auto ach = root.find("achievements"); ach != root.end() && ach->is_object()) {
    for (const auto& [id, v] : ach->items()) {
      if (!v.is_object()) {
        ++skipped;
        continue;
      }
      Achievement a;
      if (v.contains("unlocked") && v["unlocked"].is_boolean()) a.unlocked = v["unlocked"].get<bool>();
      if (v.contains("steps") && v["steps"].is_number_integer()) {
        // Clamped in 64 bits before narrowing: -5 loads as 0 and 3000000000 as 2147483647.
        a.steps = static_cast<int>(std::clamp<int64_t>(v["steps"].get<int64_t>(), 0, std::numeric_limits<int>::max()));
      }
      if (v.contains("percent") && v["percent"].is_number()) a.percent = std::clamp(v["percent"].get<double>(), 0.0, 100.0);
      achievements_[id] = a;
    }
  }
  if (skipped > 0) Log::EngineWarning(fmt::format("Store service: skipped {} unreadable records in {}", skipped, file.string()));
}

void StoreService::Store() {
  nlohmann::json root = nlohmann::json::object();
  nlohmann::json& lb = root["leaderboards"] = nlohmann::json::object();
  for (const auto& [board, entries] : boards_) {
    nlohmann::json list = nlohmann::json::array();
    for (const StoreScore& e : entries) {
      // Rank is not written, since Scores works it out on every read.
      nlohmann::json entry = {{"player", e.playerId}, {"name", e.playerName}, {"score", e.score}};
      if (!e.details.empty()) entry["details"] = e.details;
      list.push_back(std::move(entry));
    }
    lb[board] = std::move(list);
  }
  nlohmann::json& ach = root["achievements"] = nlohmann::json::object();
  for (const auto& [id, a] : achievements_) ach[id] = {{"unlocked", a.unlocked}, {"steps", a.steps}, {"percent", a.percent}};

  std::filesystem::path folder = Folder();
  std::error_code ec;
  // The error is ignored here; the two calls below decide whether a warning is logged.
  std::filesystem::create_directories(folder.parent_path(), ec);
  // The replace handler swaps invalid UTF-8, which a player name may contain, for a replacement
  // character; the default handler would throw.
  std::string text = root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!Files::EnsureFolder(folder) || !Files::WriteAtomically(folder / kFileName, text)) {
    // A failed write is only logged. The data stays in memory, and the next Store writes all of it
    // again.
    Log::EngineWarning("Store service: cannot write " + (folder / kFileName).string());
  }
}

}  // namespace engine
