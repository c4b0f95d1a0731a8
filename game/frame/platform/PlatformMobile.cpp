#include "game/frame/platform/PlatformMobile.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/save/CloudSave.h"

namespace game {

namespace {

const char* TypeText(const SaveValue& value) {
  switch (value.index()) {
    case 0: return "an int";
    case 1: return "a float";
    default: return "a string";
  }
}

[[noreturn]] void WrongType(std::string_view key, const SaveValue& value, const char* asked) {
  throw std::runtime_error("the value of \"" + std::string(key) + "\" is " + TypeText(value) + ", not " + asked);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

PlatformMobile::~PlatformMobile() { Unsubscribe(); }

void PlatformMobile::Unsubscribe() {
  if (authenticationListener_) BrimbleSocial::OnAuthenticationChanged.Unsubscribe(authenticationListener_);
  if (cloudListener_) CloudSave::OnLoadComplete.Unsubscribe(cloudListener_);
  authenticationListener_ = 0;
  cloudListener_ = 0;
}

void PlatformMobile::Initialize(SystemMessage) {
  // The callback is not kept: no phone operation sends a message for the player.
  m_SaveLoaded = false;
  Saved().m_PendingGameSave.reset();
  if (!authenticationListener_) {
    engine::Ref<PlatformMobile> self(this);
    authenticationListener_ = BrimbleSocial::OnAuthenticationChanged.Subscribe([self](bool success) {
      if (PlatformMobile* p = self.get()) p->ProcessAuthentication(success);
    });
  }
  if (!m_StatsAndAchievements) m_StatsAndAchievements = gameObject()->AddComponent<MobileStatsAndAchievements>();
  m_StatsAndAchievements->Init();
}

// --- Sign-in, stats and achievements ---

void PlatformMobile::SignIn() {
  BrimbleDebug::Log("Signing in to the store service");
  BrimbleSocial::Instance()->Authenticate();
}

void PlatformMobile::IncrementStat(std::string_view statID, int valueAdd) {
  if (StatsAndAchievements* stats = m_StatsAndAchievements.get()) stats->IncrementStat(statID, valueAdd);
}

void PlatformMobile::IncrementStat(std::string_view statID, float valueAdd) {
  if (StatsAndAchievements* stats = m_StatsAndAchievements.get()) stats->IncrementStat(statID, valueAdd);
}

std::string PlatformMobile::GetUserPlatformID() {
  BrimbleSocial* social = BrimbleSocial::Instance();
  return social->IsSignedIn() ? social->LocalPlayerId() : std::string("You");
}

void PlatformMobile::UnlockAchievement(std::string_view achievementID) {
  if (StatsAndAchievements* stats = m_StatsAndAchievements.get()) stats->UnlockAchievement(achievementID);
}

// --- Leaderboards ---

namespace {

// The bridge's int answer: below 0 is a failure.
BrimbleSocial::IntCallback CheckedAnswer(PlatformAPISuccessWithResult<int> onSuccess, PlatformAPIFailed onFail) {
  return [onSuccess = std::move(onSuccess), onFail = std::move(onFail)](int answer) {
    if (answer < 0) {
      if (onFail) onFail("Error");
    } else if (onSuccess) {
      onSuccess(answer);
    }
  };
}

// The board's local name, or nothing (with a warning and the failure answered) out of range.
const char* BoardNameOrFail(Leaderboard board, const char* what, const PlatformAPIFailed& onFail) {
  if (const char* name = LeaderboardTypes::LeaderboardName(board)) return name;
  BrimbleDebug::LogWarning("{0}: leaderboard {1} is out of range", what, static_cast<int>(board));
  if (onFail) onFail("Error");
  return nullptr;
}

Bytes DecodeReplayText(const std::string& text, const std::string& where) {
  std::optional<Bytes> bytes = engine::Base64::Decode(text);
  if (!bytes) {
    BrimbleDebug::LogWarning("The personal-best replay in {0} is not valid Base64: no ghost", where);
    return {};
  }
  return std::move(*bytes);
}

}  // namespace

void PlatformMobile::GetNumberOfEntriesInLeaderboard(Leaderboard boardID, PlatformAPISuccessWithResult<int> numEntries,
                                                     PlatformAPIFailed onFail) {
  const char* name = BoardNameOrFail(boardID, "GetNumberOfEntriesInLeaderboard", onFail);
  if (!name) return;
  BrimbleSocial::Instance()->GetNumEntriesInLeaderboard(name, CheckedAnswer(std::move(numEntries), std::move(onFail)));
}

void PlatformMobile::GetPlayerRank(Leaderboard boardID, PlatformAPISuccessWithResult<int> numEntries,
                                   PlatformAPIFailed onFail) {
  const char* name = BoardNameOrFail(boardID, "GetPlayerRank", onFail);
  if (!name) return;
  BrimbleSocial::Instance()->GetGlobalLeaderboardRank(name, CheckedAnswer(std::move(numEntries), std::move(onFail)));
}

void PlatformMobile::GetPlayerHighScore(Leaderboard boardID, PlatformAPISuccessWithResult<int> onSuccess,
                                        PlatformAPIFailed onFail) {
  const char* name = BoardNameOrFail(boardID, "GetPlayerHighScore", onFail);
  if (!name) return;
  BrimbleSocial::Instance()->GetPlayerHighScore(name, CheckedAnswer(std::move(onSuccess), std::move(onFail)));
}

std::filesystem::path PlatformMobile::PersonalBestReplayPath(Leaderboard board) {
  if (!IsValidLeaderboard(board)) return {};
  return engine::Application::persistentDataPath() / (std::string(LeaderboardValueName(board)) + "_PBReplay.txt");
}

void PlatformMobile::GetBestReplayForLeaderboard(Leaderboard boardID, LeaderboardTypes::GhostCarFilterType type,
                                                 LeaderboardReplayDownloadedForFilter onFetch, PlatformAPIFailed) {
  // The local personal best whatever the filter; answered before returning. onFail is never
  // called: every failure is an empty replay, which the caller takes as no ghost.
  Bytes bytes;
  if (!IsValidLeaderboard(boardID)) {
    BrimbleDebug::LogWarning("GetBestReplayForLeaderboard: leaderboard {0} is out of range: no ghost",
                             static_cast<int>(boardID));
  } else {
    std::filesystem::path path = PersonalBestReplayPath(boardID);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
      BrimbleDebug::Log(path.string() + "does not exist");
    } else if (std::optional<std::string> text = engine::Files::ReadAll(path)) {
      bytes = DecodeReplayText(*text, path.string());
    } else {
      BrimbleDebug::LogWarning("The personal-best replay {0} cannot be read: no ghost", path.string());
    }
  }
  if (onFetch) onFetch(boardID, type, bytes);
}

void PlatformMobile::DownloadReplayForLeaderboardEntry(Leaderboard boardID, const LeaderboardTypes::LeaderboardEntry&,
                                                       LeaderboardReplayDownloaded onFetch, PlatformAPIFailed) {
  // Phones never list entries, so nothing reaches this here.
  Bytes bytes;
  if (!IsValidLeaderboard(boardID)) {
    BrimbleDebug::LogWarning("DownloadReplayForLeaderboardEntry: leaderboard {0} is out of range: no replay",
                             static_cast<int>(boardID));
  } else {
    std::string key = std::string(LeaderboardValueName(boardID)) + "_PBReplay";
    std::string text;
    try {
      text = GetString(key, "");
    } catch (const std::exception& e) {
      BrimbleDebug::LogWarning("DownloadReplayForLeaderboardEntry: {0}", e.what());
    }
    if (!text.empty()) bytes = DecodeReplayText(text, "the save key " + key);
  }
  if (onFetch) onFetch(bytes);
}

void PlatformMobile::UploadScore(Leaderboard leaderboard, int score, const std::vector<int>&, const Bytes&,
                                 PlatformAPISuccessWithResult<bool>, PlatformAPIFailed onFail, PlatformAPISuccess,
                                 PlatformAPIFailed) {
  // The score alone; details and replay are dropped and no callback answers a success.
  const char* name = BoardNameOrFail(leaderboard, "UploadScore", onFail);
  if (!name) return;
  BrimbleSocial::Instance()->ReportScore(score, name);
}

// --- Reads and writes ---

int32_t PlatformMobile::GetInt(std::string_view key, int32_t defaultValue) {
  if (engine::Preferences::HasKey(key)) return engine::Preferences::GetInt(key, defaultValue);
  if (const SaveValue* v = Saved().m_SaveKeys.Find(key)) {
    if (const int32_t* i = std::get_if<int32_t>(v)) return *i;
    WrongType(key, *v, "an int");
  }
  return defaultValue;
}

float PlatformMobile::GetFloat(std::string_view key, float defaultValue) {
  if (engine::Preferences::HasKey(key)) return engine::Preferences::GetFloat(key, defaultValue);
  if (const SaveValue* v = Saved().m_SaveKeys.Find(key)) {
    if (const float* f = std::get_if<float>(v)) return *f;
    WrongType(key, *v, "a float");
  }
  return defaultValue;
}

std::string PlatformMobile::GetString(std::string_view key, std::string_view defaultValue) {
  if (engine::Preferences::HasKey(key)) return engine::Preferences::GetString(key, defaultValue);
  if (const SaveValue* v = Saved().m_SaveKeys.Find(key)) {
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
    WrongType(key, *v, "a string");
  }
  return std::string(defaultValue);
}

void PlatformMobile::SetInt(std::string_view key, int32_t value) {
  engine::Preferences::SetInt(key, value);
  Saved().m_SaveKeys.Set(key, value);
  NoteSetBeforeLoad(key);
}

void PlatformMobile::SetFloat(std::string_view key, float value) {
  engine::Preferences::SetFloat(key, value);
  Saved().m_SaveKeys.Set(key, value);
  NoteSetBeforeLoad(key);
}

void PlatformMobile::SetString(std::string_view key, std::string_view value) {
  engine::Preferences::SetString(key, value);
  Saved().m_SaveKeys.Set(key, std::string(value));
  NoteSetBeforeLoad(key);
}

void PlatformMobile::NoteSetBeforeLoad(std::string_view key) {
  if (m_SaveLoaded) return;
  if (std::find(keysSetBeforeLoad_.begin(), keysSetBeforeLoad_.end(), key) == keysSetBeforeLoad_.end()) {
    keysSetBeforeLoad_.emplace_back(key);
  }
}

// --- Write-behind ---

void PlatformMobile::SaveLocal() {
  BrimbleDebug::Log("SaveLocal: per-key store flushed, blob write in {0} s", kWriteDelay);
  engine::Preferences::Save();
  SaveState& saved = Saved();
  saved.m_RequestedSaveTime = engine::Clock::Now();
  uint64_t request = ++saved.latestRequest;
  writePending_ = true;
  StartRoutine(WriteBehind(request));
}

engine::Routine PlatformMobile::WriteBehind(uint64_t request) {
  co_await engine::WaitSeconds{kWriteDelay};
  const SaveState& saved = Saved();
  double elapsed = engine::Clock::Now() - saved.m_RequestedSaveTime;
  BrimbleDebug::Log("Seconds since the latest save request: {0}", elapsed);
  if (request == saved.latestRequest && elapsed < kQuietTime) {
    // Game time ran faster than the clock (a time scale above 1): wait out the rest.
    co_await engine::WaitRealSeconds{static_cast<float>(kQuietTime - elapsed)};
  }
  if (request != saved.latestRequest) {
    BrimbleDebug::Log("A newer save request came; this one writes nothing");
  } else if (!m_SaveLoaded) {
    BrimbleDebug::Log("The save has not loaded yet; the blob is written once it has");
  } else if (writePending_) {
    WriteBlob();
  }
  BrimbleDebug::Log("Save routine finished");
}

void PlatformMobile::WriteBlob() {
  writePending_ = false;
  SaveState& saved = Saved();
  std::string text = SaveGame::ConvertDictionaryToByteArray(saved.m_SaveKeys);
  engine::Preferences::SetString(kGameSaveKey, text);
  engine::Preferences::Save();
  saved.m_PendingGameSave = SaveGame::EscapeForCloud(text);
  CloudSave::SetString(kCloudVariable, *saved.m_PendingGameSave);
  CloudSave::Save();
  saved.m_PendingGameSave.reset();
  ++saved.blobWrites;
  BrimbleDebug::Log("Save blob written: {0} keys", saved.m_SaveKeys.size());
}

void PlatformMobile::OnApplicationQuit() {
  // The write-behind would come too late: the program ends this frame.
  if (writePending_ && m_SaveLoaded) {
    BrimbleDebug::Log("Quitting with a save pending: writing it now");
    WriteBlob();
  }
}

void PlatformMobile::DeleteSave() {
  Saved().m_SaveKeys.Clear();
  keysSetBeforeLoad_.clear();
  engine::Preferences::DeleteAll();
  engine::Preferences::Save();
  CloudSave::SetString(kCloudVariable, "");
  CloudSave::Save();
  // A cloud load asked for before the reset would bring the old progress back.
  ++loadGeneration_;
}

// --- Loading ---

void PlatformMobile::ProcessAuthentication(bool success) {
  BrimbleDebug::Log(std::string("ProcessAuthentication: ") + TrueFalse(success));
  if (success) {
    if (isLoading_) return;
    isLoading_ = true;
    cloudLoadGeneration_ = loadGeneration_;
    if (!cloudListener_) {
      engine::Ref<PlatformMobile> self(this);
      cloudListener_ = CloudSave::OnLoadComplete.Subscribe([self](bool ok) {
        if (PlatformMobile* p = self.get()) p->ProcessCloudSave(ok);
      });
    }
    CloudSave::Load();
    return;
  }
  std::optional<SaveDictionary> local =
      SaveGame::ConvertByteArrayToDictionary(engine::Preferences::GetString(kGameSaveKey));
  FinishLoad(local ? std::move(*local) : SaveDictionary());
}

void PlatformMobile::ProcessCloudSave(bool success) {
  BrimbleDebug::Log(std::string("ProcessCloudSave: ") + TrueFalse(success));
  if (!isLoading_) return;  // Not ours: no load was asked for
  isLoading_ = false;
  if (cloudListener_) CloudSave::OnLoadComplete.Unsubscribe(cloudListener_);
  cloudListener_ = 0;

  if (cloudLoadGeneration_ != loadGeneration_) {
    // The progress was reset while this load was out: what it read is the old progress.
    BrimbleDebug::LogWarning("The cloud load was asked for before the save was reset; its copy is dropped");
    SaveDictionary current = Saved().m_SaveKeys;
    FinishLoad(std::move(current));
    return;
  }

  std::optional<SaveDictionary> loaded;
  if (success) loaded = SaveGame::ConvertByteArrayToDictionary(SaveGame::UnescapeFromCloud(CloudSave::GetString(kCloudVariable)));
  if (!loaded) loaded = SaveGame::ConvertByteArrayToDictionary(engine::Preferences::GetString(kGameSaveKey));
  FinishLoad(loaded ? std::move(*loaded) : SaveDictionary());
}

void PlatformMobile::FinishLoad(SaveDictionary loaded) {
  SaveDictionary& keys = Saved().m_SaveKeys;
  bool overlay = !m_SaveLoaded && !keysSetBeforeLoad_.empty();
  if (overlay) {
    // What this run set before the load is newer than anything stored.
    for (const std::string& key : keysSetBeforeLoad_) {
      if (const SaveValue* v = keys.Find(key)) loaded.Set(key, *v);
    }
  }
  keysSetBeforeLoad_.clear();
  keys = std::move(loaded);
  m_SaveLoaded = true;
  BrimbleDebug::Log("Save loaded: {0} keys", keys.size());
  if (overlay) SaveLocal();
}

}  // namespace game
