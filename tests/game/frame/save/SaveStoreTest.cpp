// The save store: reads and writes, loading at sign-in, the write-behind and the reset.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/frame/FrameFixture.h"
#include "game/frame/startup/Gdpr.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace {

using game::CloudSave;
using game::PlatformMobile;
using game::SaveDictionary;
using game::SaveGame;
using game::SaveValue;
using testsupport::FrameTest;
using testsupport::LogCapture;

// Both stored copies hold the same dictionary in different wrappings: the local blob sits in
// Preferences as converted text, while the cloud variable holds that text escaped once more. The
// helpers undo the wrapping, so tests can compare the two copies as dictionaries.
class SaveStore : public FrameTest {
 protected:
  // A signed-in platform whose save has loaded (both copies read, so both are written).
  PlatformMobile* LoadedPlatform() {
    PlatformMobile* p = platform();
    p->ProcessAuthentication(true);
    Advance(2 * testsupport::kFrame);
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void.
    EXPECT_TRUE(p->IsSaveGameLoaded());
    return p;
  }
  // The stored copies, read back.
  static std::optional<SaveDictionary> LocalBlob() {
    // Text that does not parse gives an empty optional, which is also how the tests see that
    // nothing has been written yet.
    return SaveGame::ConvertByteArrayToDictionary(engine::Preferences::GetString(PlatformMobile::kGameSaveKey));
  }
  static std::optional<SaveDictionary> CloudCopy() {
    return SaveGame::ConvertByteArrayToDictionary(
        SaveGame::UnescapeFromCloud(CloudSave::GetString(PlatformMobile::kCloudVariable)));
  }
  // Stores a cloud copy on disk, as an earlier run would have.
  static void StoreCloudCopy(const SaveDictionary& d) {
    // Convert first, then escape: CloudCopy() undoes these steps in the opposite order.
    CloudSave::SetString(PlatformMobile::kCloudVariable,
                         SaveGame::EscapeForCloud(SaveGame::ConvertDictionaryToByteArray(d)));
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(CloudSave::Save());
    CloudSave::SetString(PlatformMobile::kCloudVariable, "");  // Only the load brings it back
  }
};

// The wait runs in scaled time and restarts at each request, but never ends before a full unscaled
// second. At scale 1 it is 1.1 s, at 0.01 it is 1.1 / 0.01 = 110 s. At scale 3 it would be about
// 0.37 s, so the one-second floor decides. With requests at 0 and 1.05 s, the second arrives just
// before the first wait ends, and the single write falls at about 2.15 s.
TEST_F(SaveStore, WriteBehindWritesOnceAfterTheLatestRequest) {
  struct Case {
    const char* name;
    float timeScale;
    std::vector<double> requests;  // s of unscaled time after the first frame
    double writeAfterLast;         // s of unscaled time from the last request to the write; <0: none
  };
  const Case cases[] = {
      {"ten requests 0.1 s apart", 1.0f, {0, .1, .2, .3, .4, .5, .6, .7, .8, .9}, 1.1},
      {"two requests 1.05 s apart", 1.0f, {0, 1.05}, 1.1},
      {"time scale 0.01", 0.01f, {0}, 110.0},
      {"wait ending 60.5 s after the request", 1.1f / 60.5f, {0}, 60.5},
      {"time scale 3: still a second of quiet", 3.0f, {0}, 1.0},
      {"time scale 0: the wait never ends", 0.0f, {0}, -1.0},
  };
  for (const Case& c : cases) {
    Fresh();
    PlatformMobile* p = LoadedPlatform();
    world->time().timeScale = c.timeScale;
    int before = PlatformMobile::blobWrites();
    std::vector<double> writes;
    size_t next = 0;
    double start = world->time().unscaledTime;
    // Runs 2 s past the expected write so that a second one would be caught: ten requests give 0.9
    // + 1.1 + 2.0 = 4.0 s. The case that must never write is watched for 200 s after its request.
    double end = c.requests.back() + (c.writeAfterLast < 0 ? 200.0 : c.writeAfterLast + 2.0);
    while (world->time().unscaledTime - start < end) {
      double now = world->time().unscaledTime - start;
      // Each request goes out in the first frame at or after its time, at most one per frame. The
      // 1e-9 absorbs rounding in the time subtraction, which could otherwise push a request one
      // frame late.
      if (next < c.requests.size() && now + 1e-9 >= c.requests[next]) {
        // The value is the request's index, so the stored blob shows which request's state was
        // written; for ten requests it must be 9.
        SaveGame::SetInt("SELECTED_CAR", static_cast<int32_t>(next));
        SaveGame::Save();
        ++next;
      }
      // The write is due when it is handed to the writer thread (its count comes a frame later).
      bool pending = p->writePending();
      world->Tick(testsupport::kFrame);
      // The flag is sampled on both sides of the tick, so a change from pending to not pending
      // places the hand-over in this frame.
      if (pending && !p->writePending()) writes.push_back(world->time().unscaledTime - start);
    }
    if (c.writeAfterLast < 0) {
      EXPECT_TRUE(writes.empty()) << c.name;
      // With time stopped the request is held, not dropped.
      EXPECT_TRUE(p->writePending()) << c.name;
    } else {
      ASSERT_EQ(writes.size(), 1u) << c.name;
      EXPECT_EQ(PlatformMobile::blobWrites() - before, 1) << c.name << ": one write";
      double after = writes[0] - c.requests.back();
      // Requests and writes both land on frame boundaries, hence the margin of two frames either
      // way.
      EXPECT_GE(after, c.writeAfterLast - 2 * testsupport::kFrame) << c.name;
      EXPECT_LE(after, c.writeAfterLast + 2 * testsupport::kFrame) << c.name;
      std::optional<SaveDictionary> blob = LocalBlob();
      ASSERT_TRUE(blob.has_value()) << c.name;
      EXPECT_EQ(*blob->Find("SELECTED_CAR"), SaveValue(static_cast<int32_t>(c.requests.size() - 1))) << c.name;
      // The local blob is known to hold a value here, so equality also requires that the cloud
      // copy exists and parses.
      EXPECT_EQ(CloudCopy(), blob) << c.name;
    }
  }
}

TEST_F(SaveStore, QuitWritesAPendingSaveAtOnce) {
  LoadedPlatform();
  SaveGame::SetInt("GAME_MODE", 2);
  SaveGame::Save();
  // Half a second is well short of the 1.1 s wait, so the request is still pending when the quit
  // arrives.
  Advance(0.5);
  EXPECT_FALSE(LocalBlob().has_value());
  world->SendApplicationQuit();
  // Read without advancing a frame: the quit has to finish the write before it returns, as no
  // later frame can be relied on.
  std::optional<SaveDictionary> blob = LocalBlob();
  ASSERT_TRUE(blob.has_value());
  EXPECT_EQ(*blob->Find("GAME_MODE"), SaveValue(int32_t{2}));
  EXPECT_EQ(CloudCopy(), blob);
  // Nothing is written twice when the routine ends after all.
  int writes = PlatformMobile::blobWrites();
  // Goes past the moment when the original wait would have ended, 1.1 s after the request.
  Advance(2.0);
  EXPECT_EQ(PlatformMobile::blobWrites(), writes);
}

TEST_F(SaveStore, SignInLoadsTheCloudCopyInALaterFrame) {
  SaveDictionary stored;
  stored.Set("SELECTED_CAR", int32_t{4});
  // The quotes check that a string value comes through both the conversion and the cloud escaping
  // unchanged.
  stored.Set("LANGUAGE_NAME", std::string("say \"hi\""));
  StoreCloudCopy(stored);
  PlatformMobile* p = platform();
  p->ProcessAuthentication(true);
  // No frame has passed since the sign-in, so the load must still be open here even though the
  // cloud copy is available.
  EXPECT_TRUE(p->isLoading());
  EXPECT_FALSE(p->IsSaveGameLoaded());
  p->ProcessAuthentication(true);  // A second answer while loading asks nothing more
  Advance(2 * testsupport::kFrame);
  EXPECT_TRUE(p->IsSaveGameLoaded());
  EXPECT_FALSE(p->isLoading());
  EXPECT_EQ(SaveGame::GetInt("SELECTED_CAR", -1), 4);
  EXPECT_EQ(SaveGame::GetString("LANGUAGE_NAME"), "say \"hi\"");
}

TEST_F(SaveStore, BadStoredCopiesLeaveAnEmptyLoadedSave) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"empty text", ""}, {"not xml", "not a save at all"},
                        {"wrong root", "<?xml version=\"1.0\"?><Settings><SELECTED_CAR>3</SELECTED_CAR></Settings>"}};
  for (const Case& c : cases) {
    // With the cloud working, the bad text is read from there; with it failing, the load falls
    // back to the same bad text in the local blob. Both paths must still end in the loaded state,
    // as writes are held back until then.
    for (bool cloudWorks : {true, false}) {
      Fresh();
      CloudSave::SetString(PlatformMobile::kCloudVariable, c.text);
      ASSERT_TRUE(CloudSave::Save());
      // Set only after the Save above, which has to succeed for the text to be stored.
      CloudSave::SetFail(!cloudWorks);
      engine::Preferences::SetString(PlatformMobile::kGameSaveKey, c.text);
      PlatformMobile* p = platform();
      p->ProcessAuthentication(true);
      Advance(2 * testsupport::kFrame);
      EXPECT_TRUE(p->IsSaveGameLoaded()) << c.name;
      // For the wrong root this means that SELECTED_CAR is not picked up, although the XML around
      // it is well formed.
      EXPECT_TRUE(PlatformMobile::saveKeys().empty()) << c.name;
    }
  }
}

TEST_F(SaveStore, FailedCloudLoadFallsBackToTheLocalBlob) {
  SaveDictionary local;
  local.Set("SELECTED_COLOR", int32_t{6});
  engine::Preferences::SetString(PlatformMobile::kGameSaveKey, SaveGame::ConvertDictionaryToByteArray(local));
  CloudSave::SetFail(true);
  PlatformMobile* p = platform();
  p->ProcessAuthentication(true);
  Advance(2 * testsupport::kFrame);
  EXPECT_TRUE(p->IsSaveGameLoaded());
  EXPECT_EQ(PlatformMobile::saveKeys(), local);
}

// Loading merges instead of replacing: a key set before the load beats its stored value, and
// stored keys that were not touched are kept. Here SELECTED_CAR stays 5 over the stored 2,
// WORLD_1_IS_UNLOCKED comes from the stored copy, and the float is new, which makes three keys.
// Writing before the merge would replace the stored copies with just the two early keys.
TEST_F(SaveStore, KeysSetBeforeALateLoadSurviveItAndNoBlobIsWrittenUntilThen) {
  SaveDictionary stored;
  stored.Set("WORLD_1_IS_UNLOCKED", int32_t{1});
  stored.Set("SELECTED_CAR", int32_t{2});
  StoreCloudCopy(stored);
  engine::Preferences::SetString(PlatformMobile::kGameSaveKey, SaveGame::ConvertDictionaryToByteArray(stored));
  PlatformMobile* p = platform();

  LogCapture log;
  SaveGame::SetInt("SELECTED_CAR", 5);
  SaveGame::SetFloat("TimeAirborneInFreeRoam", 1.5f);
  SaveGame::Save();
  EXPECT_TRUE(log.Contains("Tried to Set save key before loading save game: SELECTED_CAR"));
  int writes = PlatformMobile::blobWrites();
  // Well past the 1.1 s wait, so it is the unloaded state that holds the write back.
  Advance(3.0);
  EXPECT_EQ(PlatformMobile::blobWrites(), writes);
  // The stored copies still hold everything they held.
  EXPECT_EQ(LocalBlob(), stored);

  p->ProcessAuthentication(true);
  Advance(2 * testsupport::kFrame);
  ASSERT_TRUE(p->IsSaveGameLoaded());
  EXPECT_EQ(SaveGame::GetInt("WORLD_1_IS_UNLOCKED"), 1);
  EXPECT_EQ(SaveGame::GetInt("SELECTED_CAR"), 5);
  EXPECT_EQ(SaveGame::GetFloat("TimeAirborneInFreeRoam"), 1.5f);
  // Save is not called again: the write after the load must come from the request made before it.
  Advance(1.2);
  EXPECT_EQ(PlatformMobile::blobWrites(), writes + 1);
  std::optional<SaveDictionary> blob = LocalBlob();
  ASSERT_TRUE(blob.has_value());
  EXPECT_EQ(blob->size(), 3u);
  EXPECT_EQ(*blob->Find("WORLD_1_IS_UNLOCKED"), SaveValue(int32_t{1}));
  EXPECT_EQ(*blob->Find("SELECTED_CAR"), SaveValue(int32_t{5}));
  EXPECT_EQ(CloudCopy(), blob);
}

// Even a quit, which otherwise writes a pending save at once, must leave the stored copies alone
// while the save has not loaded. The blob is compared as raw text, so it need not parse.
TEST_F(SaveStore, NothingIsWrittenWhileTheSaveHasNotLoaded) {
  engine::Preferences::SetString(PlatformMobile::kGameSaveKey, "the fuller copy of an earlier run");
  platform();
  int writes = PlatformMobile::blobWrites();
  SaveGame::SetInt("GAME_MODE", 1);
  SaveGame::Save();
  Advance(3.0);
  world->SendApplicationQuit();
  EXPECT_EQ(PlatformMobile::blobWrites(), writes);
  EXPECT_EQ(engine::Preferences::GetString(PlatformMobile::kGameSaveKey), "the fuller copy of an earlier run");
  EXPECT_EQ(CloudSave::GetString(PlatformMobile::kCloudVariable), "");
  // The value itself is kept at once in the per-key store.
  EXPECT_EQ(engine::Preferences::GetInt("GAME_MODE"), 1);
}

TEST_F(SaveStore, DeleteSaveClearsEveryKeyAndTheCloudCopy) {
  LoadedPlatform();
  // These four keys go straight into Preferences, bypassing SaveGame, so the reset has to clear
  // more than the keys held in the save dictionary.
  engine::Preferences::SetInt(game::Gdpr::kApplicableKey, 1);
  engine::Preferences::SetInt(game::Gdpr::kConsentGivenKey, 1);
  engine::Preferences::SetInt("brimbleReview_launchCount", 7);
  engine::Preferences::SetString("brimbleReview_lastLaunchDateTime", "2024-01-02");
  SaveGame::SetInt("HAS_COMPLETED_GAME", 1);
  SaveGame::Save();
  Advance(1.2);
  // Makes sure there is a cloud copy to delete; otherwise the last check would pass without
  // proving anything.
  ASSERT_TRUE(CloudCopy().has_value());

  SaveGame::DeleteSave();
  for (const char* key : {game::Gdpr::kApplicableKey, game::Gdpr::kConsentGivenKey, "brimbleReview_launchCount",
                          "brimbleReview_lastLaunchDateTime", "HAS_COMPLETED_GAME", PlatformMobile::kGameSaveKey}) {
    EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
  }
  EXPECT_EQ(SaveGame::GetInt("HAS_COMPLETED_GAME", -1), -1);
  EXPECT_TRUE(PlatformMobile::saveKeys().empty());
  EXPECT_TRUE(platform()->IsSaveGameLoaded());
  EXPECT_EQ(CloudSave::GetString(PlatformMobile::kCloudVariable), "");
}

TEST_F(SaveStore, ResetDuringACloudLoadKeepsTheOldCopyOut) {
  SaveDictionary stored;
  stored.Set("HAS_COMPLETED_GAME", int32_t{1});
  StoreCloudCopy(stored);
  // Keeps the load unanswered until CompleteHeldLoad, so the reset falls between the request and
  // its answer.
  CloudSave::SetHoldLoads(true);
  PlatformMobile* p = platform();
  p->ProcessAuthentication(true);
  Advance(0.5);
  SaveGame::DeleteSave();
  SaveGame::SetInt("SELECTED_CAR", 1);  // Set after the reset, before the load answers
  CloudSave::CompleteHeldLoad(true);
  Advance(2 * testsupport::kFrame);
  EXPECT_TRUE(p->IsSaveGameLoaded());
  // The late answer carries the value 1 from before the reset; merging it would bring the deleted
  // progress back.
  EXPECT_EQ(SaveGame::GetInt("HAS_COMPLETED_GAME", -1), -1);
  EXPECT_EQ(SaveGame::GetInt("SELECTED_CAR", -1), 1);
}

TEST_F(SaveStore, ReadsPreferThePerKeyStoreAndNeverFail) {
  LoadedPlatform();
  // Set directly in the loaded dictionary, so the per-key store has no entry and the reads must
  // fall through to it.
  PlatformMobile::saveKeys().Set("AIR", 2.5f);
  PlatformMobile::saveKeys().Set("COUNT", int32_t{3});
  PlatformMobile::saveKeys().Set("NAME", std::string("x"));
  LogCapture log;
  // A value of another type is not converted: 2.5 read as an int gives the default, not 2.
  EXPECT_EQ(SaveGame::GetInt("AIR", -1), -1);
  EXPECT_EQ(SaveGame::GetString("COUNT", "default"), "default");
  EXPECT_EQ(SaveGame::GetFloat("NAME", -1.0f), -1.0f);
  int errors = 0;
  // The getters for int, string and float all log the same "GetInt error:" prefix, so the three
  // mismatched reads above give three lines.
  for (const std::string& line : log.lines) errors += line.find("GetInt error:") != std::string::npos;
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(SaveGame::GetFloat("AIR"), 2.5f);
  EXPECT_EQ(SaveGame::GetInt("COUNT"), 3);
  EXPECT_EQ(SaveGame::GetString("NAME"), "x");

  // The per-key store answers first.
  engine::Preferences::SetInt("COUNT", 9);
  EXPECT_EQ(SaveGame::GetInt("COUNT"), 9);
  SaveGame::SetFloat("SPEED", 0.1f);
  EXPECT_EQ(SaveGame::GetFloat("SPEED"), 0.1f);
  // With the dictionary emptied, the value can only come from the per-key store, which must return
  // the float exactly.
  PlatformMobile::saveKeys().Clear();
  EXPECT_EQ(SaveGame::GetFloat("SPEED"), 0.1f);
}

// The space at the end of the constant is part of the stored key. Trimming it would lose the
// values saved under it, so neither spelling may answer for the other, in either store.
TEST_F(SaveStore, TheTrailingSpaceKeyIsItsOwnKey) {
  LoadedPlatform();
  constexpr std::string_view spaced = game::PlayerPrefsConstants::WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP;
  ASSERT_EQ(spaced, "WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP ");
  SaveGame::SetInt(spaced, 1);
  EXPECT_EQ(SaveGame::GetInt(spaced), 1);
  EXPECT_EQ(SaveGame::GetInt("WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP", -1), -1);
  // Both stores are emptied so that only the spelling without the space exists for the last read.
  PlatformMobile::saveKeys().Clear();
  engine::Preferences::DeleteAll();
  engine::Preferences::SetInt("WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP", 4);
  EXPECT_EQ(SaveGame::GetInt(spaced, -1), -1);
}

TEST_F(SaveStore, ReadsBeforeTheLoadWarnWithTheKey) {
  platform();
  LogCapture log;
  EXPECT_EQ(SaveGame::GetInt("GAME_MODE", 7), 7);
  EXPECT_TRUE(log.Contains("Tried to Get save key before loading save game: GAME_MODE"));
}

TEST(PlayerPrefsConstants, HoldsEveryKeyOnce) {
  const auto& all = game::PlayerPrefsConstants::kAll;
  // A new key must be added to this count, and to the converted count below if
  // IsConvertedByNewSave accepts it; at present 183 - 174 = 9 keys are not converted.
  EXPECT_EQ(all.size(), 183u);
  std::set<std::string_view> unique(all.begin(), all.end());
  EXPECT_EQ(unique.size(), all.size());
  int spaced = 0;
  for (std::string_view k : all) spaced += k.back() == ' ';
  EXPECT_EQ(spaced, 1);
  EXPECT_EQ(all.front(), "GAME_MODE");
  EXPECT_EQ(all.back(), "WORLD_6_IS_UNLOCKED");
  int converted = 0;
  for (std::string_view k : all) converted += game::PlayerPrefsConstants::IsConvertedByNewSave(k);
  EXPECT_EQ(converted, 174);
}

}  // namespace
