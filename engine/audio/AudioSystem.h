#pragma once
// The sound service of a world, on OpenAL Soft with its EFX filters and reverb.
//
// In a window the service plays on the default sound device. Headless, and in tests, it plays
// into OpenAL Soft's loopback device instead: nothing is heard, but every source, gain, pitch,
// filter and reverb send is real, and each frame renders exactly the frame's length of sound
// (48000 samples a second), so playback time, clip ends and the mixed signal repeat exactly.
//
// Once per frame, after the frame's drawing (EndFrame), the service places the listener at the
// first enabled AudioListener, picks the reverb of the reverb zone around it, applies each
// source's volume, pitch, place and filters, and retires one-shot voices that have finished.
// Listeners and reverb zones tell the service when they are enabled and disabled; the service
// looks for them in the world only once, at its first frame, for those enabled before it was
// made.
//
// Filters: OpenAL has no filter on the listener, so the listener's low-pass and high-pass
// filters are applied to every source that does not bypass listener effects, together with the
// source's own filters (unless it bypasses its effects). A cutoff in Hz becomes an EFX gain at
// the EFX reference frequency (5000 Hz for the high-frequency gain, 250 Hz for the low one):
// gainHF = min(1, cutoff / 5000) for a low-pass, gainLF = min(1, 250 / cutoff) for a high-pass.
// So a 2000 Hz low-pass keeps 0.4 of the highs and the 22000 Hz "off" setting keeps them all.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

class AudioSource;
struct AudioVoiceState;
class AudioClip;
class AudioListener;
class AudioReverbZone;

namespace AudioFilterGain {
inline constexpr float kHighReference = 5000.0f;  // Hz, EFX reference of a low-pass's gainHF
inline constexpr float kLowReference = 250.0f;    // Hz, EFX reference of a high-pass's gainLF
float LowPass(float cutoffHz);    // gainHF, 0..1
float HighPass(float cutoffHz);   // gainLF, 0..1
}  // namespace AudioFilterGain

// What one sounding voice does, as OpenAL has it.
struct VoiceInfo {
  const AudioSource* source = nullptr;
  std::string clip;
  bool oneShot = false;
  bool looping = false;
  float gain = 0.0f;       // OpenAL gain, 0..1 (volume, one-shot scale, mute)
  float pitch = 1.0f;
  float gainHF = 1.0f;     // Direct filter: 1 is unfiltered
  float gainLF = 1.0f;
  float reverbSend = 0.0f; // Wet level of the reverb zone's send, 0 when not sent
  float time = 0.0f;       // s into the clip
};

class AudioSystem final : public System {
 public:
  static constexpr int kSampleRate = 48000;

  // Window mode asks for the real device; everything else (headless, tests) gets the loopback.
  static void SetUseDevice(bool useDevice);

  AudioSystem();
  ~AudioSystem() override;

  void EndFrame(World& world) override;

  bool available() const { return context_ != nullptr; }
  bool loopback() const { return loopback_; }

  // The voices sounding now, in the order their sources were created, with the volumes and
  // pitches set so far.
  std::vector<VoiceInfo> PlayingVoices() const;

  // Loopback only: with mixing off, frames render no sound unless it is being captured, so voices
  // hold their place and nothing ends; every source, gain and pitch is still set as usual. For
  // tools that run the game's sound code without listening (a window's device mixes on its own
  // thread; the loopback mixes on the frame's). On by default.
  void SetMixing(bool mixing) { mixing_ = mixing; }
  bool mixing() const { return mixing_; }
  // Loopback only: keep every rendered sample (interleaved stereo floats) for inspection.
  void SetCapture(bool capture);
  const std::vector<float>& captured() const { return captured_; }
  void ClearCapture() { captured_.clear(); }
  // Every `interval` s of unscaled time, one line per voice sounding above silence:
  // "t=1.25 clip=NAME gain=0.210 pitch=1.000 loop=1 oneshot=0"; 0 stops the record.
  void SetVoiceLog(double interval);
  const std::vector<std::string>& voiceLog() const { return voiceLog_; }

  // Listener effects as of the last frame.
  float listenerGainHF() const { return listenerHF_; }
  float listenerGainLF() const { return listenerLF_; }
  float reverbMix() const { return reverbMix_; }

 private:
  friend class AudioSource;
  friend class AudioListener;
  friend class AudioReverbZone;
  struct Impl;
  void Add(AudioListener* listener);
  void Remove(AudioListener* listener);
  void Add(AudioReverbZone* zone);
  void Remove(AudioReverbZone* zone);
  void GatherOnce(World& world);
  void MakeCurrent();
  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  unsigned AcquireVoice();
  void ReleaseVoice(unsigned voice);
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  // Applies the source's state to one of its voices.
  void Sync(AudioSource& source, unsigned voice, AudioVoiceState& sent, float volumeScale, bool oneShot);
  void FilterGains(const AudioSource& source, float& gainHF, float& gainLF) const;
  void UpdateListener(World& world);
  void UpdateReverb(World& world);
  void RenderLoopback(float seconds);

  void* device_ = nullptr;
  void* context_ = nullptr;
  bool loopback_ = false;
  bool efx_ = false;
  unsigned filter_ = 0;
  unsigned effect_ = 0;
  unsigned slot_ = 0;
  float listenerHF_ = 1.0f, listenerLF_ = 1.0f;
  float reverbMix_ = 0.0f;
  // What OpenAL was last told about the listener (OpenAL's axes) and the reverb slot.
  bool listenerSent_ = false;
  Vec3 listenerPosition_{0.0f}, listenerAt_{0.0f}, listenerUp_{0.0f};
  bool slotEmpty_ = false;  // The slot holds no effect; false until it was emptied once
  double renderDebt_ = 0.0;
  bool capture_ = false;
  bool mixing_ = true;
  std::vector<float> captured_, scratch_;
  double voiceInterval_ = 0.0, voiceClock_ = 0.0, voiceNext_ = 0.0;
  std::vector<std::string> voiceLog_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioSource*> frameSources_;  // The frame's end walks a copy (kept, not made anew)
  std::vector<AudioListener*> listeners_;   // Enabled ones, in frame order
  std::vector<AudioReverbZone*> zones_;     // Enabled ones, in frame order
  bool gathered_ = false;
  std::vector<unsigned> freeVoices_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
