#pragma once
// The phone implementation of the platform services; this is its save half (the save store's
// backend). Each value is written to the per-key store at once and into the save dictionary,
// which is stored as the blob "GameSave" and as the cloud copy "CloudSave" by a write-behind.
//
// The dictionary is loaded when the store service answers the sign-in: from the cloud copy after
// a successful sign-in, else from the local blob, else empty. Until then the save is not loaded:
// reads and writes go ahead (with a warning each), but no blob or cloud copy is written, so a
// run that starts offline never replaces the fuller stored copies with only its own keys. Keys
// set before the load are laid over whatever the load gives, and one write is then scheduled.
//
// Write-behind: every request flushes the per-key store and notes the time on a monotonic clock;
// 1.1 s of game time later (the wait never ends while the time scale is 0) the routine of the
// latest request writes the blob and the cloud copy, once at least 1 s has passed on the monotonic
// clock since that request. Older routines find a newer request and write nothing, so a burst of
// requests costs one write. A write still pending when the program quits is made at once.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/frame/IPlatform.h"
#include "game/frame/SaveGame.h"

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
  const char* TypeName() const override { return "PlatformMobile"; }

  // Handlers of the sign-in answer and of the cloud load.
  void ProcessAuthentication(bool success);
  void ProcessCloudSave(bool success);

  void OnApplicationQuit() override;

  bool isLoading() const { return isLoading_; }
  bool writePending() const { return writePending_; }
  // The save dictionary (kept for the whole run, like the save itself).
  static SaveDictionary& saveKeys() { return m_SaveKeys; }
  static int blobWrites() { return blobWrites_; }  // Blob writes since the program started

 private:
  engine::Routine WriteBehind(uint64_t request);
  void WriteBlob();
  void FinishLoad(SaveDictionary loaded);
  void NoteSetBeforeLoad(std::string_view key);
  void Unsubscribe();

  static SaveDictionary m_SaveKeys;
  static double m_RequestedSaveTime;                  // Monotonic clock, s
  static uint64_t latestRequest_;                     // Number of the latest save request
  static std::optional<std::string> m_PendingGameSave;
  static int blobWrites_;

  bool m_SaveLoaded = false;
  bool isLoading_ = false;
  bool writePending_ = false;                  // A request whose blob is not written yet
  uint64_t loadGeneration_ = 0;                // A reset makes an outstanding load stale
  uint64_t cloudLoadGeneration_ = 0;
  std::vector<std::string> keysSetBeforeLoad_;  // In the order first set
  uint64_t authenticationListener_ = 0;
  uint64_t cloudListener_ = 0;
};

}  // namespace game
