#pragma once
// The phone implementation of the platform services. Stats and achievements go to its stats
// component (kept in the save store); leaderboard work goes to the store-service bridge, which
// answers rank, entry count and best score (a negative answer becomes the failure "Error");
// the score is reported with its details (the car index); leaderboard pages come from the
// store service; the ghost of an event is the local personal-best replay file, whatever the
// ghost filter.
//
// A Leaderboard value is range-checked at every operation: out of range answers the failure
// "Error" (empty bytes for a ghost). File names and save keys come only from the fixed name
// table.
//
// The save half (the save store's backend): each value is written to the per-key store at once and into the save dictionary,
// which is stored as the blob "GameSave" and as the cloud copy "CloudSave" by a write-behind.
//
// The dictionary is loaded when the store service answers the sign-in (see SaveGame.h for the
// rule that keeps every copy whole): after a successful sign-in from the cloud copy and the
// local blob together, else from the local blob. Until then the save is not loaded: reads and
// writes go ahead (with a warning each), but no blob or cloud copy is written. Keys set in this
// run are laid over whatever a load gives, and a write is scheduled when a copy falls short.
//
// Write-behind: every request flushes the per-key store and notes the time on a monotonic clock;
// 1.1 s of game time later (the wait never ends while the time scale is 0) the routine of the
// latest request writes the blob and the cloud copy, once at least 1 s has passed on the monotonic
// clock since that request. Older routines find a newer request and write nothing, so a burst of
// requests costs one write. A write still pending when the program quits is made at once.
//
// The blob and the cloud copy are written by the save's writer thread (SaveWriter), in the order
// asked for; the main thread only hands over the records. What a write did is taken back at the
// start of the next frame and reported here as before ("Save blob written", or the failure once,
// the write kept pending). A load, a reset and the quit first wait for the writes handed over.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/GameServices.h"
#include "game/frame/platform/IPlatform.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/save/SaveWriter.h"
#include "game/frame/platform/StatsAndAchievements.h"

namespace game {

class PlatformMobile : public engine::Behaviour, public IPlatform {
 public:
  static constexpr const char* kGameSaveKey = "GameSave";    // Per-key store
  static constexpr const char* kCloudVariable = "CloudSave";  // Cloud key-value save
  static constexpr float kWriteDelay = 1.1f;                  // s of game time after a request
  static constexpr double kQuietTime = 1.0;                   // s (monotonic) since the latest request

  ~PlatformMobile() override;

  void Initialize(SystemMessage errorCallback) override;
  void Shutdown() override { SaveLocal(); }
  void SignIn() override;
  void IncrementStat(std::string_view statID, int valueAdd) override;
  void IncrementStat(std::string_view statID, float valueAdd) override;
  std::string GetUserPlatformID() override;
  void UnlockAchievement(std::string_view achievementID) override;
  void SetPresence(std::string_view) override {}
  // A page of the board from the store service: Global its best 8, AroundUser 8 with the player
  // among them, Friends and OnlyMe the player alone (the service keeps no friends). Each entry's
  // scoreDetails is the car the score was driven in; no entry has a replay. A failed query (or
  // one while signed out) answers "Error".
  void GetLeaderboardEntries(Leaderboard board, LeaderboardTypes::LeaderboardFilter filter,
                             LeaderboardEntriesFetched onDownloaded, PlatformAPIFailed onFailed) override;
  static constexpr int kPageEntries = 8;
  void GetNumberOfEntriesInLeaderboard(Leaderboard boardID, PlatformAPISuccessWithResult<int> numEntries,
                                       PlatformAPIFailed onFail) override;
  void GetPlayerRank(Leaderboard boardID, PlatformAPISuccessWithResult<int> numEntries, PlatformAPIFailed onFail) override;
  void GetBestReplayForLeaderboard(Leaderboard boardID, LeaderboardTypes::GhostCarFilterType type,
                                   LeaderboardReplayDownloadedForFilter onFetch, PlatformAPIFailed onFail) override;
  void DownloadReplayForLeaderboardEntry(Leaderboard boardID, const LeaderboardTypes::LeaderboardEntry& entry,
                                         LeaderboardReplayDownloaded onFetch, PlatformAPIFailed onFail) override;
  void UploadScore(Leaderboard leaderboard, int score, const std::vector<int>& details, const Bytes& replayData,
                   PlatformAPISuccessWithResult<bool> onSucccess, PlatformAPIFailed onFail,
                   PlatformAPISuccess onGhostUploaded, PlatformAPIFailed onGhostUploadFailed) override;
  // Outside the interface: the player's best score on the board, through the bridge.
  void GetPlayerHighScore(Leaderboard boardID, PlatformAPISuccessWithResult<int> onSuccess, PlatformAPIFailed onFail);

  // The personal-best replay file of an event: <data folder>/<value name>_PBReplay.txt; empty
  // for a value out of range.
  static std::filesystem::path PersonalBestReplayPath(Leaderboard board);

  void SaveLocal() override;
  bool IsSaveGameLoaded() const override { return m_SaveLoaded; }
  void LoadLocal() override {}
  float GetFloat(std::string_view key, float defaultValue) override;
  int32_t GetInt(std::string_view key, int32_t defaultValue) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  void SetFloat(std::string_view key, float value) override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteSave() override;
  StatsAndAchievements* statsAndAchievements() const { return m_StatsAndAchievements.get(); }

  // Handlers of the sign-in answer and of the cloud load.
  void ProcessAuthentication(bool success);
  void ProcessCloudSave(bool success);

  void OnApplicationQuit() override;
  // Takes back what the writes handed over in earlier frames did.
  void Update() override;

  bool isLoading() const { return isLoading_; }
  bool writePending() const { return writePending_; }
  // The current world's save dictionary (kept for the whole run, like the save itself).
  static SaveDictionary& saveKeys() { return saved_->m_SaveKeys; }
  static int blobWrites() { return saved_->blobWrites; }  // Blob writes in this world's run

 private:
  engine::Routine WriteBehind(uint64_t request);
  void WriteBlob();
  // Waits for every write handed over and reports what each did.
  void CollectWrites();
  void ApplyWrite(const SaveWriter::Result& result);
  // What a load read from the copies: the cloud copy (none when it was not loaded) and the blob.
  struct ReadCopy;
  static ReadCopy ReadStoredCopy(std::string_view text);
  void FinishLoad(const ReadCopy* cloud, const ReadCopy& local);
  void NoteSet(std::string_view key);
  bool FlushPerKeyStore(const char* when);
  void Unsubscribe();

  // What is known of a stored copy (the local blob, the cloud copy).
  enum class CopyState {
    NotLoaded,   // Not read in this run: never written
    Absent,      // No text at all
    Unreadable,  // Not a blob (bad XML, a foreign root, a document type declaration)
    Hollow,      // The right root with no records
    Records,     // At least one record
  };
  struct CopyInfo {
    CopyState state = CopyState::NotLoaded;
    size_t keys = 0;        // Records it holds (as read or last written)
    bool reported = false;  // Its trouble was reported in this run
  };

  // The save dictionary and the write-behind's counters, kept by the world for the whole run.
  struct SaveState {
    CopyInfo local;
    CopyInfo cloud;
    bool perKeyStoreReported = false;       // A failed flush was reported; cleared by a good one
    bool cloudWriteReported = false;        // A failed cloud write was reported; likewise
    std::vector<std::string> keysSetThisRun;  // In the order first set
    SaveDictionary m_SaveKeys;
    double m_RequestedSaveTime = 0.0;  // Monotonic clock, s
    uint64_t latestRequest = 0;        // Number of the latest save request
    std::optional<std::string> m_PendingGameSave;
    int blobWrites = 0;
    std::unique_ptr<SaveWriter> writer;  // Made at the first write; ends with the world
    size_t writesOut = 0;                // Handed over, outcome not yet taken back
    int64_t handedOverFrame = -1;        // Frame of the latest write handed over
  };
  static inline const WorldLocal<SaveState> saved_;
  SaveState& Saved() const { return saved_.in(world()); }

  bool m_SaveLoaded = false;
  bool isLoading_ = false;
  bool writePending_ = false;                  // A request whose blob is not written yet
  uint64_t loadGeneration_ = 0;                // A reset makes an outstanding load stale
  uint64_t cloudLoadGeneration_ = 0;
  engine::Ref<StatsAndAchievements> m_StatsAndAchievements;
  uint64_t authenticationListener_ = 0;
  uint64_t cloudListener_ = 0;
};

}  // namespace game
