#pragma once
// The one door from game code to the device's store and services. This holds the operations the
// save store needs; sign-in, stats, achievements, leaderboards and ghosts join it with the rest
// of the platform services.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace game {

// A message for the player.
using SystemMessage = std::function<void(const std::string& msg)>;

class IPlatform {
 public:
  virtual ~IPlatform() = default;

  virtual void Initialize(SystemMessage errorCallback) = 0;
  virtual void Shutdown() = 0;

  // The save backend.
  virtual void SaveLocal() = 0;
  virtual bool IsSaveGameLoaded() const = 0;
  virtual void LoadLocal() = 0;
  // Reads of a value of another type throw; SaveGame turns that into the default.
  virtual float GetFloat(std::string_view key, float defaultValue) = 0;
  virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteSave() = 0;

  // The implementation's type name, for the log.
  virtual const char* TypeName() const = 0;
};

}  // namespace game
