// Sound: sources, one-shot voices, pitch, the listener's and the sources' filters, 3D range and
// reverb zones, on OpenAL Soft's loopback device (what plays is real, nothing is heard).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "support/Fixtures.h"

using namespace engine;
using testsupport::Step;

namespace {

// A mono 16-bit WAV of a sine tone.
std::vector<char> ToneWav(float hz, float seconds, int rate = 48000) {
  int frames = static_cast<int>(seconds * rate);
  std::vector<int16_t> pcm(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    pcm[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * hz * i / rate)));
  }
  auto put32 = [](std::vector<char>& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(v >> (8 * i))); };
  auto put16 = [](std::vector<char>& b, uint16_t v) { b.push_back(static_cast<char>(v)); b.push_back(static_cast<char>(v >> 8)); };
  std::vector<char> b;
  uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  put32(b, 16);
  put16(b, 1);
  put16(b, 1);
  put32(b, static_cast<uint32_t>(rate));
  put32(b, static_cast<uint32_t>(rate * 2));
  put16(b, 2);
  put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(b, dataBytes);
  const char* bytes = reinterpret_cast<const char*>(pcm.data());
  b.insert(b.end(), bytes, bytes + dataBytes);
  return b;
}

// A world with a listener, sounds in a temporary asset folder, and the loopback's output kept.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = Resources::AssetRoot();
    Resources::SetAssetRoot(dir_.path());
    std::filesystem::create_directories(dir_.path() / "Resources/Audio");
    Write("Audio/high", ToneWav(8000.0f, 1.0f));
    Write("Audio/low", ToneWav(200.0f, 1.0f));
    Write("Audio/blip", ToneWav(1000.0f, 0.25f));
    audio_ = &world_.GetOrCreateSystem<AudioSystem>();
    ASSERT_TRUE(audio_->available());
    ASSERT_TRUE(audio_->loopback());
    listener_ = world_.CreateObject("Main Camera");
    listener_->AddComponent<AudioListener>();
  }
  void TearDown() override { Resources::SetAssetRoot(oldRoot_); }

  void Write(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream out(dir_.path() / "Resources" / (path + ".wav"), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  AudioSource* MakeSource(const char* clip, const Vec3& at = Vec3(0.0f)) {
    GameObject* o = world_.CreateObject(clip);
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = AudioClip::Load(clip);
    return s;
  }

  // A low looping tone heard in the world, full up to 1 m and fading out to 8 m, playing.
  AudioSource* PlaySpatialLoop(const Vec3& at) {
    AudioSource* s = MakeSource("Audio/low", at);
    s->spatial = true;
    s->loop = true;
    s->minDistance = 1.0f;
    s->maxDistance = 8.0f;
    s->Play();
    return s;
  }

  // Root mean square of what the next `frames` frames render.
  float Level(int frames) {
    audio_->SetCapture(true);
    audio_->ClearCapture();
    Step(world_, frames);
    const auto& c = audio_->captured();
    double sum = 0.0;
    for (float v : c) sum += static_cast<double>(v) * v;
    float level = c.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(c.size())));
    audio_->SetCapture(false);
    return level;
  }

  testsupport::TempDir dir_;
  std::filesystem::path oldRoot_;
  World world_;
  AudioSystem* audio_ = nullptr;
  GameObject* listener_ = nullptr;
};

}  // namespace

TEST_F(AudioTest, OneShotsOverlapAndRetireWhenDone) {
  AudioSource* s = MakeSource("Audio/blip");
  ASSERT_TRUE(s->clip);
  EXPECT_FLOAT_EQ(s->clip->length(), 0.25f);
  for (int i = 0; i < 3; ++i) s->PlayOneShot(s->clip);
  EXPECT_EQ(s->voiceCount(), 3);
  auto voices = audio_->PlayingVoices();
  ASSERT_EQ(voices.size(), 3u);
  for (const VoiceInfo& v : voices) {
    EXPECT_TRUE(v.oneShot);
    EXPECT_EQ(v.clip, "blip");
  }
  EXPECT_GT(Level(4), 0.01f);
  // The clip lasts 16 frames of 1/64 s; every voice has ended after 17.
  Step(world_, 13);
  EXPECT_EQ(s->voiceCount(), 0);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(audio_->PlayingVoices().empty());
}

TEST_F(AudioTest, MainVoicePlaysLoopsAndStops) {
  AudioSource* once = MakeSource("Audio/blip");
  AudioSource* looped = MakeSource("Audio/blip");
  looped->loop = true;
  once->Play();
  looped->Play();
  Step(world_, 8);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 0.125f, 0.002f);
  Step(world_, 12);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(looped->isPlaying());
  looped->Stop();
  EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, PitchStaysAboveZero) {
  AudioSource* s = MakeSource("Audio/low");
  s->loop = true;
  s->Play();
  const float requests[] = {0.0f, -2.0f, NAN, 1e9f, 1.5f};
  for (float request : requests) {
    s->SetPitch(request);
    Step(world_, 1);
    SCOPED_TRACE(request);
    EXPECT_GT(s->pitch(), 0.0f);
    auto voices = audio_->PlayingVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_GT(voices[0].pitch, 0.0f);
    EXPECT_FLOAT_EQ(voices[0].pitch, s->pitch());
  }
  EXPECT_FLOAT_EQ(s->pitch(), 1.5f);
}

TEST_F(AudioTest, VolumeAndMuteSetTheGain) {
  AudioSource* s = MakeSource("Audio/low");
  s->loop = true;
  s->SetVolume(0.5f);
  s->Play();
  Step(world_, 1);
  EXPECT_FLOAT_EQ(audio_->PlayingVoices().at(0).gain, 0.5f);
  float half = Level(8);
  s->SetVolume(1.0f);
  Step(world_, 2);  // OpenAL eases gain changes in over a short time
  EXPECT_NEAR(Level(8) / half, 2.0f, 0.02f);
  s->mute = true;
  Step(world_, 1);
  EXPECT_FLOAT_EQ(audio_->PlayingVoices().at(0).gain, 0.0f);
  EXPECT_LT(Level(8), 1e-4f);
}

// Volume and pitch set several times in one frame: the voice reads the last of them at once,
// and the frame's sound is made with it.
TEST_F(AudioTest, TheLastSettingOfAFrameIsTheOneHeard) {
  AudioSource* s = MakeSource("Audio/low");
  s->loop = true;
  s->Play();
  Step(world_, 2);
  float full = Level(8);
  s->SetVolume(0.1f);
  s->SetPitch(2.0f);
  s->SetVolume(1.0f);
  s->SetVolume(0.5f);
  s->SetPitch(1.0f);
  auto voices = audio_->PlayingVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(voices[0].pitch, 1.0f);
  Step(world_, 2);  // OpenAL eases gain changes in over a short time
  EXPECT_NEAR(Level(8) / full, 0.5f, 0.02f);
}

// A listener that stood still for a while and then moves is heard from its new place.
TEST_F(AudioTest, AListenerThatStoodStillIsHeardFromWhereItMovesTo) {
  PlaySpatialLoop(Vec3(0.0f, 0.0f, 8.0f));
  Step(world_, 4);
  float far = Level(16);
  listener_->transform().SetPosition(Vec3(0.0f, 0.0f, 4.0f));  // 4 m from the source
  Step(world_, 4);
  EXPECT_NEAR(Level(16) / far, 2.0f, 0.1f);
  listener_->transform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
  Step(world_, 4);
  EXPECT_NEAR(Level(16) / far, 1.0f, 0.05f);
}

TEST_F(AudioTest, ListenerLowPassFiltersEverySourceThatDoesNotBypassIt) {
  auto* lowPass = listener_->AddComponent<AudioLowPassFilter>();
  lowPass->cutoffFrequency = 2000.0f;
  AudioSource* plain = MakeSource("Audio/high");
  AudioSource* bypass = MakeSource("Audio/high");
  plain->loop = bypass->loop = true;
  bypass->bypassListenerEffects = true;

  plain->Play();
  Step(world_, 4);
  float filtered = Level(16);
  plain->Stop();
  bypass->Play();
  Step(world_, 4);
  float unfiltered = Level(16);
  plain->Play();
  Step(world_, 1);

  for (const VoiceInfo& v : audio_->PlayingVoices()) {
    EXPECT_FLOAT_EQ(v.gainHF, v.source == bypass ? 1.0f : 0.4f);
  }
  EXPECT_GT(unfiltered, 0.05f);
  EXPECT_LT(filtered, 0.75f * unfiltered);

  // The pause screen's "off" cutoff and a disabled filter both leave the highs alone.
  plain->Stop();
  bypass->Stop();
  plain->Play();
  lowPass->cutoffFrequency = 22000.0f;
  Step(world_, 4);
  EXPECT_NEAR(Level(16), unfiltered, 0.02f * unfiltered);
  lowPass->cutoffFrequency = 2000.0f;
  lowPass->SetEnabled(false);
  Step(world_, 4);
  EXPECT_NEAR(Level(16), unfiltered, 0.02f * unfiltered);
}

TEST_F(AudioTest, OwnFiltersAndTheirBypass) {
  struct Case {
    float lowCut, highCut;   // 0: no such filter
    bool bypassEffects;
    float gainHF, gainLF;
  };
  const Case cases[] = {
      {1000.0f, 0.0f, false, 0.2f, 1.0f},
      {0.0f, 1000.0f, false, 1.0f, 0.25f},
      {2500.0f, 500.0f, false, 0.5f, 0.5f},
      {1000.0f, 1000.0f, true, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    AudioSource* s = MakeSource("Audio/low");
    s->loop = true;
    s->bypassEffects = c.bypassEffects;
    if (c.lowCut > 0.0f) s->gameObject()->AddComponent<AudioLowPassFilter>()->cutoffFrequency = c.lowCut;
    if (c.highCut > 0.0f) s->gameObject()->AddComponent<AudioHighPassFilter>()->cutoffFrequency = c.highCut;
    s->Play();
    Step(world_, 1);
    auto voices = audio_->PlayingVoices();
    ASSERT_EQ(voices.size(), 1u);
    SCOPED_TRACE(testing::Message() << c.lowCut << " " << c.highCut << " " << c.bypassEffects);
    EXPECT_FLOAT_EQ(voices[0].gainHF, c.gainHF);
    EXPECT_FLOAT_EQ(voices[0].gainLF, c.gainLF);
    world_.Destroy(s->gameObject());
    Step(world_, 1);
  }
  // A high-pass cuts a low tone audibly.
  AudioSource* open = MakeSource("Audio/low");
  open->loop = true;
  open->Play();
  Step(world_, 4);
  float full = Level(16);
  open->gameObject()->AddComponent<AudioHighPassFilter>()->cutoffFrequency = 2000.0f;
  Step(world_, 4);
  EXPECT_LT(Level(16), 0.5f * full);
}

TEST_F(AudioTest, SpatialSourcesFadeWithDistanceUpToTheirMaximum) {
  auto levelAt = [&](float distance) {
    AudioSource* s = PlaySpatialLoop(Vec3(0.0f, 0.0f, distance));
    Step(world_, 4);
    float level = Level(16);
    world_.Destroy(s->gameObject());
    Step(world_, 1);
    return level;
  };
  float near = levelAt(1.0f);
  EXPECT_NEAR(levelAt(4.0f) / near, 0.25f, 0.02f);
  EXPECT_NEAR(levelAt(8.0f) / near, 0.125f, 0.02f);
  EXPECT_NEAR(levelAt(30.0f) / near, 0.125f, 0.02f);
}

TEST_F(AudioTest, ReverbZonesSendByDistanceUnlessBypassed) {
  GameObject* hall = world_.CreateObject("Hall");
  auto* zone = hall->AddComponent<AudioReverbZone>();
  zone->minDistance = 10.0f;
  zone->maxDistance = 20.0f;
  AudioSource* wet = MakeSource("Audio/low");
  AudioSource* dry = MakeSource("Audio/low");
  dry->bypassReverbZones = true;
  wet->loop = dry->loop = true;
  wet->Play();
  dry->Play();
  struct Case { float listenerZ; float mix; };
  for (const Case c : {Case{0.0f, 1.0f}, Case{15.0f, 0.5f}, Case{25.0f, 0.0f}}) {
    listener_->transform().SetPosition(Vec3(0.0f, 0.0f, c.listenerZ));
    Step(world_, 1);
    EXPECT_FLOAT_EQ(audio_->reverbMix(), c.mix);
    for (const VoiceInfo& v : audio_->PlayingVoices()) {
      EXPECT_FLOAT_EQ(v.reverbSend, v.source == dry ? 0.0f : c.mix) << c.listenerZ;
    }
  }
}

TEST(AudioClipTest, RefusesWhatIsNotAPlayableClip) {
  testsupport::TempDir dir;
  std::filesystem::path old = Resources::AssetRoot();
  Resources::SetAssetRoot(dir.path());
  std::filesystem::create_directories(dir.path() / "Resources/Audio");
  std::ofstream(dir.path() / "Resources/Audio/junk.wav") << "RIFF nonsense";
  std::filesystem::create_directories(dir.path() / "secret");
  auto tone = ToneWav(440.0f, 0.1f);
  std::ofstream(dir.path() / "secret/x.wav", std::ios::binary).write(tone.data(), static_cast<std::streamsize>(tone.size()));
  testsupport::LogCapture log;
  for (const char* path : {"Audio/missing", "Audio/junk", "../secret/x", "/etc/passwd", ""}) {
    EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
  }
  EXPECT_TRUE(log.Contains("audio: no clip \"Audio/missing\""));
  EXPECT_EQ(AudioClip::FromWav("half", tone.data(), 30), nullptr);
  auto whole = AudioClip::FromWav("tone", tone.data(), tone.size());
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->channels(), 1);
  EXPECT_EQ(whole->frequency(), 48000);
  EXPECT_EQ(whole->samplesPerChannel(), 4800);
  Resources::SetAssetRoot(old);
}

// The listener that hears is the first enabled one in frame order, whenever listeners come
// and go; one enabled before the world had a sound service counts too.
TEST(AudioListenerTest, FirstEnabledListenerHears) {
  World world;
  GameObject* first = world.CreateObject("First");
  first->AddComponent<AudioListener>();
  first->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 2000.0f;   // Heard as 0.4 of the highs
  AudioSystem& audio = world.GetOrCreateSystem<AudioSystem>();
  ASSERT_TRUE(audio.available());
  GameObject* second = world.CreateObject("Second");
  auto* secondListener = second->AddComponent<AudioListener>();
  second->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 1000.0f;  // 0.2

  struct Case {
    const char* change;
    std::function<void()> apply;
    float gainHF;   // Of the listener that hears; 1 when none does
  };
  const Case cases[] = {
      {"both enabled", [] {}, 0.4f},
      {"first deactivated", [&] { first->SetActive(false); }, 0.2f},
      {"second disabled too", [&] { secondListener->SetEnabled(false); }, 1.0f},
      {"first back", [&] { first->SetActive(true); }, 0.4f},
      {"second back, after the first", [&] { secondListener->SetEnabled(true); }, 0.4f},
      {"first destroyed", [&] { world.Destroy(first); }, 0.2f},
  };
  for (const Case& c : cases) {
    c.apply();
    Step(world, 1);
    EXPECT_FLOAT_EQ(audio.listenerGainHF(), c.gainHF) << c.change;
  }
}

TEST_F(AudioTest, ReverbZonesCountWhileEnabled) {
  GameObject* hall = world_.CreateObject("Hall");
  auto* zone = hall->AddComponent<AudioReverbZone>();
  GameObject* cave = world_.CreateObject("Cave");
  auto* inner = cave->AddComponent<AudioReverbZone>();
  inner->minDistance = 0.0f;
  inner->maxDistance = 20.0f;   // Half its reverb at the listener, 10 m away
  cave->transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  struct Case {
    const char* change;
    std::function<void()> apply;
    float mix;
  };
  const Case cases[] = {
      {"inside both", [] {}, 1.0f},
      {"hall disabled", [&] { zone->SetEnabled(false); }, 0.5f},
      {"cave deactivated", [&] { cave->SetActive(false); }, 0.0f},
      {"hall enabled", [&] { zone->SetEnabled(true); }, 1.0f},
      {"hall destroyed, cave back", [&] { world_.Destroy(hall); cave->SetActive(true); }, 0.5f},
  };
  for (const Case& c : cases) {
    c.apply();
    Step(world_, 1);
    EXPECT_FLOAT_EQ(audio_->reverbMix(), c.mix) << c.change;
  }
}

// Without mixing nothing of the frame is rendered: voices keep their place and a clip never ends,
// while every setting still reaches the voice; capturing renders again.
TEST_F(AudioTest, WithoutMixingVoicesHoldTheirPlaceUntilCaptured) {
  audio_->SetMixing(false);
  AudioSource* once = MakeSource("Audio/blip");
  once->Play();
  once->SetVolume(0.5f);
  once->SetPitch(2.0f);
  Step(world_, 20);  // Longer than the clip, even at twice its speed
  EXPECT_TRUE(once->isPlaying());
  EXPECT_FLOAT_EQ(once->time(), 0.0f);
  auto voices = audio_->PlayingVoices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
  EXPECT_FLOAT_EQ(voices[0].pitch, 2.0f);
  // A capture hears it, and from there the clip runs out: 0.25 s at twice its speed is 8 frames.
  EXPECT_GT(Level(4), 0.01f);
  audio_->SetCapture(true);
  Step(world_, 5);
  EXPECT_FALSE(once->isPlaying());
}

// Settings sent to a voice are remembered so an unchanged one is not sent again: a voice given
// back and handed to another source takes that source's settings, whatever it held before.
TEST_F(AudioTest, AVoiceHandedOnTakesItsNewSourcesSettings) {
  struct Case {
    float volume, pitch;
    bool loop;
  };
  const Case cases[] = {{0.25f, 2.0f, true}, {1.0f, 1.0f, false}, {0.25f, 2.0f, false}, {0.5f, 0.5f, true}};
  AudioSource* before = nullptr;
  for (const Case& c : cases) {
    if (before) {
      before->Stop();
      world_.Destroy(before->gameObject());
      Step(world_, 1);
    }
    AudioSource* s = MakeSource("Audio/low");
    s->loop = c.loop;
    s->SetVolume(c.volume);
    s->SetPitch(c.pitch);
    s->Play();
    // Set again unchanged, then changed and back: the voice ends as the source is.
    s->SetVolume(c.volume);
    s->SetPitch(c.pitch * 0.5f);
    s->SetPitch(c.pitch);
    Step(world_, 1);
    auto voices = audio_->PlayingVoices();
    ASSERT_EQ(voices.size(), 1u) << c.volume;
    EXPECT_FLOAT_EQ(voices[0].gain, c.volume);
    EXPECT_FLOAT_EQ(voices[0].pitch, c.pitch);
    EXPECT_EQ(voices[0].looping, c.loop);
    s->mute = true;
    Step(world_, 1);
    EXPECT_FLOAT_EQ(audio_->PlayingVoices().at(0).gain, 0.0f);
    s->mute = false;
    Step(world_, 1);
    EXPECT_FLOAT_EQ(audio_->PlayingVoices().at(0).gain, c.volume);
    before = s;
  }
}
