// Streamed clips (Ogg Vorbis music) on OpenAL Soft's loopback device: found by resource path,
// played on a source's main voice from a queue refilled every frame, to their end or round and
// round, with the same few buffers however long the track; bad files are refused.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStreamPlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OggVorbisStream.h"
#include "engine/audio/SignalAnalysis.h"
#include "engine/core/Resources.h"
#include "support/Fixtures.h"
#include "support/OggWriter.h"

using namespace engine;
using testsupport::Step;

namespace {

class AudioStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = Resources::AssetRoot();
    Resources::SetAssetRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "Resources/Music");
    ASSERT_TRUE(testsupport::WriteOggTone(File("Music/Band!Two_Seconds"), 2.0, 440.0));
    ASSERT_TRUE(testsupport::WriteOggTone(File("Music/Mono"), 0.5, 300.0, 1, 16000));
    audio_ = &world_.GetOrCreateSystem<AudioSystem>();
    ASSERT_TRUE(audio_->loopback());
    world_.CreateObject("Main Camera")->AddComponent<AudioListener>();
  }
  void TearDown() override { Resources::SetAssetRoot(oldRoot_); }

  std::filesystem::path File(const std::string& path) const { return dir_.path() / "Resources" / (path + ".ogg"); }

  AudioSource* MakeSource(const char* clip) {
    auto* s = world_.CreateObject("Music")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Load(clip);
    return s;
  }

  // Level in dB of the captured mix from `from` s to `to` s.
  float LevelBetween(double from, double to) const {
    std::vector<float> mono = SignalAnalysis::Mono(audio_->captured(), 2);
    size_t a = static_cast<size_t>(from * AudioSystem::kSampleRate), b = static_cast<size_t>(to * AudioSystem::kSampleRate);
    b = std::min(b, mono.size());
    return a < b ? SignalAnalysis::LevelDb(mono.data() + a, b - a) : SignalAnalysis::kSilenceDb;
  }

  testsupport::TempDir dir_;
  std::filesystem::path oldRoot_;
  World world_;
  AudioSystem* audio_ = nullptr;
};

}  // namespace

TEST_F(AudioStreamTest, AnOggFileLoadsAsAStreamedClipWithItsNameLengthAndNoSamples) {
  auto clip = AudioClip::Load("Music/Band!Two_Seconds");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(clip->streamed());
  EXPECT_EQ(clip->name(), "Band!Two_Seconds");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_NEAR(clip->length(), 2.0f, 0.01f);
  EXPECT_TRUE(clip->samples().empty());
  // One copy while anything holds it.
  EXPECT_EQ(AudioClip::Load("Music/Band!Two_Seconds"), clip);
}

TEST_F(AudioStreamTest, AStreamPlaysItsToneToTheEndAndStops) {
  AudioSource* music = MakeSource("Music/Band!Two_Seconds");
  audio_->SetCapture(true);
  music->Play();
  EXPECT_TRUE(music->isPlaying());
  Step(world_, 64);  // 1 s
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 1.0f, 0.05f);
  // The tone comes through whole: its pitch, at its level (0.5 of full scale is about -9 dB).
  std::vector<float> mono = SignalAnalysis::Mono(audio_->captured(), 2);
  ASSERT_GE(mono.size(), 24000u);
  EXPECT_NEAR(SignalAnalysis::Fundamental(mono.data() + 12000, 12000, AudioSystem::kSampleRate, 100.0f, 1000.0f), 440.0f, 5.0f);
  EXPECT_NEAR(LevelBetween(0.1, 0.9), -9.0f, 1.5f);
  Step(world_, 72);  // Past 2 s
  EXPECT_FALSE(music->isPlaying());
  EXPECT_LT(LevelBetween(2.05, 2.1), -80.0f);
}

TEST_F(AudioStreamTest, ALoopingStreamGoesRoundAndKeepsItsFewBuffers) {
  AudioSource* music = MakeSource("Music/Mono");
  music->loop = true;
  audio_->SetCapture(true);
  music->Play();
  // 0.5 s clip, 6 s of play: round twelve times without a gap.
  Step(world_, 6 * 64);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->time(), 0.5f);
  // No gap where it comes round: every tenth of a second sounds (the mono tone at 0.5 sits near
  // -13.5 dB in the stereo mix).
  for (double t = 4.0; t < 5.9; t += 0.1) ASSERT_GT(LevelBetween(t, t + 0.1), -16.0f) << t;
  // Every voice that sounds is the one main voice.
  EXPECT_EQ(music->voiceCount(), 1);
  EXPECT_EQ(audio_->PlayingVoices().size(), 1u);
  EXPECT_FALSE(audio_->PlayingVoices()[0].looping);  // The decoder loops, not the voice
}

TEST_F(AudioStreamTest, StopPauseSetTimeAndOneShotsOnAStream) {
  AudioSource* music = MakeSource("Music/Band!Two_Seconds");
  music->Play();
  Step(world_, 16);
  music->Pause();
  EXPECT_FALSE(music->isPlaying());
  Step(world_, 64);
  music->UnPause();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.25f, 0.05f);
  music->SetTime(1.5f);
  EXPECT_NEAR(music->time(), 1.5f, 0.05f);
  Step(world_, 48);  // To its end from 1.5 s
  EXPECT_FALSE(music->isPlaying());
  music->Play();  // From the start again
  Step(world_, 2);
  EXPECT_TRUE(music->isPlaying());
  music->Stop();
  EXPECT_FALSE(music->isPlaying());
  // A streamed clip is no one-shot.
  music->PlayOneShot();
  EXPECT_EQ(music->voiceCount(), 0);
}

TEST_F(AudioStreamTest, ALongStreamHoldsOnlyItsQueue) {
  // A minute of music plays through the same buffers: the queue never grows with the track.
  ASSERT_TRUE(testsupport::WriteOggTone(File("Music/Long"), 60.0, 220.0, 2, 16000));
  AudioSource* music = MakeSource("Music/Long");
  music->Play();
  size_t most = 0;
  for (int second = 0; second < 20; ++second) {
    Step(world_, 64);
    ASSERT_TRUE(music->isPlaying()) << second;
    most = std::max(most, audio_->PlayingVoices().size());
  }
  EXPECT_EQ(most, 1u);
  EXPECT_NEAR(music->time(), 20.0f, 0.1f);
}

TEST_F(AudioStreamTest, BadOrMissingFilesAreRefusedWithoutACrash) {
  {
    std::ofstream junk(File("Music/Junk"), std::ios::binary);
    junk << "OggS not really a stream";
  }
  EXPECT_EQ(AudioClip::Load("Music/Junk"), nullptr);
  EXPECT_EQ(AudioClip::Load("Music/Nothing"), nullptr);
  EXPECT_EQ(AudioClip::Load("../Music/Band!Two_Seconds"), nullptr);

  // A stream cut short, or with bytes broken in the middle, decodes what it can and ends.
  ASSERT_TRUE(testsupport::WriteOggTone(File("Music/Ten"), 10.0, 440.0, 2, 22050));
  std::ifstream in(File("Music/Ten"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 12000u);
  std::vector<char> broken = bytes;
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 300; ++i) broken[i] = static_cast<char>(i * 37);
  for (const std::vector<char>& b : {std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)), broken}) {
    auto stream = OggVorbisStream::FromMemory(b.data(), b.size());
    ASSERT_NE(stream, nullptr) << b.size() << " bytes";
    std::vector<int16_t> pcm(4096 * 2);
    int64_t total = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      int n = stream->Read(pcm.data(), 4096);
      if (n == 0) break;
      total += n;
    }
    EXPECT_GT(total, 0);
    EXPECT_LE(total, 10 * 22050 + 4096);
  }
  EXPECT_EQ(OggVorbisStream::FromMemory(bytes.data(), 100), nullptr);
}
