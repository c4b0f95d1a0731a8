// No stored copy is ever thrown away: the local blob and the cloud copy in every state a start
// can find them, with every sign-in answer at both timings, and a per-key store that cannot be
// written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/save/SaveGame.h"

namespace {

using game::CloudSave;
using game::PlatformMobile;
using game::SaveDictionary;
using game::SaveGame;
using game::SaveValue;

constexpr const char* kRoot =
    "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ArrayOfKeyValuePairSerializeable "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">";
constexpr const char* kEnd = "</ArrayOfKeyValuePairSerializeable>";

SaveDictionary Keys(const char* stem, int count, int base) {
  SaveDictionary d;
  for (int i = 0; i < count; ++i) d.Set(std::string(stem) + std::to_string(i), int32_t{base + i});
  return d;
}

std::string Blob(const SaveDictionary& d) { return SaveGame::ConvertDictionaryToByteArray(d); }

std::string Nested(int depth) {
  std::string text = kRoot;
  text.reserve(text.size() + static_cast<size_t>(depth) * 7 + 64);
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  return text + kEnd;
}

// A stored copy as a start may find it: its text and the records a reader must keep.
struct Stored {
  const char* name;
  std::string text;
  SaveDictionary keys;
  bool troubled;  // Hollow or unreadable: reported when the other copy has records
};

std::vector<Stored> CloudStates() {
  return {
      {"no cloud copy", "", {}, false},
      {"3-key cloud copy", Blob(Keys("CLOUD_", 3, 100)), Keys("CLOUD_", 3, 100), false},
      {"40-key cloud copy", Blob(Keys("CLOUD_", 40, 100)), Keys("CLOUD_", 40, 100), false},
      {"right root, no records", std::string(kRoot) + kEnd, {}, true},
      {"junk child", std::string(kRoot) + "<junk>x</junk>" + kEnd, {}, true},
      {"a million nested elements", Nested(1000000), {}, true},
      {"document type declaration",
       "<?xml version=\"1.0\"?><!DOCTYPE ArrayOfKeyValuePairSerializeable [<!ENTITY e \"x\">]>" +
           Blob(Keys("DOCTYPE_", 2, 0)).substr(3),
       {}, true},
      {"not xml", "\x01\x02 not a save", {}, true},
  };
}

std::vector<Stored> LocalStates() {
  return {
      {"no local blob", "", {}, false},
      {"40-key local blob", Blob(Keys("LOCAL_", 40, 200)), Keys("LOCAL_", 40, 200), false},
      {"hollow local blob", std::string(kRoot) + kEnd, {}, true},
  };
}

enum class Answer { SignedIn, SignInFails, CloudLoadFails };
const char* AnswerName(Answer a) {
  switch (a) {
    case Answer::SignedIn: return "signed in";
    case Answer::SignInFails: return "sign-in fails";
    default: return "cloud load fails";
  }
}

class SaveCopies : public testsupport::FrameTest {
 protected:
  static void StoreCloud(const std::string& text) {
    CloudSave::SetString(PlatformMobile::kCloudVariable, SaveGame::EscapeForCloud(text));
    ASSERT_TRUE(CloudSave::Save());
    CloudSave::SetString(PlatformMobile::kCloudVariable, "");
  }
  // The copies on disk and in the per-key store, read as a later start would.
  static std::optional<SaveDictionary> LocalBlob() {
    return SaveGame::ConvertByteArrayToDictionary(engine::Preferences::GetString(PlatformMobile::kGameSaveKey));
  }
  std::optional<SaveDictionary> CloudOnDisk() {
    std::optional<std::string> text = engine::Files::ReadAll(dir.path() / "cloud" / PlatformMobile::kCloudVariable);
    if (!text) return std::nullopt;
    return SaveGame::ConvertByteArrayToDictionary(SaveGame::UnescapeFromCloud(*text));
  }
  // A new start on the same data folder and per-key store.
  void Restart() {
    world->SendApplicationQuit();
    world.reset();
    world = std::make_unique<engine::World>();
  }
  void Respond(Answer a) {
    if (a == Answer::CloudLoadFails) CloudSave::SetFail(true);
    platform()->ProcessAuthentication(a != Answer::SignInFails);
    Advance(2 * testsupport::kFrame);
  }
};

TEST_F(SaveCopies, NoKeyIsLostWhateverTheCopiesAndTheSignIn) {
  engine::Log::SetEcho(false);
  for (const Stored& cloud : CloudStates()) {
    for (const Stored& local : LocalStates()) {
      for (Answer answer : {Answer::SignedIn, Answer::SignInFails, Answer::CloudLoadFails}) {
        for (bool late : {false, true}) {
          // The million-element copy costs most of a second a row: it is tried where it matters,
          // read beside the 40-key local blob.
          bool heavy = cloud.text.size() > 1000000;
          if (heavy && (local.keys.empty() || answer != Answer::SignedIn)) continue;
          std::string row = std::string(cloud.name) + " / " + local.name + " / " + AnswerName(answer) +
                            (late ? " / answer after the 3 s wait" : " / answer first");
          Fresh();
          StoreCloud(cloud.text);
          if (!local.text.empty()) engine::Preferences::SetString(PlatformMobile::kGameSaveKey, local.text);
          platform();

          testsupport::LogCapture log;
          testing::internal::CaptureStderr();
          if (!late) Respond(answer);
          // The run's own setting, saved at once.
          SaveGame::SetInt("SELECTED_CAR", 7);
          SaveGame::Save();
          if (late) {
            Advance(3.0);
            Respond(answer);
          }
          Advance(1.5);
          Restart();
          std::string err = testing::internal::GetCapturedStderr();

          // What the start found is all still stored, in one copy or the other.
          SaveDictionary expected = cloud.keys;
          for (const auto& [k, v] : local.keys.entries()) expected.Set(k, v);
          std::optional<SaveDictionary> blob = LocalBlob();
          std::optional<SaveDictionary> cloudAfter = CloudOnDisk();
          for (const auto& [k, v] : expected.entries()) {
            const SaveValue* inLocal = blob ? blob->Find(k) : nullptr;
            const SaveValue* inCloud = cloudAfter ? cloudAfter->Find(k) : nullptr;
            EXPECT_TRUE((inLocal && *inLocal == v) || (inCloud && *inCloud == v)) << row << ": " << k;
          }
          ASSERT_TRUE(blob.has_value()) << row;
          EXPECT_EQ(*blob->Find("SELECTED_CAR"), SaveValue(int32_t{7})) << row;
          // No copy holds fewer records than it did.
          EXPECT_GE(blob->size(), local.keys.size()) << row;
          if (!cloud.keys.empty()) {
            ASSERT_TRUE(cloudAfter.has_value()) << row;
            EXPECT_GE(cloudAfter->size(), cloud.keys.size()) << row;
          }
          // The cloud copy is written only when it was read.
          if (answer != Answer::SignedIn) {
            EXPECT_EQ(engine::Files::ReadAll(dir.path() / "cloud" / PlatformMobile::kCloudVariable),
                      SaveGame::EscapeForCloud(cloud.text))
                << row;
          }
          // A troubled copy read beside a fuller one is reported once, on stderr and in the log.
          bool cloudRead = answer == Answer::SignedIn;
          bool cloudTrouble = cloudRead && cloud.troubled && (cloud.text.find("<!DOCTYPE") != std::string::npos ||
                                                              cloud.text.find("not a save") != std::string::npos ||
                                                              !local.keys.empty());
          int reports = 0;
          for (const std::string& line : log.lines) reports += line.find("The cloud copy ") != std::string::npos &&
                                                               line.find("left as it is and written again") !=
                                                                   std::string::npos;
          EXPECT_EQ(reports, cloudTrouble ? 1 : 0) << row;
          EXPECT_EQ(err.find("countersteer: The cloud copy ") != std::string::npos, cloudTrouble) << row << err;
          EXPECT_EQ(err.find("Save blob written"), std::string::npos) << row;

          // The next signed-in start reads every key.
          CloudSave::SetFail(false);
          Respond(Answer::SignedIn);
          ASSERT_TRUE(platform()->IsSaveGameLoaded()) << row;
          for (const auto& [k, v] : expected.entries()) {
            EXPECT_EQ(SaveGame::GetInt(k, -1), std::get<int32_t>(v)) << row << ": " << k;
            EXPECT_NE(PlatformMobile::saveKeys().Find(k), nullptr) << row << ": " << k;
          }
          EXPECT_EQ(SaveGame::GetInt("SELECTED_CAR", -1), 7) << row;
        }
      }
    }
  }
  engine::Log::SetEcho(true);
}

// A per-key store whose commits fail while `failing` is set; everything else is a memory store.
class FailingStore final : public engine::PreferencesBackend {
 public:
  explicit FailingStore(bool& failing) : failing_(failing) {}
  std::optional<engine::PrefValue> Get(std::string_view key) override { return memory_->Get(key); }
  void Set(std::string_view key, const engine::PrefValue& value) override { memory_->Set(key, value); }
  bool Has(std::string_view key) override { return memory_->Has(key); }
  void Delete(std::string_view key) override { memory_->Delete(key); }
  void DeleteAll() override { memory_->DeleteAll(); }
  bool Save() override {
    ++saves;
    return !failing_;
  }
  std::string LastError() const override { return failing_ ? "attempt to write a readonly database" : ""; }
  int saves = 0;

 private:
  bool& failing_;
  std::unique_ptr<engine::PreferencesBackend> memory_ = engine::MakeMemoryPreferences();
};

TEST_F(SaveCopies, AFailedWriteIsReportedOnceNeverAsASuccessAndRetried) {
  engine::Log::SetEcho(false);
  bool failing = true;
  auto store = std::make_unique<FailingStore>(failing);
  FailingStore* failingStore = store.get();
  engine::Preferences::Use(std::move(store));
  PlatformMobile* p = platform();
  p->ProcessAuthentication(true);
  Advance(2 * testsupport::kFrame);

  testsupport::LogCapture log;
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    SaveGame::SetInt("GAME_SETTINGS_MUSIC_VOLUME", 40 + i);
    SaveGame::Save();
    Advance(1.5);
  }
  std::string err = testing::internal::GetCapturedStderr();
  int errLines = 0;
  for (char c : err) errLines += c == '\n';
  EXPECT_EQ(errLines, 1) << err;
  EXPECT_NE(err.find("countersteer: The per-key store could not be written"), std::string::npos) << err;
  EXPECT_NE(err.find("attempt to write a readonly database"), std::string::npos) << err;
  EXPECT_FALSE(log.Contains("Save blob written"));
  EXPECT_FALSE(log.Contains("per-key store flushed"));
  EXPECT_TRUE(p->writePending());
  // The setting chosen in this run is still there, in memory.
  EXPECT_EQ(SaveGame::GetInt("GAME_SETTINGS_MUSIC_VOLUME"), 42);

  // The store works again: the next save writes everything.
  failing = false;
  int saves = failingStore->saves;
  SaveGame::Save();
  Advance(1.5);
  EXPECT_GT(failingStore->saves, saves);
  EXPECT_TRUE(log.Contains("per-key store flushed"));
  EXPECT_TRUE(log.Contains("Save blob written: 1 keys"));
  EXPECT_FALSE(p->writePending());
  std::optional<SaveDictionary> blob = LocalBlob();
  ASSERT_TRUE(blob.has_value());
  EXPECT_EQ(*blob->Find("GAME_SETTINGS_MUSIC_VOLUME"), SaveValue(int32_t{42}));
  engine::Log::SetEcho(true);
}

TEST_F(SaveCopies, AFailedCloudWriteIsNotFollowedByASuccessLine) {
  engine::Log::SetEcho(false);
  PlatformMobile* p = platform();
  p->ProcessAuthentication(true);
  Advance(2 * testsupport::kFrame);
  CloudSave::SetFail(true);
  testsupport::LogCapture log;
  testing::internal::CaptureStderr();
  SaveGame::SetInt("SELECTED_COLOR", 3);
  SaveGame::Save();
  Advance(1.5);
  SaveGame::Save();
  Advance(1.5);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "countersteer: The cloud copy could not be written: the cloud service is set to fail; it is "
                 "written again at the next save\n");
  EXPECT_FALSE(log.Contains("Save blob written"));
  EXPECT_TRUE(p->writePending());
  CloudSave::SetFail(false);
  SaveGame::Save();
  Advance(1.5);
  EXPECT_TRUE(log.Contains("Save blob written: 1 keys"));
  engine::Log::SetEcho(true);
}

}  // namespace

namespace {

TEST_F(SaveCopies, TheCloudCopyIsWrittenThroughATemporaryFileOfThisProcessOnly) {
  // Another program on the same data folder holds the shared temporary names.
  std::filesystem::create_directories(dir.path() / "cloud" / "CloudSave.tmp");
  CloudSave::SetString(PlatformMobile::kCloudVariable, "copy");
  ASSERT_TRUE(CloudSave::Save()) << CloudSave::LastError();
  EXPECT_EQ(engine::Files::ReadAll(dir.path() / "cloud" / PlatformMobile::kCloudVariable), "copy");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "cloud")) {
    EXPECT_TRUE(entry.path().filename() == "CloudSave" || entry.path().filename() == "CloudSave.tmp")
        << entry.path();
  }
}

}  // namespace
