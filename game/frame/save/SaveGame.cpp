/*
 * Keeps an ordered key-to-value dictionary and turns the game's save calls into calls on the
 * current platform. A value call first runs its loaded check, which only warns, and then goes
 * through ReadOrDefault or WriteIfPlatform. Both fetch the platform anew at each call, so nothing
 * about it is cached here. The two cloud-quoting functions are plain text transforms, and the
 * second undoes the first.
 */
#include "game/frame/save/SaveGame.h"

#include <exception>

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/Platform.h"

namespace game {

// --- SaveDictionary ---

const SaveValue* SaveDictionary::Find(std::string_view key) const {
  auto it = index_.find(key);
  // The pointer aims into entries_, so it must not be kept across Clear or across a Set that adds
  // a key, which may move the vector's storage.
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void SaveDictionary::Set(std::string_view key, SaveValue value) {
  auto it = index_.find(key);
  if (it != index_.end()) {
    entries_[it->second].second = std::move(value);
    return;
  }
  // The size is read before the append, so it is the new record's position: the third key gets 2.
  // Positions stay valid because records are never removed singly.
  index_.emplace(std::string(key), entries_.size());
  entries_.emplace_back(std::string(key), std::move(value));
}

// Both go together: a position left in index_ would point past the end of entries_.
void SaveDictionary::Clear() {
  entries_.clear();
  index_.clear();
}

// --- SaveGame ---

namespace {

// Reads never fail: a type mismatch inside the platform ends here as a log line. With no world
// there is no platform, and the read answers the default.
template <class T, class Read>
T ReadOrDefault(T defaultValue, Read read) {
  IPlatform* platform = Platform::Get();
  if (!platform) return defaultValue;
  try {
    return read(*platform);
  } catch (const std::exception& e) {
    BrimbleDebug::LogError(std::string("GetInt error:") + e.what());
    return defaultValue;
  }
}

// Writes with no world (no platform) are dropped.
template <class Write>
void WriteIfPlatform(Write write) {
  if (IPlatform* platform = Platform::Get()) write(*platform);
}

bool SaveLoaded() {
  IPlatform* platform = Platform::Get();
  return platform && platform->IsSaveGameLoaded();
}

}  // namespace

int32_t SaveGame::GetInt(std::string_view key, int32_t defaultValue) {
  CheckGetLoaded(key);
  return ReadOrDefault(defaultValue, [&](IPlatform& p) { return p.GetInt(key, defaultValue); });
}

float SaveGame::GetFloat(std::string_view key, float defaultValue) {
  CheckGetLoaded(key);
  return ReadOrDefault(defaultValue, [&](IPlatform& p) { return p.GetFloat(key, defaultValue); });
}

std::string SaveGame::GetString(std::string_view key, std::string_view defaultValue) {
  CheckGetLoaded(key);
  // The default is copied into a std::string so that T, and with it the returned value, owns its
  // text.
  return ReadOrDefault(std::string(defaultValue), [&](IPlatform& p) { return p.GetString(key, defaultValue); });
}

void SaveGame::SetInt(std::string_view key, int32_t value) {
  CheckSetLoaded(key);
  WriteIfPlatform([&](IPlatform& p) { p.SetInt(key, value); });
}

void SaveGame::SetFloat(std::string_view key, float value) {
  CheckSetLoaded(key);
  WriteIfPlatform([&](IPlatform& p) { p.SetFloat(key, value); });
}

void SaveGame::SetString(std::string_view key, std::string_view value) {
  CheckSetLoaded(key);
  WriteIfPlatform([&](IPlatform& p) { p.SetString(key, value); });
}

void SaveGame::Save() {
  BrimbleDebug::Log("Save requested");
  WriteIfPlatform([](IPlatform& p) { p.SaveLocal(); });
}

void SaveGame::DeleteSave() {
  WriteIfPlatform([](IPlatform& p) { p.DeleteSave(); });
}

void SaveGame::LoadLocalSave() {
  WriteIfPlatform([](IPlatform& p) { p.LoadLocal(); });
}

void SaveGame::CheckGetLoaded(std::string_view key) {
  if (!SaveLoaded()) BrimbleDebug::LogWarning("Tried to Get save key before loading save game: " + std::string(key));
}

void SaveGame::CheckSetLoaded(std::string_view key) {
  if (!SaveLoaded()) BrimbleDebug::LogWarning("Tried to Set save key before loading save game: " + std::string(key));
}

std::string SaveGame::EscapeForCloud(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '"') out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

std::string SaveGame::UnescapeFromCloud(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash not directly before a quote stays. Text holding \" is escaped to \\"; here the
    // first backslash is kept and the second becomes one quote together with the quote after it,
    // giving \" again.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      out.push_back('"');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace game
