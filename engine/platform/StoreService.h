#pragma once
// The store's game service, kept locally in the data folder: one local player, silent and
// interactive sign-in, leaderboards that keep every submitted best score, achievements, and the
// service's own screens (a leaderboard list, one board, the achievements).
//
// Every answer arrives through its callback on the main thread in a later frame (the service
// is a world system and answers in its BeginFrame), never inside the call that asked. Settings
// make sign-in fail or every answer come late, so the game's failure paths run on a desktop.
//
// Scores (each with the details the game sent with it) and achievements are one JSON file,
// "<data>/store/service.json", rewritten atomically after each change. The file is outside input: anything in it that is not the expected shape
// is skipped with a log line.
//
// The screens are a model (a title and text lines) that tests read and the overlay draws over
// the game (StoreScreenOverlay.h) each frame one is open; a screen stays open until CloseScreen,
// or until the player closes it ("UICancel" or Escape), which for the sign-in screen cancels the
// sign-in.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

enum class SignInStatus { Success, SignInRequired, Canceled, NetworkError };
const char* SignInStatusName(SignInStatus status);

struct StoreScore {
  std::string playerId;
  std::string playerName;
  int64_t score = 0;
  int rank = 0;  // 1 for the best; equal scores share a rank
  std::vector<int> details;  // What the game sent with the best score (e.g. the car driven)
};

// Which entries of a board a page query answers.
enum class StorePage {
  Top,           // The best `count`
  AroundPlayer,  // `count` entries with the player among them (the best `count` when the player has none)
  PlayerOnly,    // The player's own entry, or none
};

// The answer to a board query.
struct StoreBoard {
  bool ok = false;
  int playerRank = -1;                   // -1 when the player has no score on it
  int entryCount = 0;
  std::optional<int64_t> playerScore;
};

struct StoreScreen {
  enum class Kind { SignIn, AllLeaderboards, Leaderboard, Achievements };
  Kind kind = Kind::SignIn;
  std::string board;               // Leaderboard screens of one board
  std::string title;
  std::vector<std::string> lines;
};

class StoreService final : public System {
 public:
  using StatusCallback = std::function<void(SignInStatus)>;
  using BoolCallback = std::function<void(bool)>;
  using BoardCallback = std::function<void(const StoreBoard&)>;
  using ScoresCallback = std::function<void(bool ok, const std::vector<StoreScore>&)>;

  // Settings, for every service made afterwards and the current one.
  static void SetFailSignIn(bool fail);       // Both sign-ins answer with a failure
  static void SetAnswerDelay(double seconds); // Answers come this much later (monotonic clock)
  static void SetFolder(const std::filesystem::path& folder);  // Default: <data folder>/store
  static void ResetSettings();
  static std::filesystem::path Folder();

  StoreService();

  // --- Player ---
  bool IsSignedIn() const { return signedIn_; }
  std::string LocalPlayerId() const;    // Empty when signed out
  std::string LocalPlayerName() const;  // Empty when signed out
  // Succeeds unless sign-in is set to fail or the player signed out on purpose, who must then
  // sign in through the screen again.
  void SilentSignIn(StatusCallback done);
  // Shows the sign-in screen until the answer comes.
  void InteractiveSignIn(StatusCallback done);
  void SignOut();

  // --- Leaderboards (by store id) ---
  // Keeps the player's best, with its details; fails when signed out.
  void SubmitScore(const std::string& board, int64_t score, BoolCallback done);
  void SubmitScore(const std::string& board, int64_t score, std::vector<int> details, BoolCallback done);
  void LoadBoard(const std::string& board, BoardCallback done);
  void LoadTopScores(const std::string& board, int count, ScoresCallback done);
  // A page of a board, ranked; fails when signed out.
  void LoadScorePage(const std::string& board, StorePage page, int count, ScoresCallback done);
  // The page of `ranked` (best first) a query answers, for player `playerId`.
  static std::vector<StoreScore> PageOf(const std::vector<StoreScore>& ranked, StorePage page, int count,
                                        const std::string& playerId);

  // --- Achievements (by store id) ---
  void UnlockAchievement(const std::string& id, BoolCallback done);
  void IncrementAchievement(const std::string& id, int steps, BoolCallback done);
  void ReportProgress(const std::string& id, double percent, BoolCallback done);  // 100 unlocks

  // --- Screens ---
  // The boards and achievements the screens list even before anything is stored.
  void SetCatalogue(std::vector<std::string> boards, std::vector<std::string> achievements);
  void ShowAllLeaderboardsUI();
  void ShowLeaderboardUI(const std::string& board);
  void ShowAchievementsUI();
  const StoreScreen* screen() const { return screen_ ? &*screen_ : nullptr; }
  void CloseScreen();
  // The player closed the screen: a sign-in it shows answers Canceled.
  void CancelScreen();
  // Every screen opened so far, as "signin", "leaderboards", "leaderboard:<id>", "achievements".
  const std::vector<std::string>& screensShown() const { return screensShown_; }

  // --- Stored data, read at once (screens and tests) ---
  std::vector<StoreScore> Scores(const std::string& board);  // Best first, ranked
  bool IsUnlocked(const std::string& id);
  int AchievementSteps(const std::string& id);
  // Puts another player's best on a board (a stand-in for the rest of the world's players).
  void AddOtherPlayerScore(const std::string& board, const std::string& playerId, const std::string& name,
                           int64_t score, std::vector<int> details = {});

  size_t pendingAnswers() const { return answers_.size(); }
  void BeginFrame(World& world) override;
  // Draws the open screen, or closes it when the player asks.
  void Render(World& world) override;

 private:
  struct Answer {
    int64_t frame;   // Frame of the request; answered in a later one
    double due;      // Monotonic time of the answer
    std::function<void()> deliver;
  };
  struct Achievement {
    bool unlocked = false;
    int steps = 0;
    double percent = 0.0;
  };

  void Later(std::function<void()> deliver);
  void EnsureLoaded();
  void Store();
  void KeepBest(const std::string& board, const std::string& playerId, const std::string& name, int64_t score,
                std::vector<int> details);
  void Open(StoreScreen screen, std::string record);
  void RefreshScreen();

  bool signedIn_ = false;
  bool signedOutByPlayer_ = false;
  bool signInCanceled_ = false;   // The player closed the sign-in screen before the answer
  bool loaded_ = false;
  std::map<std::string, std::vector<StoreScore>> boards_;  // Unsorted; one entry per player
  std::map<std::string, Achievement> achievements_;
  std::vector<std::string> catalogueBoards_;
  std::vector<std::string> catalogueAchievements_;
  std::deque<Answer> answers_;
  std::optional<StoreScreen> screen_;
  std::vector<std::string> screensShown_;
};

}  // namespace engine
