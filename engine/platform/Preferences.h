#pragma once
// The per-key preferences store: typed int, float and string values under byte-exact keys.
//
// Set is cheap: it changes the store's open transaction and nothing is forced to disk. Save
// commits, and only then are the writes durable. Keys are compared byte for byte, so "KEY " and
// "KEY" are two keys, and any bytes (quotes, semicolons, NULs) are stored as given. A read of the
// wrong type answers the default, like a missing key.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PrefValue {
  enum class Type { Int, Float, String };
  Type type = Type::Int;
  int32_t i = 0;
  float f = 0.0f;
  std::string s;
};

class PreferencesBackend {
 public:
  virtual ~PreferencesBackend() = default;
  virtual std::optional<PrefValue> Get(std::string_view key) = 0;
  virtual void Set(std::string_view key, const PrefValue& value) = 0;
  virtual bool Has(std::string_view key) = 0;
  virtual void Delete(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual bool Save() = 0;
};

// Kept in memory only: for unit tests.
std::unique_ptr<PreferencesBackend> MakeMemoryPreferences();
// SQLite in WAL mode at `file`; nullptr (with a log line) when it cannot be opened.
std::unique_ptr<PreferencesBackend> MakeSqlitePreferences(const std::filesystem::path& file);

// The process-wide store. Until a backend is installed a memory one is used.
namespace Preferences {
void Use(std::unique_ptr<PreferencesBackend> backend);
PreferencesBackend& Backend();

void SetInt(std::string_view key, int32_t value);
int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
void SetFloat(std::string_view key, float value);
float GetFloat(std::string_view key, float defaultValue = 0.0f);
void SetString(std::string_view key, std::string_view value);
std::string GetString(std::string_view key, std::string_view defaultValue = {});
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
bool Save();
}  // namespace Preferences

}  // namespace engine
