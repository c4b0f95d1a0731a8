/*
 * Keeps typed values by key behind one process-wide backend, held either in a map or in an SQLite
 * table. The free functions in Preferences take one recursive lock, wrap the value in a PrefValue
 * and pass it to the installed backend. The SQLite backend collects changes in a pending map that
 * reads consult before the table, and Save carries them over in a single transaction. It has to be
 * opened successfully before use, which the factory function sees to. Its connection has no mutex
 * of its own, so it relies on that shared lock.
 */
#include "engine/platform/Preferences.h"

#include <map>
#include <mutex>

#include <sys/stat.h>

#include <fmt/format.h>
#include <sqlite3.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Has no storage behind it, so Save has nothing to do and succeeds, and the values end with the
// object.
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
  // std::less<> lets find take a string_view, so a lookup builds no std::string.
  std::map<std::string, PrefValue, std::less<>> values_;
};

// The store's files that must be plain files when they exist: a link would make SQLite write
// beside its target, a folder in their place makes every write fail.
std::string CheckStoreFile(const std::filesystem::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) return {};  // Not there yet: SQLite makes it
  if (S_ISLNK(st.st_mode)) return file.string() + " is a symbolic link";
  if (!S_ISREG(st.st_mode)) return file.string() + " is not a regular file";
  // Marked read-only: refused even for a user whose writes would go through anyway.
  if ((st.st_mode & S_IWUSR) == 0) return file.string() + " is read-only";
  return {};
}

// One table of (key, type, value); the key is a BLOB so it compares byte for byte. Changes wait
// in memory until Save writes them all in one transaction; reads see them first.
class SqlitePreferences final : public PreferencesBackend {
 public:
  // Changes not yet saved get a last try here, with no way to report a failure beyond the log.
  // Statements are finalized before the close, as sqlite3_close refuses a connection that still
  // has some. After a failed Open the pointers may be null, which both SQLite calls accept.
  ~SqlitePreferences() override {
    if (db_) Save();
    for (sqlite3_stmt* s : {get_, set_, has_, del_, delAll_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  // Each step runs only if the ones before it succeeded, and false leaves the reason in error_.
  // Whatever was already opened or prepared is released by the destructor, so the caller just
  // drops the object.
  bool Open(const std::filesystem::path& file) {
    // The store's own names are checked, not the folder's: a data folder reached through a link
    // is the player's choice. (SQLite's own no-follow flag refuses any link on the way.)
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::path part = file;
      part += suffix;
      error_ = CheckStoreFile(part);
      if (!error_.empty()) return false;
    }
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      return Fail("open");
    }
    // A lock held by another connection is waited for up to 2000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    // SQLite may fall back to a read-only connection although read and write were asked for, and
    // still report success, so the result is checked.
    if (sqlite3_db_readonly(db_, "main") == 1) {
      error_ = file.string() + " is read-only";
      return false;
    }
    // The order matters: the damage check runs before the table is created, so a damaged database
    // is refused before the schema is touched. In WAL mode, synchronous=FULL is what syncs the log
    // at each commit, and so makes a finished Save durable.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") || !QuickCheck() ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key BLOB PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
              "value)")) {
      return false;
    }
    // The statements are compiled once, after the table exists, since preparing them against a
    // missing table fails. They are then reused through BindKey and Step.
    if (!Prepare("SELECT type, value FROM prefs WHERE key = ?1", &get_) ||
        !Prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &set_) ||
        !Prepare("SELECT 1 FROM prefs WHERE key = ?1", &has_) || !Prepare("DELETE FROM prefs WHERE key = ?1", &del_) ||
        !Prepare("DELETE FROM prefs", &delAll_)) {
      return false;
    }
    // A store that opens but cannot take a write lock (its -shm unusable, a lock held elsewhere)
    // is found here, not at the first save.
    if (!Exec("BEGIN IMMEDIATE")) return false;
    return Exec("COMMIT");
  }

  std::optional<PrefValue> Get(std::string_view key) override {
    // A pending entry decides the answer even when it is a deletion, since its nullopt is returned
    // as "no value". The table is asked only when neither an entry nor a pending delete-all covers
    // the key.
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (pendingDeleteAll_) return std::nullopt;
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
          // SQLite gives a null pointer for a zero-length blob; v.s then stays empty, and the key
          // still counts as present.
          if (bytes && n > 0) v.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(n));
          break;
        }
        // A type number outside the enum, such as 7, is read as Int with the value 0.
        default: v.type = PrefValue::Type::Int; break;
      }
      out = std::move(v);
    }
    // The reset ends the read; a statement left on its row would keep its read transaction open.
    sqlite3_reset(get_);
    return out;
  }

  void Set(std::string_view key, const PrefValue& value) override { Pending(key) = value; }

  bool Has(std::string_view key) override {
    // An entry without a value is a pending deletion, so finding the key in the map is not enough.
    if (auto it = pending_.find(key); it != pending_.end()) return it->second.has_value();
    if (pendingDeleteAll_) return false;
    BindKey(has_, key);
    bool found = sqlite3_step(has_) == SQLITE_ROW;
    sqlite3_reset(has_);
    return found;
  }

  // Leaves an entry without a value instead of erasing it; with no entry, reads would find the old
  // row in the table again.
  void Delete(std::string_view key) override { Pending(key).reset(); }

  // Earlier pending changes are dropped, as the delete-all covers them. Changes made afterwards
  // collect in the emptied map and apply on top of it.
  void DeleteAll() override {
    pending_.clear();
    pendingDeleteAll_ = true;
  }

  // Writes the pending changes between BEGIN IMMEDIATE and COMMIT, so either all of them reach the
  // table or none. The first failing step stops the rest. With nothing pending it succeeds without
  // touching the database.
  bool Save() override {
    if (pending_.empty() && !pendingDeleteAll_) {
      error_.clear();
      return true;
    }
    bool ok = Exec("BEGIN IMMEDIATE");
    // Must come before the entries. After DeleteAll and then Set of "a", the table is emptied
    // first and "a" written next; the other way round, "a" would be lost.
    if (ok && pendingDeleteAll_) ok = Step(delAll_, "delete all");
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      if (it->second) {
        BindKey(set_, it->first);
        const PrefValue& value = *it->second;
        // The enum's number goes into the file (Int 0, Float 1, String 2), so reordering
        // PrefValue::Type would make existing stores read wrongly.
        sqlite3_bind_int(set_, 2, static_cast<int>(value.type));
        switch (value.type) {
          case PrefValue::Type::Int: sqlite3_bind_int(set_, 3, value.i); break;
          case PrefValue::Type::Float: sqlite3_bind_double(set_, 3, value.f); break;
          case PrefValue::Type::String:
            // Stored as a blob with its length, so NUL bytes inside the text survive.
            sqlite3_bind_blob64(set_, 3, value.s.data(), value.s.size(), SQLITE_TRANSIENT);
            break;
        }
        ok = Step(set_, "set");
      } else {
        BindKey(del_, it->first);
        ok = Step(del_, "delete");
      }
    }
    ok = ok && Exec("COMMIT");
    // If BEGIN itself failed there is no transaction to roll back, which the autocommit test
    // tells. The rollback bypasses Exec, so error_ keeps the reason of the step that failed.
    if (!ok) {
      // The changes stay in memory for the next Save.
      if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
    // Cleared only after the commit; any earlier, a failed save would lose the changes.
    pending_.clear();
    pendingDeleteAll_ = false;
    error_.clear();
    return true;
  }

  std::string LastError() const override { return error_; }

 private:
  // Finds the key's entry or adds one without a value, which already means "deleted". Set assigns
  // to it and Delete resets it, so the last change to a key wins and a key is written once per
  // Save.
  std::optional<PrefValue>& Pending(std::string_view key) {
    auto it = pending_.find(key);
    if (it == pending_.end()) it = pending_.emplace(std::string(key), std::nullopt).first;
    return it->second;
  }
  // A sound database answers with a single row "ok"; otherwise the first row, or SQLite's error
  // message if there is none, becomes the reason.
  bool QuickCheck() {
    sqlite3_stmt* s = nullptr;
    if (!Prepare("PRAGMA quick_check", &s)) return false;
    int rc = sqlite3_step(s);
    bool ok = rc == SQLITE_ROW && std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) == "ok";
    // Copied before the finalize, which frees the column's text.
    std::string detail = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    // SQLite's report runs over several lines; the reason is shown on one.
    for (char& c : detail) {
      if (c == '\n' || c == '\r') c = ' ';
    }
    if (!ok) error_ = "the database is damaged: " + detail;
    return ok;
  }
  // Clears every parameter before binding the key as the first, so it has to run before type and
  // value are bound. The reset comes first because SQLite refuses to bind on a statement still in
  // use.
  void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    // An empty key still binds a zero-length blob, not NULL.
    static const char empty = 0;
    sqlite3_bind_blob64(s, 1, key.empty() ? &empty : key.data(), key.size(), SQLITE_TRANSIENT);
  }
  bool Step(sqlite3_stmt* s, const char* what) {
    // Fail answers false, so ok turns false while the error is noted. It runs before the reset,
    // while the connection's message is still that of this step.
    bool ok = sqlite3_step(s) == SQLITE_DONE || Fail(what);
    sqlite3_reset(s);
    return ok;
  }
  bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK || Fail(sql); }
  bool Prepare(const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v2(db_, sql, -1, out, nullptr) == SQLITE_OK || Fail("prepare");
  }
  // Notes why and answers false.
  bool Fail(const char* what) {
    // A failed open usually still leaves a handle that holds the message; without one, a fixed
    // text stands in.
    error_ = fmt::format("{} failed: {}", what, db_ ? sqlite3_errmsg(db_) : "no database");
    Log::EngineWarning("preferences store: " + error_);
    return false;
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* del_ = nullptr;
  sqlite3_stmt* delAll_ = nullptr;
  std::map<std::string, std::optional<PrefValue>, std::less<>> pending_;  // nullopt: deleted
  // The table's rows count as gone, though they stay on disk until the next good Save.
  bool pendingDeleteAll_ = false;
  std::string error_;
};

// Every call of the store holds it; recursive, as a call may reach the backend through another.
std::recursive_mutex& Lock() {
  static std::recursive_mutex lock;
  return lock;
}

// A static inside a function is made on first use, so other static objects may call the store
// during start-up.
std::unique_ptr<PreferencesBackend>& slot() {
  static std::unique_ptr<PreferencesBackend> backend;
  return backend;
}

}  // namespace

std::unique_ptr<PreferencesBackend> MakeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

std::unique_ptr<PreferencesBackend> MakeSqlitePreferences(const std::filesystem::path& file, std::string* error) {
  auto store = std::make_unique<SqlitePreferences>();
  if (!store->Open(file)) {
    Log::EngineWarning("preferences store: cannot use " + file.string() + ": " + store->LastError());
    // Copied out here because the store, and its error text with it, is destroyed on return.
    if (error) *error = store->LastError();
    return nullptr;
  }
  return store;
}

namespace Preferences {

// The replaced backend is destroyed under the lock, and an SQLite one saves its pending changes
// then. References taken earlier from Backend() become invalid. Passing null brings back a fresh
// memory backend at the next call.
void Use(std::unique_ptr<PreferencesBackend> backend) {
  std::lock_guard lock(Lock());
  slot() = std::move(backend);
}

// The lock ends on return and does not cover use of the reference. The functions below therefore
// take it first and hold it throughout; being recursive, it lets this second locking through.
PreferencesBackend& Backend() {
  std::lock_guard lock(Lock());
  if (!slot()) slot() = MakeMemoryPreferences();
  return *slot();
}

void SetInt(std::string_view key, int32_t value) {
  std::lock_guard lock(Lock());
  PrefValue v;
  v.type = PrefValue::Type::Int;
  v.i = value;
  Backend().Set(key, v);
}

int32_t GetInt(std::string_view key, int32_t defaultValue) {
  std::lock_guard lock(Lock());
  auto v = Backend().Get(key);
  // There is no conversion between types: a key set as Float 2.0 answers defaultValue here, not 2.
  return v && v->type == PrefValue::Type::Int ? v->i : defaultValue;
}

void SetFloat(std::string_view key, float value) {
  std::lock_guard lock(Lock());
  PrefValue v;
  v.type = PrefValue::Type::Float;
  v.f = value;
  Backend().Set(key, v);
}

float GetFloat(std::string_view key, float defaultValue) {
  std::lock_guard lock(Lock());
  auto v = Backend().Get(key);
  return v && v->type == PrefValue::Type::Float ? v->f : defaultValue;
}

void SetString(std::string_view key, std::string_view value) {
  std::lock_guard lock(Lock());
  PrefValue v;
  v.type = PrefValue::Type::String;
  v.s = std::string(value);
  Backend().Set(key, v);
}

std::string GetString(std::string_view key, std::string_view defaultValue) {
  std::lock_guard lock(Lock());
  auto v = Backend().Get(key);
  return v && v->type == PrefValue::Type::String ? v->s : std::string(defaultValue);
}

bool HasKey(std::string_view key) {
  std::lock_guard lock(Lock());
  return Backend().Has(key);
}
void DeleteKey(std::string_view key) {
  std::lock_guard lock(Lock());
  Backend().Delete(key);
}
void DeleteAll() {
  std::lock_guard lock(Lock());
  Backend().DeleteAll();
}
bool Save() {
  std::lock_guard lock(Lock());
  return Backend().Save();
}
std::string LastError() {
  std::lock_guard lock(Lock());
  return Backend().LastError();
}

bool SetStringAndSave(std::string_view key, std::string_view value, std::string* error) {
  // Held over both Set and Save, so error belongs to this save and not to another thread's.
  std::lock_guard lock(Lock());
  PrefValue v;
  v.type = PrefValue::Type::String;
  v.s = std::string(value);
  Backend().Set(key, v);
  bool ok = Backend().Save();
  if (error) *error = ok ? std::string() : Backend().LastError();
  return ok;
}

}  // namespace Preferences
}  // namespace engine
