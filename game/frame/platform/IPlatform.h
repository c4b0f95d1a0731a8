#pragma once
// The one door from game code to the device's store and services: the save backend, sign-in,
// play statistics and achievements, leaderboard queries, score upload and ghost replays.
// Reached through Platform::Get. The operations are declared in their slot order.
//
// Failed queries answer only through their failure callback, with the text "Error"; no
// exception crosses the interface except the save reads' type failure, which SaveGame turns
// into the default. Operations a platform does not support do nothing and call nothing.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/platform/Leaderboard.h"
#include "game/frame/platform/LeaderboardTypes.h"

namespace game {

using Bytes = std::vector<uint8_t>;

// Callback types; each carries no state of the platform.
using SystemMessage = std::function<void(const std::string& msg)>;  // A message for the player
using PlatformAPISuccess = std::function<void()>;
template <class T>
using PlatformAPISuccessWithResult = std::function<void(T returnVal)>;
using PlatformAPIFailed = std::function<void(const std::string& errorMsg)>;
using LeaderboardEntriesFetched =
    std::function<void(const std::vector<LeaderboardTypes::LeaderboardEntry>& entries, Leaderboard forLeaderboard,
                       LeaderboardTypes::LeaderboardFilter forFilter)>;
// Replay bytes: the replay's XML text (not compressed, whatever the name says).
using LeaderboardReplayDownloaded = std::function<void(const Bytes& replayDataCompressed)>;
using LeaderboardReplayDownloadedForFilter =
    std::function<void(Leaderboard leaderboard, LeaderboardTypes::GhostCarFilterType filter,
                       const Bytes& replayDataCompressed)>;

class IPlatform {
 public:
  virtual ~IPlatform() = default;

  virtual void Initialize(SystemMessage errorCallback) = 0;                       // 0
  virtual void Shutdown() = 0;                                                    // 1
  virtual void SignIn() = 0;                                                      // 2
  virtual void IncrementStat(std::string_view statID, int valueAdd) = 0;          // 3
  virtual void IncrementStat(std::string_view statID, float valueAdd) = 0;        // 4
  virtual std::string GetUserPlatformID() = 0;                                    // 5
  virtual void UnlockAchievement(std::string_view achievementID) = 0;             // 6
  // Nothing in the game calls these two yet; kept as the platform contract.
  virtual void SetPresence(std::string_view presence) = 0;                        // 7
  virtual void GetLeaderboardEntries(Leaderboard board, LeaderboardTypes::LeaderboardFilter leaderboardType,
                                     LeaderboardEntriesFetched onDownloaded, PlatformAPIFailed onFailed) = 0;  // 8
  virtual void GetNumberOfEntriesInLeaderboard(Leaderboard boardID, PlatformAPISuccessWithResult<int> numEntries,
                                               PlatformAPIFailed onFail) = 0;  // 9
  virtual void GetPlayerRank(Leaderboard boardID, PlatformAPISuccessWithResult<int> numEntries,
                             PlatformAPIFailed onFail) = 0;  // 10
  virtual void GetBestReplayForLeaderboard(Leaderboard boardID, LeaderboardTypes::GhostCarFilterType type,
                                           LeaderboardReplayDownloadedForFilter onFetch,
                                           PlatformAPIFailed onFail) = 0;  // 11
  virtual void DownloadReplayForLeaderboardEntry(Leaderboard boardID, const LeaderboardTypes::LeaderboardEntry& entry,
                                                 LeaderboardReplayDownloaded onFetch,
                                                 PlatformAPIFailed onFail) = 0;  // 12
  virtual void UploadScore(Leaderboard leaderboard, int score, const std::vector<int>& details,
                           const Bytes& replayData, PlatformAPISuccessWithResult<bool> onSucccess,
                           PlatformAPIFailed onFail, PlatformAPISuccess onGhostUploaded,
                           PlatformAPIFailed onGhostUploadFailed) = 0;  // 13

  // The save backend.
  virtual void SaveLocal() = 0;                                                         // 14
  virtual bool IsSaveGameLoaded() const = 0;                                            // 15
  virtual void LoadLocal() = 0;                                                         // 16
  // Reads of a value of another type throw; SaveGame turns that into the default.
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;                 // 17
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;               // 18
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;  // 19
  virtual void SetFloat(std::string_view key, float value) = 0;                         // 20
  virtual void SetInt(std::string_view key, int32_t value) = 0;                         // 21
  virtual void SetString(std::string_view key, std::string_view value) = 0;             // 22
  virtual void DeleteSave() = 0;                                                        // 23
};

}  // namespace game
