#pragma once
// The per-key preferences store: typed int, float and string values under byte-exact keys.
//
// Set is cheap: it is kept in memory and nothing is forced to disk. Save writes every change
// since the last good Save in one transaction, and only then are the writes durable. A Save that
// fails keeps the changes in memory (reads still see them) and the next Save tries them again. Keys are compared byte for byte, so "KEY " and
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
  // Why the last Save (or the opening) failed; empty after a good Save.
  virtual std::string LastError() const { return {}; }
};

// Kept in memory only: for unit tests.
std::unique_ptr<PreferencesBackend> MakeMemoryPreferences();
// SQLite in WAL mode at `file`; nullptr (with a log line, and the reason in `error`) when it
// cannot be opened, read and written: a read-only or damaged file, or a file of the store (the
// database, its -wal, -shm or -journal) that is a symbolic link or not a regular file. Links are
// never followed, so the store never writes outside its folder.
std::unique_ptr<PreferencesBackend> MakeSqlitePreferences(const std::filesystem::path& file,
                                                          std::string* error = nullptr);

// The process-wide store. Until a backend is installed a memory one is used. Its calls may come
// from more than one thread (the save's writer thread stores the blob): each runs alone.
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
std::string LastError();
// Sets a string and saves, as one call no other call comes between; false, with the reason in
// `error`, when the save failed (the value is kept in memory like any unsaved write).
bool SetStringAndSave(std::string_view key, std::string_view value, std::string* error = nullptr);
}  // namespace Preferences

}  // namespace engine
