#pragma once
// The bridge to the store's game service: sign-in (silent first, then the service's own
// screen), sign-in announcements, scores, the player's best score, rank and a board's entry
// count, achievements and the service's own screens. Callers name boards and achievements by
// the game's local ids; the tables here map them to the store's ids (read from the store-id
// table, see StoreIdentifiers).
//
// Listeners of OnAuthenticationChanged hear each sign-in answer once: a success once, and a
// failure of the start-up sign-in or of an explicit Authenticate once, as false, so the save
// store can load its local copy. An id with no store id is refused with a warning and answers
// false or -1 without reaching the service.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/helpers/BrimbleEvent.h"
#include "game/frame/helpers/BrimbleSingleton.h"

namespace engine {
class StoreService;
struct StoreBoard;
struct StoreScore;
enum class StorePage;
}  // namespace engine

namespace game {

class BrimbleSocial : public BrimbleSingleton<BrimbleSocial> {
 public:
  using BoolCallback = std::function<void(bool)>;
  using IntCallback = std::function<void(int)>;  // A value, or -1 when there is none
  using ScorePageCallback = std::function<void(bool ok, const std::vector<engine::StoreScore>& entries)>;

  struct BrimbleLeaderboard {
    std::string localIdentifier;   // The game's name of the board (LeaderboardTypes::k_LeaderboardNames)
    std::string appleIdentifier;
    std::string googleIdentifier;  // The store id used here
    std::string steamIdentifier;
    bool hasLoadedLocalScore = false;
    int64_t _localScore = 0;
    int64_t remoteScore = 0;
    bool hasLoadedRemoteScore = false;

    // The best kept on this device, under GetLocalLeaderboardId() in the per-key store.
    int64_t localScore();
    // Stores the value as a 32-bit int (clamped, never wrapped) and flushes the store.
    void SetLocalScore(int64_t value);
    // The larger of the local and the remote score, compared as 64-bit integers.
    int64_t score();
    std::string GetLocalLeaderboardId() const;
    void LoadLocalScoreFromDisk();
  };

  struct BrimbleAchievement {
    std::string localIdentifier;
    std::string appleIdentifier;
    std::string googleIdentifier;
    std::string steamIdentifier;
  };

  // The store implementation. The operations take store ids.
  class BrimbleSocialBaseImplementation {
   public:
    explicit BrimbleSocialBaseImplementation(engine::StoreService& service);
    virtual ~BrimbleSocialBaseImplementation() = default;

    virtual void Initialize();
    virtual bool SignOut();
    virtual void Authenticate(BoolCallback callback);
    virtual bool IsSignedIn();
    // `details` go with the score to the board (the car the run was driven in).
    virtual void ReportScore(int64_t score, const std::string& leaderboardIdentifier, BoolCallback callback,
                             std::vector<int> details = {});
    // A page of the board's entries: ok and the entries, ranked; signed out: not ok at once.
    virtual void LoadScorePage(const std::string& leaderboardIdentifier, engine::StorePage page, int count,
                               ScorePageCallback callback);
    virtual void GetGlobalLeaderboardRank(const std::string& leaderboardIdentifier, IntCallback callback);
    virtual void GetNumEntriesInLeaderboard(const std::string& leaderboardIdentifier, IntCallback callback);
    virtual void UnlockAchievement(const std::string& achievementIdentifier, BoolCallback callback);
    virtual void UnlockAchievementIncrement(const std::string& achievementIdentifier, double increment,
                                            BoolCallback callback);
    virtual void ShowLeaderboards();
    virtual void ShowLeaderboards(const std::string& id);
    virtual void ShowAchievements();
    virtual void LoadLeaderboardScore(const std::string& leaderboardIdentifier, IntCallback callback);

    engine::StoreService& service() const { return service_; }

   protected:
    // Wraps an answer so that it does nothing once this implementation is gone.
    template <class F>
    auto Guard(F f) const {
      return [alive = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) {
        if (alive.lock()) f(std::forward<decltype(args)>(args)...);
      };
    }
    // Runs `then` once signed in, signing in first when needed; `failed` (if any) when that
    // sign-in fails. Nothing runs once this implementation is gone.
    void WhenSignedIn(std::function<void()> then, std::function<void()> failed = nullptr);
    // The failure answer of an operation with a yes/no callback: false.
    static std::function<void()> AnswerFalse(BoolCallback callback);

   private:
    // Signed in: one value of the board's answer (-1 when the query fails); signed out: -1 at once.
    void AnswerFromBoard(const std::string& leaderboardIdentifier, IntCallback callback, int engine::StoreBoard::*field);

    engine::StoreService& service_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  };

  static constexpr const char* kLocalScoreKeyFormat = "Brimble.BrimbleSocial.LocalLeaderboards.{0}";

  static inline const BrimbleEvent<bool> OnAuthenticationChanged;                     // signed in
  static inline const BrimbleEvent<const BrimbleLeaderboard&> OnLeaderboardUpdated;  // its best score changed
  static void NotifyAuthenticationChanged(bool signedIn);

  // Settings of the local store service: forwarded to it at once, and again by each world's bridge
  // when it starts (off in a new world).
  static void SetFailSignIn(bool fail);
  static void SetAnswerDelay(double seconds);

  ~BrimbleSocial() override;
  void Awake() override;

  bool IsSignedIn() const;
  std::string LocalPlayerId() const;  // The signed-in player's store id; empty when signed out
  void Authenticate(BoolCallback callback = nullptr);
  void SignOut();
  void ReportScore(int64_t score, const std::string& leaderboardIdentifier, BoolCallback callback = nullptr,
                   std::vector<int> details = {});
  // A page of the board with the game's name `leaderboardIdentifier`; a board without a store id
  // answers not ok at once.
  void LoadScorePage(const std::string& leaderboardIdentifier, engine::StorePage page, int count,
                     ScorePageCallback callback);
  void GetPlayerHighScore(const std::string& leaderboardIdentifier, IntCallback callback);
  void GetGlobalLeaderboardRank(const std::string& leaderboardIdentifier, IntCallback callback);
  void GetNumEntriesInLeaderboard(const std::string& leaderboardIdentifier, IntCallback callback);
  void UnlockAchievement(const std::string& achievementIdentifier, BoolCallback callback = nullptr);
  void ShowAchievements();
  void ShowLeaderboards();
  void ShowLeaderboards(const std::string& storeId);  // Takes a STORE id

  std::string GetStoreSpecificLeaderboardID(std::string_view localId) const;
  std::string GetStoreSpecificAchievementID(std::string_view localId) const;
  BrimbleLeaderboard* GetLeaderboardWithLocalId(std::string_view localId);
  // Nothing in the game calls this yet; kept as the bridge's contract.
  BrimbleAchievement* GetAchievementWithLocalId(std::string_view localId);

  // Refresh every board: the service's best for each, and the better score submitted again.
  void LoadRemoteLeaderboardScores();
  // Nothing in the game calls this; kept as the bridge's contract.
  void LoadLocalLeaderboardScores();

  std::unique_ptr<BrimbleSocialBaseImplementation> m_impl;
  bool authenticationChange = false;
  std::vector<BrimbleLeaderboard> leaderboards;  // From the store-id table when left empty
  std::vector<BrimbleAchievement> achievements;

 private:
  // The store id for a request, or empty with a warning (the request then answers at once).
  std::string StoreLeaderboardIdFor(const std::string& localId, const char* what) const;
  // Asks the implementation with the board's store id; with none (or no implementation) the
  // callback answers `none` at once.
  template <class Callback, class Value, class Ask>
  void AskWithStoreId(const std::string& localId, const char* what, const Callback& callback, Value none, Ask ask);
};

}  // namespace game
