// The save's writer thread: the blob and the cloud copy written off the main thread in the order
// handed over, with the bytes the main thread would have written, every write made before the
// writer ends, and each outcome taken back by the main thread in the frame after the hand-over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/save/SaveWriter.h"

namespace {

using game::CloudSave;
using game::PlatformMobile;
using game::SaveDictionary;
using game::SaveGame;
using game::SaveValue;
using game::SaveWriter;

class SaveWriterTest : public testsupport::FrameTest {
 protected:
  // A dictionary of `n` keys, with quotes and markup in a string value.
  static SaveDictionary Keys(int n) {
    SaveDictionary d;
    for (int k = 0; k < n; ++k) d.Set("KEY_" + std::to_string(k), int32_t{k * 3});
    d.Set("NAME", std::string("the \"quoted\" <name> & more"));
    d.Set("RATE", 0.25f);
    return d;
  }
  SaveWriter::Job Job(const SaveDictionary& d, bool local = true, bool cloud = true) {
    SaveWriter::Job job;
    job.entries = d.entries();
    job.writeLocal = local;
    job.writeCloud = cloud;
    job.cloud = CloudSave::TargetFor(PlatformMobile::kCloudVariable);
    return job;
  }
  std::string CloudFile() {
    return engine::Files::ReadAll(dir.path() / "cloud" / PlatformMobile::kCloudVariable).value_or("(none)");
  }
};

TEST_F(SaveWriterTest, WritesInTheOrderHandedOverWithTheMainThreadsBytes) {
  SaveWriter writer;
  for (int n = 1; n <= 12; ++n) writer.Submit(Job(Keys(n)));
  std::vector<SaveWriter::Result> results = writer.Collect(true);
  ASSERT_EQ(results.size(), 12u);
  for (size_t k = 0; k < results.size(); ++k) {
    EXPECT_EQ(results[k].count, k + 3) << "in the order handed over";
    EXPECT_TRUE(results[k].wroteLocal && results[k].localOk && results[k].wroteCloud && results[k].cloudOk);
  }
  // The text escaped before the padding is the padded blob escaped.
  const std::string blob = SaveGame::ConvertDictionaryToByteArray(Keys(12));
  const std::string cloud = SaveGame::EscapeForCloud(blob);
  EXPECT_EQ(engine::Preferences::GetString(PlatformMobile::kGameSaveKey), blob);
  EXPECT_EQ(CloudFile(), cloud);
  EXPECT_EQ(results.back().cloudText, cloud);
  EXPECT_EQ(writer.outstanding(), 0u);
}

TEST_F(SaveWriterTest, OnlyTheCopiesAskedForAndAFailureWithItsReason) {
  SaveWriter writer;
  writer.Submit(Job(Keys(2), true, false));
  CloudSave::SetFail(true);
  writer.Submit(Job(Keys(4), false, true));
  std::vector<SaveWriter::Result> results = writer.Collect(true);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(results[0].wroteLocal && results[0].localOk);
  EXPECT_FALSE(results[0].wroteCloud);
  EXPECT_EQ(CloudFile(), "(none)");
  EXPECT_FALSE(results[1].wroteLocal);
  EXPECT_TRUE(results[1].wroteCloud);
  EXPECT_FALSE(results[1].cloudOk);
  EXPECT_EQ(results[1].cloudError, "the cloud service is set to fail");
  EXPECT_EQ(engine::Preferences::GetString(PlatformMobile::kGameSaveKey),
            SaveGame::ConvertDictionaryToByteArray(Keys(2)));
}

TEST_F(SaveWriterTest, EndingTheWriterMakesEveryWriteHandedOver) {
  {
    SaveWriter writer;
    for (int n = 1; n <= 8; ++n) writer.Submit(Job(Keys(n * 10)));
  }
  EXPECT_EQ(engine::Preferences::GetString(PlatformMobile::kGameSaveKey),
            SaveGame::ConvertDictionaryToByteArray(Keys(80)));
  EXPECT_EQ(CloudFile(), SaveGame::EscapeForCloud(SaveGame::ConvertDictionaryToByteArray(Keys(80))));
}

// The write-behind hands the write over in one frame and reports it ("Save blob written", the
// count) in the next, every run alike.
TEST_F(SaveWriterTest, TheOutcomeIsTakenBackInTheNextFrame) {
  PlatformMobile* p = platform();
  p->ProcessAuthentication(true);
  Advance(2 * testsupport::kFrame);
  ASSERT_TRUE(p->IsSaveGameLoaded());
  int before = PlatformMobile::blobWrites();
  game::SaveGame::SetInt("GAME_MODE", 4);
  game::SaveGame::Save();
  int handedOver = -1, reported = -1;
  for (int frame = 0; frame < 200 && reported < 0; ++frame) {
    world->Tick(testsupport::kFrame);
    if (handedOver < 0 && !p->writePending()) handedOver = frame;
    if (PlatformMobile::blobWrites() != before) reported = frame;
  }
  ASSERT_GE(handedOver, 0);
  EXPECT_EQ(reported, handedOver + 1);
  EXPECT_EQ(PlatformMobile::blobWrites(), before + 1);
  auto blob = SaveGame::ConvertByteArrayToDictionary(engine::Preferences::GetString(PlatformMobile::kGameSaveKey));
  ASSERT_TRUE(blob.has_value());
  EXPECT_EQ(*blob->Find("GAME_MODE"), SaveValue(int32_t{4}));
}

}  // namespace
