#include "game/frame/platform/PlatformMobile.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/platform/Base64.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/StoreService.h"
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

void PlatformMobile::UploadScore(Leaderboard leaderboard, int score, const std::vector<int>& details, const Bytes&,
                                 PlatformAPISuccessWithResult<bool>, PlatformAPIFailed onFail, PlatformAPISuccess,
                                 PlatformAPIFailed) {
  // The score with its details (the car, shown on the leaderboard page); the replay is dropped
  // and no callback answers a success.
  const char* name = BoardNameOrFail(leaderboard, "UploadScore", onFail);
  if (!name) return;
  BrimbleSocial::Instance()->ReportScore(score, name, nullptr, details);
}

void PlatformMobile::GetLeaderboardEntries(Leaderboard board, LeaderboardTypes::LeaderboardFilter filter,
                                           LeaderboardEntriesFetched onDownloaded, PlatformAPIFailed onFailed) {
  const char* name = BoardNameOrFail(board, "GetLeaderboardEntries", onFailed);
  if (!name) return;
  engine::StorePage page = engine::StorePage::PlayerOnly;
  switch (filter) {
    case LeaderboardTypes::LeaderboardFilter::Global: page = engine::StorePage::Top; break;
    case LeaderboardTypes::LeaderboardFilter::AroundUser: page = engine::StorePage::AroundPlayer; break;
    case LeaderboardTypes::LeaderboardFilter::Friends:
    case LeaderboardTypes::LeaderboardFilter::OnlyMe: page = engine::StorePage::PlayerOnly; break;
  }
  BrimbleSocial::Instance()->LoadScorePage(
      name, page, kPageEntries,
      [board, filter, onDownloaded, onFailed](bool ok, const std::vector<engine::StoreScore>& scores) {
        if (!ok) {
          if (onFailed) onFailed("Error");
          return;
        }
        std::vector<LeaderboardTypes::LeaderboardEntry> entries;
        entries.reserve(scores.size());
        for (const engine::StoreScore& s : scores) {
          LeaderboardTypes::LeaderboardEntry e;
          e.platformUserID = s.playerId;
          e.platformUserName = s.playerName;
          e.rank = s.rank;
          e.score = static_cast<int32_t>(std::clamp<int64_t>(s.score, 0, std::numeric_limits<int32_t>::max()));
          e.scoreDetails = s.details.empty() ? 0 : s.details.front();
          e.replayDataID = 0;  // The service keeps no replays
          entries.push_back(std::move(e));
        }
        if (onDownloaded) onDownloaded(entries, board, filter);
      });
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
  NoteSet(key);
}

void PlatformMobile::SetFloat(std::string_view key, float value) {
  engine::Preferences::SetFloat(key, value);
  Saved().m_SaveKeys.Set(key, value);
  NoteSet(key);
}

void PlatformMobile::SetString(std::string_view key, std::string_view value) {
  engine::Preferences::SetString(key, value);
  Saved().m_SaveKeys.Set(key, std::string(value));
  NoteSet(key);
}

void PlatformMobile::NoteSet(std::string_view key) {
  std::vector<std::string>& keys = Saved().keysSetThisRun;
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
}

// --- Write-behind ---

namespace {

// A failure of a write: one line in the log and one on stderr, once until the write works again.
void ReportOnce(bool& reported, const std::string& text) {
  if (reported) return;
  reported = true;
  BrimbleDebug::LogError(text);
  std::fprintf(stderr, "countersteer: %s\n", text.c_str());
}

}  // namespace

bool PlatformMobile::FlushPerKeyStore(const char* when) {
  SaveState& saved = Saved();
  if (engine::Preferences::Save()) {
    saved.perKeyStoreReported = false;
    return true;
  }
  ReportOnce(saved.perKeyStoreReported, std::string("The per-key store could not be written ") + when + ": " +
                                            engine::Preferences::LastError() +
                                            "; the values are kept in memory and written at the next save");
  return false;
}

void PlatformMobile::SaveLocal() {
  // "flushed" only once the commit has returned.
  if (FlushPerKeyStore("at a save request")) {
    BrimbleDebug::Log("SaveLocal: per-key store flushed, blob write in {0} s", kWriteDelay);
  }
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
  SaveState& saved = Saved();
  const size_t count = saved.m_SaveKeys.size();

  // A copy not read in this run, or holding more keys than the dictionary, is left as it is.
  auto mayReplace = [&](CopyInfo& copy, const char* name) {
    if (copy.state == CopyState::NotLoaded) {
      BrimbleDebug::Log("The {0} was not loaded in this run; it is left as it is", name);
      return false;
    }
    if (count < copy.keys) {
      BrimbleDebug::LogWarning("The {0} holds {1} keys, more than the {2} of this run; it is left as it is", name,
                               copy.keys, count);
      return false;
    }
    return true;
  };

  SaveWriter::Job job;
  job.writeLocal = mayReplace(saved.local, "local blob");
  job.writeCloud = mayReplace(saved.cloud, "cloud copy");
  writePending_ = false;
  if (!job.writeLocal && !job.writeCloud) {
    ++saved.blobWrites;
    BrimbleDebug::Log("Save blob written: {0} keys", count);
    return;
  }
  // The records as they are now; the text is made and written on the writer thread.
  job.entries = saved.m_SaveKeys.entries();
  if (job.writeCloud) job.cloud = CloudSave::TargetFor(kCloudVariable);
  if (!saved.writer) saved.writer = std::make_unique<SaveWriter>();
  saved.writer->Submit(std::move(job));
  ++saved.writesOut;
  saved.handedOverFrame = world().time().frameCount;
}

void PlatformMobile::Update() {
  const SaveState& saved = Saved();
  // A write handed over in this frame is left to run while the frame goes on.
  if (saved.writesOut > 0 && saved.handedOverFrame < world().time().frameCount) CollectWrites();
}

void PlatformMobile::CollectWrites() {
  SaveState& saved = Saved();
  if (saved.writesOut == 0 || !saved.writer) return;
  std::vector<SaveWriter::Result> results = saved.writer->Collect(true);
  saved.writesOut = 0;
  for (const SaveWriter::Result& r : results) ApplyWrite(r);
}

void PlatformMobile::ApplyWrite(const SaveWriter::Result& r) {
  SaveState& saved = Saved();
  const CopyState written = r.count == 0 ? CopyState::Hollow : CopyState::Records;
  bool ok = true;
  if (r.wroteLocal) {
    if (r.localOk) {
      saved.perKeyStoreReported = false;
      saved.local = {written, r.count, false};
    } else {
      ok = false;
      ReportOnce(saved.perKeyStoreReported, "The per-key store could not be written with the save blob: " +
                                                r.localError +
                                                "; the values are kept in memory and written at the next save");
    }
  }
  if (r.wroteCloud) {
    CloudSave::SetString(kCloudVariable, r.cloudText);
    if (r.cloudOk) {
      saved.cloud = {written, r.count, false};
      saved.cloudWriteReported = false;
    } else {
      ok = false;
      ReportOnce(saved.cloudWriteReported,
                 "The cloud copy could not be written: " + r.cloudError + "; it is written again at the next save");
    }
  }
  // A failed write stays pending, so the next request (or the quit) tries again.
  if (!ok) {
    writePending_ = true;
    return;
  }
  ++saved.blobWrites;
  BrimbleDebug::Log("Save blob written: {0} keys", r.count);
}

void PlatformMobile::OnApplicationQuit() {
  // The write-behind would come too late: the program ends this frame. A write already handed
  // over is waited for (a failed one is pending again and tried once more).
  CollectWrites();
  if (writePending_ && m_SaveLoaded) {
    BrimbleDebug::Log("Quitting with a save pending: writing it now");
    WriteBlob();
    CollectWrites();
  }
}

void PlatformMobile::DeleteSave() {
  // A write still running would bring the old progress back after the reset.
  CollectWrites();
  SaveState& saved = Saved();
  saved.m_SaveKeys.Clear();
  saved.keysSetThisRun.clear();
  engine::Preferences::DeleteAll();
  if (FlushPerKeyStore("at the reset")) saved.local = {CopyState::Absent, 0, false};
  CloudSave::SetString(kCloudVariable, "");
  if (CloudSave::Save()) {
    saved.cloud = {CopyState::Absent, 0, false};
  } else {
    ReportOnce(saved.cloudWriteReported, "The cloud copy could not be reset: " + CloudSave::LastError());
  }
  // A cloud load asked for before the reset would bring the old progress back.
  ++loadGeneration_;
}

// --- Loading ---

struct PlatformMobile::ReadCopy {
  CopyState state = CopyState::Absent;
  SaveDictionary keys;
};

PlatformMobile::ReadCopy PlatformMobile::ReadStoredCopy(std::string_view text) {
  ReadCopy copy;
  if (text.empty()) return copy;
  std::optional<SaveDictionary> keys = SaveGame::ConvertByteArrayToDictionary(text);
  if (!keys) {
    copy.state = CopyState::Unreadable;
  } else {
    copy.state = keys->empty() ? CopyState::Hollow : CopyState::Records;
    copy.keys = std::move(*keys);
  }
  return copy;
}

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
  // Without a sign-in the cloud copy is not read, so it is not written either.
  CollectWrites();
  FinishLoad(nullptr, ReadStoredCopy(engine::Preferences::GetString(kGameSaveKey)));
}

void PlatformMobile::ProcessCloudSave(bool success) {
  BrimbleDebug::Log(std::string("ProcessCloudSave: ") + TrueFalse(success));
  if (!isLoading_) return;  // Not ours: no load was asked for
  isLoading_ = false;
  if (cloudListener_) CloudSave::OnLoadComplete.Unsubscribe(cloudListener_);
  cloudListener_ = 0;

  if (cloudLoadGeneration_ != loadGeneration_) {
    // The progress was reset while this load was out: what it read is the old progress, and the
    // copies are the reset's.
    BrimbleDebug::LogWarning("The cloud load was asked for before the save was reset; its copy is dropped");
    ReadCopy reset;
    FinishLoad(&reset, reset);
    return;
  }

  // The copies are read as the writes handed over left them.
  CollectWrites();
  ReadCopy local = ReadStoredCopy(engine::Preferences::GetString(kGameSaveKey));
  if (!success) {
    FinishLoad(nullptr, local);
    return;
  }
  ReadCopy cloud = ReadStoredCopy(SaveGame::UnescapeFromCloud(CloudSave::GetString(kCloudVariable)));
  FinishLoad(&cloud, local);
}

void PlatformMobile::FinishLoad(const ReadCopy* cloud, const ReadCopy& local) {
  SaveState& saved = Saved();
  SaveDictionary& keys = saved.m_SaveKeys;

  // The cloud copy's records first, then what only the local blob holds, then what an earlier
  // load of this run gave, then this run's own values over all of it.
  SaveDictionary loaded;
  loaded.Reserve(200);
  auto addMissing = [&loaded](const SaveDictionary& from) {
    for (const auto& [key, value] : from.entries()) {
      if (!loaded.Find(key)) loaded.Set(key, value);
    }
  };
  if (cloud) addMissing(cloud->keys);
  addMissing(local.keys);
  if (m_SaveLoaded) addMissing(keys);
  for (const std::string& key : saved.keysSetThisRun) {
    if (const SaveValue* v = keys.Find(key)) loaded.Set(key, *v);
  }

  // A copy that could not be read, or one that holds nothing while the other holds records, is
  // reported once; the next write repairs it from the fuller dictionary.
  const bool otherHasRecords[2] = {local.state == CopyState::Records,
                                   cloud && cloud->state == CopyState::Records};
  auto note = [&](CopyInfo& info, const ReadCopy& read, const char* name, bool otherRecords) {
    info.state = read.state;
    info.keys = read.keys.size();
    bool trouble = read.state == CopyState::Unreadable || (read.state == CopyState::Hollow && otherRecords);
    if (trouble && !info.reported) {
      info.reported = true;
      std::string text = std::string("The ") + name +
                         (read.state == CopyState::Unreadable ? " cannot be read" : " holds no records") +
                         "; it is left as it is and written again from the fuller copy at the next save";
      BrimbleDebug::LogWarning(text);
      std::fprintf(stderr, "countersteer: %s\n", text.c_str());
    }
  };
  note(saved.local, local, "local blob", otherHasRecords[1]);
  if (cloud) note(saved.cloud, *cloud, "cloud copy", otherHasRecords[0]);

  bool repair = !(local.state == CopyState::Records && local.keys == loaded) ||
                (cloud && !(cloud->state == CopyState::Records && cloud->keys == loaded));
  if (loaded.empty()) repair = false;  // Nothing better to write over any copy
  keys = std::move(loaded);
  m_SaveLoaded = true;
  BrimbleDebug::Log("Save loaded: {0} keys", keys.size());
  if (repair) SaveLocal();
}

}  // namespace game
