#include "engine/platform/Preferences.h"

#include <map>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

class MemoryPreferences final : public PreferencesBackend {
 public:
  std::optional<PrefValue> Get(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  void Set(std::string_view key, const PrefValue& value) override { values_[std::string(key)] = value; }
  bool Has(std::string_view key) override { return values_.find(key) != values_.end(); }
  void Delete(std::string_view key) override {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
  }
  void DeleteAll() override { values_.clear(); }
  bool Save() override { return true; }

 private:
  std::map<std::string, PrefValue, std::less<>> values_;
};

// One table of (key, type, value); the key is a BLOB so it compares byte for byte. Writes go into
// an open transaction that Save commits.
class SqlitePreferences final : public PreferencesBackend {
 public:
  ~SqlitePreferences() override {
    Save();
    for (sqlite3_stmt* s : {get_, set_, has_, del_, delAll_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  bool Open(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      Fail("open");
      return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value)")) {
      return false;
    }
    return Prepare("SELECT type, value FROM prefs WHERE key = ?1", &get_) &&
           Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                   &set_) &&
           Prepare("SELECT 1 FROM prefs WHERE key = ?1", &has_) &&
           Prepare("DELETE FROM prefs WHERE key = ?1", &del_) && Prepare("DELETE FROM prefs", &delAll_);
  }

  std::optional<PrefValue> Get(std::string_view key) override {
    BindKey(get_, key);
    std::optional<PrefValue> out;
    if (sqlite3_step(get_) == SQLITE_ROW) {
      PrefValue v;
      v.type = static_cast<PrefValue::Type>(sqlite3_column_int(get_, 0));
      switch (v.type) {
        case PrefValue::Type::Int: v.i = sqlite3_column_int(get_, 1); break;
        case PrefValue::Type::Float: v.f = static_cast<float>(sqlite3_column_double(get_, 1)); break;
        case PrefValue::Type::String: {
          const void* bytes = sqlite3_column_blob(get_, 1);
          int n = sqlite3_column_bytes(get_, 1);
          if (bytes && n > 0) v.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(n));
          break;
        }
        default: v.type = PrefValue::Type::Int; break;
      }
      out = std::move(v);
    }
    sqlite3_reset(get_);
    return out;
  }

  void Set(std::string_view key, const PrefValue& value) override {
    if (!Begin()) return;
    BindKey(set_, key);
    sqlite3_bind_int(set_, 2, static_cast<int>(value.type));
    switch (value.type) {
      case PrefValue::Type::Int: sqlite3_bind_int(set_, 3, value.i); break;
      case PrefValue::Type::Float: sqlite3_bind_double(set_, 3, value.f); break;
      case PrefValue::Type::String:
        sqlite3_bind_blob64(set_, 3, value.s.data(), value.s.size(), SQLITE_TRANSIENT);
        break;
    }
    Step(set_, "set");
  }

  bool Has(std::string_view key) override {
    BindKey(has_, key);
    bool found = sqlite3_step(has_) == SQLITE_ROW;
    sqlite3_reset(has_);
    return found;
  }

  void Delete(std::string_view key) override {
    if (!Begin()) return;
    BindKey(del_, key);
    Step(del_, "delete");
  }

  void DeleteAll() override {
    if (!Begin()) return;
    Step(delAll_, "delete all");
  }

  bool Save() override {
    if (!inTransaction_) return true;
    inTransaction_ = false;
    return Exec("COMMIT");
  }

 private:
  bool Begin() {
    if (inTransaction_) return true;
    inTransaction_ = Exec("BEGIN");
    return inTransaction_;
  }
  void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // An empty key still binds a zero-length blob, not NULL.
    static const char empty = 0;
    sqlite3_bind_blob64(s, 1, key.empty() ? &empty : key.data(), key.size(), SQLITE_TRANSIENT);
  }
  void Step(sqlite3_stmt* s, const char* what) {
    if (sqlite3_step(s) != SQLITE_DONE) Fail(what);
    sqlite3_reset(s);
  }
  bool Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      Fail(sql);
      return false;
    }
    return true;
  }
  bool Prepare(const char* sql, sqlite3_stmt** out) {
    if (sqlite3_prepare_v2(db_, sql, -1, out, nullptr) != SQLITE_OK) {
      Fail("prepare");
      return false;
    }
    return true;
  }
  void Fail(const char* what) {
    Log::EngineWarning(fmt::format("preferences store: {} failed: {}", what, db_ ? sqlite3_errmsg(db_) : "no database"));
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* delAll_ = nullptr;
  bool inTransaction_ = false;
};

std::unique_ptr<PreferencesBackend>& slot() {
  static std::unique_ptr<PreferencesBackend> backend;
  return backend;
}

}  // namespace

std::unique_ptr<PreferencesBackend> MakeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

std::unique_ptr<PreferencesBackend> MakeSqlitePreferences(const std::filesystem::path& file) {
  auto store = std::make_unique<SqlitePreferences>();
  if (!store->Open(file)) return nullptr;
  return store;
}

namespace Preferences {

void Use(std::unique_ptr<PreferencesBackend> backend) { slot() = std::move(backend); }

PreferencesBackend& Backend() {
  if (!slot()) slot() = MakeMemoryPreferences();
  return *slot();
}

void SetInt(std::string_view key, int32_t value) {
  PrefValue v;
  v.type = PrefValue::Type::Int;
  v.i = value;
  Backend().Set(key, v);
}

int32_t GetInt(std::string_view key, int32_t defaultValue) {
  auto v = Backend().Get(key);
  return v && v->type == PrefValue::Type::Int ? v->i : defaultValue;
}

void SetFloat(std::string_view key, float value) {
  PrefValue v;
  v.type = PrefValue::Type::Float;
  v.f = value;
  Backend().Set(key, v);
}

float GetFloat(std::string_view key, float defaultValue) {
  auto v = Backend().Get(key);
  return v && v->type == PrefValue::Type::Float ? v->f : defaultValue;
}

void SetString(std::string_view key, std::string_view value) {
  PrefValue v;
  v.type = PrefValue::Type::String;
  v.s = std::string(value);
  Backend().Set(key, v);
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
  auto v = Backend().Get(key);
  return v && v->type == PrefValue::Type::String ? v->s : std::string(defaultValue);
}

bool HasKey(std::string_view key) { return Backend().Has(key); }
void DeleteKey(std::string_view key) { Backend().Delete(key); }
void DeleteAll() { Backend().DeleteAll(); }
bool Save() { return Backend().Save(); }

}  // namespace Preferences
}  // namespace engine
