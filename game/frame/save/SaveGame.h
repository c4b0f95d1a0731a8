#pragma once
// The save store keeps every setting and every piece of progress twice: in the per-key store,
// written at once, and in one dictionary that is written as a blob (XML text) a second after the
// last request, so a burst of changes costs one write. The blob is kept under "GameSave" in the
// per-key store and, as the cloud copy, in the cloud variable "CloudSave".
//
// No copy is ever thrown away. There are three copies: the per-key store, the local blob and the
// cloud copy. A copy that was not loaded in this run (the cloud copy after a failed sign-in or a
// failed cloud load) is never written, so it cannot be replaced by fewer keys; a load takes the
// cloud copy's records and adds what only the local blob holds, so one copy loaded as empty while
// the other holds records loses nothing; this run's own values go over both. A copy that is
// hollow (the right root with no records while the other copy has some) or unreadable (bad XML,
// a foreign root, a document type declaration) is reported once, on stderr and in the log, and
// left as it is until the next write replaces it with the fuller dictionary. A write never
// replaces a copy holding more keys than the dictionary. A write that fails is reported once
// (never followed by "Save blob written"), its values stay in memory and the next save tries
// again; only a progress reset (DeleteSave) empties the copies on purpose.
//
// SaveGame is the one save API of the game; it forwards to the platform (Platform::Get). Reads
// never fail: a value of another type than the one asked for logs "GetInt error:" and answers the
// default. Reads and writes before the save has loaded go ahead, with a warning each. With no
// current world there is no platform: reads answer the default and writes are dropped.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// A saved value: a 32-bit int, a 32-bit float or a string.
using SaveValue = std::variant<int32_t, float, std::string>;

// Key to value, enumerated in the order keys were first added (the blob keeps that order).
class SaveDictionary {
 public:
  const SaveValue* Find(std::string_view key) const;
  void Set(std::string_view key, SaveValue value);  // Replaces in place, or adds at the end
  void Clear();
  void Reserve(size_t capacity) { entries_.reserve(capacity); }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const std::vector<std::pair<std::string, SaveValue>>& entries() const { return entries_; }
  bool operator==(const SaveDictionary& other) const { return entries_ == other.entries_; }

 private:
  std::vector<std::pair<std::string, SaveValue>> entries_;
  std::map<std::string, size_t, std::less<>> index_;
};

class SaveGame {
 public:
  // One record of the blob.
  struct KeyValuePairSerializeable {
    std::string key;
    SaveValue value;
  };

  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static void Save();        // Per-key store now; the blob and cloud copy about 1.1 s later
  static void DeleteSave();  // Every value of every key, the cloud copy too (progress reset)
  static void LoadLocalSave();  // Nothing in the game calls this; kept as the save contract

  static void CheckGetLoaded(std::string_view key);
  static void CheckSetLoaded(std::string_view key);

  // The blob: byte-order mark, declaration, the records indented by two spaces, then NULs up to
  // the buffer's capacity.
  static std::string ConvertDictionaryToByteArray(const SaveDictionary& saveKeys);
  // The blob of these records up to the root's end tag, without the NULs; and how many NULs pad a
  // text of `size` bytes to the buffer's capacity.
  static std::string BlobText(const std::vector<std::pair<std::string, SaveValue>>& entries);
  static size_t BlobPadding(size_t size);
  // Nothing for an empty, unreadable or foreign text (with a log line). Reading stops at the
  // first NUL; only "xsd:int", "xsd:float" and "xsd:string" values are taken, numbers strictly.
  static std::optional<SaveDictionary> ConvertByteArrayToDictionary(std::string_view bytes);

  // The cloud copy's quoting: every '"' becomes '\"'; loading turns every '\"' back into '"'.
  static std::string EscapeForCloud(std::string_view text);
  static std::string UnescapeFromCloud(std::string_view text);
};

}  // namespace game
