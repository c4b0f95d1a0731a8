/*
 * Plays a world's sound through OpenAL, on a real device or, failing that or by default, on a
 * loopback device that is rendered by hand. The constructor picks the device, and a system that
 * got no context stays usable but silent. EndFrame drives the rest: it places the listener and
 * picks the reverb, then sends the sources' state to their voices, then renders, logs and drops
 * unused buffers. That order matters, because Sync reads the listener gains and reverb mix that
 * UpdateListener has just worked out. Voices and clip buffers belong to the system's context,
 * which has to be current for OpenAL calls to reach them.
 */
#define AL_ALEXT_PROTOTYPES
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <alsa/asoundlib.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioStreamPlayer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

bool g_useDevice = false;
// The system whose context is current, shared by all systems in the process so that MakeCurrent
// can skip a needless switch.
AudioSystem* g_current = nullptr;

ALCdevice* Device(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Context(void* c) { return static_cast<ALCcontext*>(c); }

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device OpenAL Soft and the ALSA library it plays through print their own errors
// on stderr, nine lines for one missing sound card; the program says it once itself. OpenAL Soft
// reads its log level at its first call, so this runs before any. A log level set in the
// environment (ALSOFT_LOGLEVEL=3 shows everything) is kept.
void QuietSoundLibraries() {
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  snd_lib_error_set_handler(&IgnoreAlsaError);
}

// OpenAL is right-handed with -z ahead; the world is x right, y up, z ahead.
Vec3 ToAl(const Vec3& v) { return Vec3(v.x, v.y, -v.z); }

}  // namespace

// Turns a cutoff into a high-frequency gain: 1000 Hz gives 1000 / 5000 = 0.2, and 5000 Hz or more
// gives 1.
float AudioFilterGain::LowPass(float cutoffHz) {
  // Written as a negation so that NaN lands here too, along with zero and negative cutoffs; NaN
  // would fail a plain "<= 0" test.
  if (!(cutoffHz > 0.0f)) return 0.0f;
  return std::min(1.0f, cutoffHz / kHighReference);
}

// The mirror of LowPass: 1000 Hz gives 250 / 1000 = 0.25, while 250 Hz and below, negatives
// included, leave the sound whole.
float AudioFilterGain::HighPass(float cutoffHz) {
  // NaN needs its own test, since it would fail the comparison below and pass through std::clamp
  // unchanged.
  if (std::isnan(cutoffHz)) return 1.0f;
  if (cutoffHz <= kLowReference) return 1.0f;
  return std::clamp(kLowReference / cutoffHz, 0.0f, 1.0f);
}

// Clip data already uploaded to OpenAL, keyed by the clip's address. An address can be reused
// after a clip dies, so a key match alone proves nothing; the weak pointer tells whether the entry
// still belongs to a living clip.
struct AudioSystem::Impl {
  struct Buffer {
    // Weak, so that the cache never keeps a clip alive.
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };
  std::unordered_map<const AudioClip*, Buffer> buffers;
};

// Read only by the constructor: systems that already exist keep the device they have.
void AudioSystem::SetUseDevice(bool useDevice) { g_useDevice = useDevice; }

AudioSystem::AudioSystem() : impl_(std::make_unique<Impl>()) {
  if (g_useDevice) {
    QuietSoundLibraries();
    if (ALCdevice* d = alcOpenDevice(nullptr)) {
      device_ = d;
      context_ = alcCreateContext(d, nullptr);
      // Device and context are kept both set or both null. Closing here leaves the state clean for
      // the loopback attempt below.
      if (!context_) {
        alcCloseDevice(d);
        device_ = nullptr;
      }
    }
    if (!context_) Log::EngineWarning("audio: no sound device; sound is rendered silently");
  }
  // Reached when no device was asked for and also when opening one failed, so a machine without a
  // sound card still runs its sound logic.
  if (!context_ && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    if (ALCdevice* d = alcLoopbackOpenDeviceSOFT(nullptr)) {
      // Key and value pairs ended by a zero. Stereo floats at kSampleRate are what RenderLoopback
      // sizes its buffer for, so the two must change together.
      ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                        ALC_FREQUENCY,            kSampleRate,     ALC_HRTF_SOFT,        ALC_FALSE,
                        0};
      if (alcIsRenderFormatSupportedSOFT(d, kSampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        context_ = alcCreateContext(d, attrs);
      }
      // The members are set only once a context exists; an unsupported format leaves context_ null
      // and ends in the close below.
      if (context_) {
        device_ = d;
        loopback_ = true;
      } else {
        alcCloseDevice(d);
      }
    }
  }
  if (!context_) {
    Log::EngineWarning("audio: OpenAL is not available; no sound");
    return;
  }
  MakeCurrent();
  // Gain falls as reference / distance between the two distances set in Sync. With a reference of
  // 2 and a maximum of 10, a source 8 away plays at 0.25, and from 10 on it stays at 0.2.
  alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  efx_ = alcIsExtensionPresent(Device(device_), "ALC_EXT_EFX");
  if (efx_) {
    // Clears any older error, so that the check below speaks for the EFX calls alone.
    alGetError();
    alGenFilters(1, &filter_);
    alGenEffects(1, &effect_);
    alEffecti(effect_, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    alGenAuxiliaryEffectSlots(1, &slot_);
    alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_AUXILIARY_SEND_AUTO, AL_TRUE);
    if (alGetError() != AL_NO_ERROR) {
      Log::EngineWarning("audio: EFX filters are not available");
      efx_ = false;
    }
  }
}

// Tears down from the inside out: source streams, then idle voices, buffers and EFX objects, then
// the context and last its device. Sources may outlive the system, so their pointer back to it is
// cleared.
AudioSystem::~AudioSystem() {
  if (!context_) return;
  MakeCurrent();
  for (AudioSource* s : sources_) {
    s->DropStream();  // Its buffers go while the context lives
    s->system_ = nullptr;
  }
  for (unsigned v : freeVoices_) alDeleteSources(1, &v);
  for (auto& [clip, buffer] : impl_->buffers) alDeleteBuffers(1, &buffer.id);
  if (efx_) {
    alDeleteAuxiliaryEffectSlots(1, &slot_);
    alDeleteEffects(1, &effect_);
    alDeleteFilters(1, &filter_);
  }
  // A context has to be released as the current one before it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
  // Otherwise a later system made at the same address would look current already, and MakeCurrent
  // would skip the switch it needs.
  if (g_current == this) g_current = nullptr;
}

// Called ahead of OpenAL work, because those calls act on whichever context is current and another
// system may have taken over since.
void AudioSystem::MakeCurrent() {
  if (g_current == this || !context_) return;
  alcMakeContextCurrent(Context(context_));
  g_current = this;
}

// Registering twice is harmless. New sources go to the end, and PlayingVoices reports in this
// order.
void AudioSystem::Register(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(sources_, source); }

namespace {

// Keeps the list sorted by RunsBefore and free of duplicates. The binary search relies on the list
// being sorted already, and an item that ties with others goes in after them. UpdateListener
// depends on the order: the first enabled listener wins.
template <class T>
void AddInFrameOrder(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) != list.end()) return;
  auto pos = std::upper_bound(list.begin(), list.end(), item,
                              [](const T* a, const T* b) { return a->RunsBefore(*b); });
  list.insert(pos, item);
}

}  // namespace

void AudioSystem::Add(AudioListener* listener) { AddInFrameOrder(listeners_, listener); }
void AudioSystem::Remove(AudioListener* listener) { std::erase(listeners_, listener); }
void AudioSystem::Add(AudioReverbZone* zone) { AddInFrameOrder(zones_, zone); }
void AudioSystem::Remove(AudioReverbZone* zone) { std::erase(zones_, zone); }

// Listeners and zones that have already announced themselves are found again here, which does no
// harm because Add ignores duplicates.
void AudioSystem::GatherOnce(World& world) {
  if (gathered_) return;
  gathered_ = true;
  for (AudioListener* l : world.FindObjectsOfType<AudioListener>()) {
    if (l->isActiveAndEnabled()) Add(l);
  }
  for (AudioReverbZone* z : world.FindObjectsOfType<AudioReverbZone>()) {
    if (z->isActiveAndEnabled()) Add(z);
  }
}

// Returns 0 when there is no context or OpenAL can give no more sources. A recycled voice still
// carries the gain, pitch, filter and send of its last use, so it must be paired with an
// AudioVoiceState whose known flag is false; Sync then sends everything anew.
unsigned AudioSystem::AcquireVoice() {
  if (!context_) return 0;
  MakeCurrent();
  if (!freeVoices_.empty()) {
    unsigned v = freeVoices_.back();
    freeVoices_.pop_back();
    return v;
  }
  // An error left by an earlier call would otherwise make a good voice look like a failed one.
  alGetError();
  ALuint v = 0;
  alGenSources(1, &v);
  return alGetError() == AL_NO_ERROR ? v : 0;
}

// Puts the voice back for reuse instead of deleting it. Voice 0 is accepted and ignored, so the
// result of a failed AcquireVoice can be passed in.
void AudioSystem::ReleaseVoice(unsigned voice) {
  if (!context_ || voice == 0) return;
  MakeCurrent();
  // Stopping comes first, because OpenAL refuses to change the buffer of a playing source. Setting
  // buffer 0 then also empties a stream's queue.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, 0);
  freeVoices_.push_back(voice);
}

// Uploads a clip at its first use and returns the same buffer after that. The result is 0 without
// a context, for a null clip or when the upload fails; a failure is not remembered, so the next
// call tries and warns again.
unsigned AudioSystem::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  if (!context_ || !clip) return 0;
  MakeCurrent();
  auto it = impl_->buffers.find(clip.get());
  if (it != impl_->buffers.end()) {
    if (!it->second.clip.expired()) return it->second.id;
    // A new clip at the address of one that is gone.
    alDeleteBuffers(1, &it->second.id);
    impl_->buffers.erase(it);
  }
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // OpenAL wants the length in bytes, hence the sample count times two.
  alBufferData(id, format, clip->samples().data(), static_cast<ALsizei>(clip->samples().size() * sizeof(int16_t)),
               clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    Log::EngineWarning(fmt::format("audio: clip \"{}\" cannot be played", clip->name()));
    return 0;
  }
  impl_->buffers[clip.get()] = Impl::Buffer{clip, id};
  return id;
}

// One walk over the source's components for both filter kinds: the filter classes are final, so
// their type alone tells (a cast per component of every source, every sync, would cost more).
// Each kind multiplies in component order.
void AudioSystem::FilterGains(const AudioSource& s, float& hf, float& lf) const {
  // Comparing typeid finds exact types only; a filter class derived from one of these would be
  // passed over silently.
  static_assert(std::is_final_v<AudioLowPassFilter> && std::is_final_v<AudioHighPassFilter>);
  // Both gains start at 1 and are multiplied down: low-passes at 2500 Hz and 2000 Hz give 0.5 *
  // 0.4 = 0.2.
  hf = 1.0f;
  lf = 1.0f;
  if (!s.bypassListenerEffects) {
    hf *= listenerHF_;
    lf *= listenerLF_;
  }
  // Comes after the listener's part, so a source that bypasses its own effects still gets the
  // listener's filters.
  if (s.bypassEffects) return;
  const GameObject& object = *s.gameObject();
  if (object.IsDestroyed()) {
    // Until the frame's end its components still count, as they would one by one.
    for (auto* f : object.GetComponents<AudioLowPassFilter>()) {
      if (f->enabled()) hf *= AudioFilterGain::LowPass(f->cutoffFrequency);
    }
    for (auto* f : object.GetComponents<AudioHighPassFilter>()) {
      if (f->enabled()) lf *= AudioFilterGain::HighPass(f->cutoffFrequency);
    }
    return;
  }
  for (const auto& c : object.components()) {
    const Component* component = c.get();
    // The object lives, so a component reads destroyed only when it was destroyed itself. The
    // source itself is no filter (and a type comparison may compare the types' names).
    if (!component || component == &s || component->IsDestroyed()) continue;
    const std::type_info& type = typeid(*component);
    if (type == typeid(AudioLowPassFilter)) {
      const auto* f = static_cast<const AudioLowPassFilter*>(component);
      if (f->enabled()) hf *= AudioFilterGain::LowPass(f->cutoffFrequency);
    } else if (type == typeid(AudioHighPassFilter)) {
      const auto* f = static_cast<const AudioHighPassFilter*>(component);
      if (f->enabled()) lf *= AudioFilterGain::HighPass(f->cutoffFrequency);
    }
  }
}

// Sends a voice only what differs from the record of what it was last given. The record must stay
// with one voice: on its first use nothing is trusted and all values are sent, and afterwards a
// change made to the voice elsewhere would go unnoticed.
void AudioSystem::Sync(AudioSource& s, unsigned v, AudioVoiceState& was, float volumeScale, bool oneShot) {
  if (!context_ || v == 0) return;
  MakeCurrent();
  const bool fresh = !was.known;
  was.known = true;
  auto setf = [&](ALenum what, float& known, float value) {
    if (fresh || known != value) alSourcef(v, what, value);
    known = value;
  };
  auto seti = [&](ALenum what, ALint& known, ALint value) {
    if (fresh || known != value) alSourcei(v, what, value);
    known = value;
  };
  auto setPosition = [&](const Vec3& p) {
    if (fresh || was.position != p) alSource3f(v, AL_POSITION, p.x, p.y, p.z);
    was.position = p;
  };
  // Volume 0.8 with a scale of 0.5 gives 0.4, and products above 1 are cut to 1. Muting sets the
  // gain to zero but lets the voice play on, so it keeps its place in the clip.
  float gain = s.mute ? 0.0f : std::clamp(s.volume() * volumeScale, 0.0f, 1.0f);
  setf(AL_GAIN, was.gain, gain);
  setf(AL_PITCH, was.pitch, s.pitch());
  // A stream loops in its decoder, never on the voice.
  const bool streamed = !oneShot && s.main_.stream && v == s.main_.id;
  // AL_LOOPING on a streamed voice would repeat just the buffers in its queue.
  seti(AL_LOOPING, was.looping, (!oneShot && s.loop && !streamed) ? AL_TRUE : AL_FALSE);
  if (s.spatial) {
    Vec3 p = ToAl(s.transform().position());
    seti(AL_SOURCE_RELATIVE, was.relative, AL_FALSE);
    setPosition(p);
    // Keeps 0 <= minD <= maxD whatever the fields hold: a minimum of -3 becomes 0 and a NaN
    // becomes 1. A maximum that is not finite or is below the minimum becomes the minimum, which
    // leaves no range to fade over.
    float minD = std::max(0.0f, std::isfinite(s.minDistance) ? s.minDistance : 1.0f);
    float maxD = std::isfinite(s.maxDistance) ? std::max(minD, s.maxDistance) : minD;
    // The distances have a flag of their own, because a voice first synced as non-spatial is no
    // longer fresh when it turns spatial, yet has never been given them.
    bool known = was.distancesKnown && !fresh;
    if (!known || was.referenceDistance != minD) alSourcef(v, AL_REFERENCE_DISTANCE, minD);
    if (!known || was.maxDistance != maxD) alSourcef(v, AL_MAX_DISTANCE, maxD);
    was.referenceDistance = minD;
    was.maxDistance = maxD;
    was.distancesKnown = true;
    setf(AL_ROLLOFF_FACTOR, was.rolloff, 1.0f);
  } else {
    // A flat source sits exactly on the listener with no rolloff, so neither distance nor
    // direction changes it, wherever the listener goes.
    seti(AL_SOURCE_RELATIVE, was.relative, AL_TRUE);
    setPosition(Vec3(0.0f));
    setf(AL_ROLLOFF_FACTOR, was.rolloff, 0.0f);
  }
  if (!efx_) return;

  float hf = 1.0f, lf = 1.0f;
  FilterGains(s, hf, lf);
  // The source copies the filter's settings when it is given the filter, so one filter object
  // serves every source, and a source already holding the same settings needs nothing.
  ALint type = AL_FILTER_BANDPASS;
  if (hf >= 1.0f && lf >= 1.0f) {
    type = AL_FILTER_NULL;
  } else if (lf >= 1.0f) {
    type = AL_FILTER_LOWPASS;
  } else if (hf >= 1.0f) {
    type = AL_FILTER_HIGHPASS;
  }
  bool sameFilter = !fresh && was.filterKnown && was.filterType == type &&
                    (type == AL_FILTER_NULL || (was.filterHF == hf && was.filterLF == lf));
  if (!sameFilter) {
    if (type == AL_FILTER_NULL) {
      alSourcei(v, AL_DIRECT_FILTER, AL_FILTER_NULL);
    } else {
      // The type is set before the gains, since a filter accepts only the parameters of its
      // current type. Attaching comes last, so that the voice copies finished settings.
      if (type == AL_FILTER_LOWPASS) {
        alFilteri(filter_, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alFilterf(filter_, AL_LOWPASS_GAIN, 1.0f);
        alFilterf(filter_, AL_LOWPASS_GAINHF, hf);
      } else if (type == AL_FILTER_HIGHPASS) {
        alFilteri(filter_, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
        alFilterf(filter_, AL_HIGHPASS_GAIN, 1.0f);
        alFilterf(filter_, AL_HIGHPASS_GAINLF, lf);
      } else {
        alFilteri(filter_, AL_FILTER_TYPE, AL_FILTER_BANDPASS);
        alFilterf(filter_, AL_BANDPASS_GAIN, 1.0f);
        alFilterf(filter_, AL_BANDPASS_GAINHF, hf);
        alFilterf(filter_, AL_BANDPASS_GAINLF, lf);
      }
      alSourcei(v, AL_DIRECT_FILTER, static_cast<ALint>(filter_));
    }
    was.filterType = type;
    was.filterHF = hf;
    was.filterLF = lf;
    was.filterKnown = true;
  }
  // The wet level sits on the shared slot's gain, not on the voice, so a changing mix needs no new
  // send; only switching between slot and no slot does.
  bool send = !s.bypassReverbZones && reverbMix_ > 0.0f;
  ALint slot = send ? static_cast<ALint>(slot_) : AL_EFFECTSLOT_NULL;
  if (fresh || was.send != slot) alSource3i(v, AL_AUXILIARY_SEND_FILTER, slot, 0, AL_FILTER_NULL);
  was.send = slot;
}

// Must run before the sources are synced. Without an enabled listener it falls back to the world's
// origin, looking along +z.
void AudioSystem::UpdateListener(World& world) {
  // Reset each time, because the filter loop below multiplies into these.
  listenerHF_ = 1.0f;
  listenerLF_ = 1.0f;
  GatherOnce(world);
  // One destroyed this frame stays on the list until the frame's end.
  AudioListener* listener = nullptr;
  for (AudioListener* l : listeners_) {
    if (l->isActiveAndEnabled()) {
      listener = l;
      break;
    }
  }
  Vec3 p(0.0f), at(0.0f, 0.0f, 1.0f), up(0.0f, 1.0f, 0.0f);
  if (listener) {
    p = listener->transform().position();
    at = listener->transform().forward();
    up = listener->transform().up();
    for (auto* f : listener->gameObject()->GetComponents<AudioLowPassFilter>()) {
      if (f->enabled()) listenerHF_ *= AudioFilterGain::LowPass(f->cutoffFrequency);
    }
    for (auto* f : listener->gameObject()->GetComponents<AudioHighPassFilter>()) {
      if (f->enabled()) listenerLF_ *= AudioFilterGain::HighPass(f->cutoffFrequency);
    }
  }
  // A listener that has not moved since the last frame is not placed again.
  Vec3 alP = ToAl(p), alAt = ToAl(at), alUp = ToAl(up);
  if (!listenerSent_ || alP != listenerPosition_) {
    alListener3f(AL_POSITION, alP.x, alP.y, alP.z);
    listenerPosition_ = alP;
  }
  // OpenAL takes both directions in one call, so a change in either sends both.
  if (!listenerSent_ || alAt != listenerAt_ || alUp != listenerUp_) {
    float orientation[6] = {alAt.x, alAt.y, alAt.z, alUp.x, alUp.y, alUp.z};
    alListenerfv(AL_ORIENTATION, orientation);
    listenerAt_ = alAt;
    listenerUp_ = alUp;
  }
  listenerSent_ = true;

  // The reverb follows the listener.
  reverbMix_ = 0.0f;
  const AudioReverbZone* best = nullptr;
  for (AudioReverbZone* zone : zones_) {
    if (!zone->isActiveAndEnabled()) continue;
    float mix = zone->MixAt(p);
    // The strict comparison keeps the earlier zone on a tie and never picks one with no mix: 0.3,
    // 0.7, 0.7 picks the second.
    if (mix > reverbMix_) {
      reverbMix_ = mix;
      best = zone;
    }
  }
  // The mix is worked out even without EFX, so reverbMix() still answers.
  if (!efx_) return;
  if (best) {
    const ReverbSettings& r = best->reverb;
    // The limits are the ranges EFX accepts. A value outside them would be rejected and the old
    // one would stay, so a decay time of 30 is sent as 20.
    alEffectf(effect_, AL_REVERB_DENSITY, std::clamp(r.density, 0.0f, 1.0f));
    alEffectf(effect_, AL_REVERB_DIFFUSION, std::clamp(r.diffusion, 0.0f, 1.0f));
    alEffectf(effect_, AL_REVERB_GAIN, std::clamp(r.gain, 0.0f, 1.0f));
    alEffectf(effect_, AL_REVERB_GAINHF, std::clamp(r.gainHF, 0.0f, 1.0f));
    alEffectf(effect_, AL_REVERB_DECAY_TIME, std::clamp(r.decayTime, 0.1f, 20.0f));
    alEffectf(effect_, AL_REVERB_DECAY_HFRATIO, std::clamp(r.decayHFRatio, 0.1f, 2.0f));
    alEffectf(effect_, AL_REVERB_REFLECTIONS_GAIN, std::clamp(r.reflectionsGain, 0.0f, 3.16f));
    alEffectf(effect_, AL_REVERB_REFLECTIONS_DELAY, std::clamp(r.reflectionsDelay, 0.0f, 0.3f));
    alEffectf(effect_, AL_REVERB_LATE_REVERB_GAIN, std::clamp(r.lateReverbGain, 0.0f, 10.0f));
    alEffectf(effect_, AL_REVERB_LATE_REVERB_DELAY, std::clamp(r.lateReverbDelay, 0.0f, 0.1f));
    alEffectf(effect_, AL_REVERB_AIR_ABSORPTION_GAINHF, std::clamp(r.airAbsorptionGainHF, 0.892f, 1.0f));
    alEffectf(effect_, AL_REVERB_ROOM_ROLLOFF_FACTOR, std::clamp(r.roomRolloffFactor, 0.0f, 10.0f));
    // The slot copies the effect's settings when it is given the effect, so it has to be given it
    // again after the changes above.
    alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(effect_));
    alAuxiliaryEffectSlotf(slot_, AL_EFFECTSLOT_GAIN, reverbMix_);
    slotEmpty_ = false;
  } else if (!slotEmpty_) {
    // Out of every zone the slot is emptied once, not every frame.
    alAuxiliaryEffectSloti(slot_, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
    slotEmpty_ = true;
  }
}

void AudioSystem::EndFrame(World& world) {
  if (!context_) return;
  MakeCurrent();
  UpdateListener(world);
  // Most sources have no one-shot to retire and no stream to feed: those calls are left out.
  frameSources_.assign(sources_.begin(), sources_.end());
  for (AudioSource* s : frameSources_) {
    if (!s->oneShots_.empty()) s->Retire();
    s->SyncAll();
    if (s->main_.stream) s->FeedStream();
  }
  // Rendered after the sync, so that this frame's samples use this frame's settings.
  if (loopback_ && (mixing_ || capture_)) RenderLoopback(world.time().unscaledDeltaTime);
  if (voiceInterval_ > 0.0) {
    voiceClock_ += world.time().unscaledDeltaTime;
    // The small margin absorbs rounding in the summed frame times: a clock at 0.9999999999 counts
    // as having reached 1.
    if (voiceClock_ + 1e-9 >= voiceNext_) {
      // Moves on by one interval per frame. With an interval of 0.5, a frame of 1.6 s writes one
      // record and the following frames write one each until the schedule has caught up.
      voiceNext_ += voiceInterval_;
      for (const VoiceInfo& v : PlayingVoices()) {
        if (v.gain <= 0.0f) continue;
        voiceLog_.push_back(fmt::format("t={:.2f} clip={} gain={:.3f} pitch={:.3f} loop={} oneshot={}", voiceClock_,
                                        v.clip, v.gain, v.pitch, v.looping ? 1 : 0, v.oneShot ? 1 : 0));
      }
    }
  }
  // Buffers of clips nobody holds any more.
  for (auto it = impl_->buffers.begin(); it != impl_->buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = impl_->buffers.erase(it);
    } else {
      ++it;
    }
  }
}

// Whole sample frames are rendered and the fraction is carried over, so the sound does not drift
// from the frame clock. At 800.4 per step it renders 800, then 800 (0.4 + 800.4 = 800.8), then 801
// (0.8 + 800.4 = 801.2).
void AudioSystem::RenderLoopback(float seconds) {
  renderDebt_ += static_cast<double>(seconds) * kSampleRate;
  auto frames = static_cast<ALCsizei>(std::floor(renderDebt_));
  if (frames <= 0) return;
  renderDebt_ -= frames;
  // Two floats per sample frame, left and right.
  scratch_.resize(static_cast<size_t>(frames) * 2);
  alcRenderSamplesSOFT(Device(device_), scratch_.data(), frames);
  if (capture_) captured_.insert(captured_.end(), scratch_.begin(), scratch_.end());
}

// A zero, negative or non-finite interval turns the record off. The first lines come one full
// interval from now, and lines already written are kept.
void AudioSystem::SetVoiceLog(double interval) {
  voiceInterval_ = std::isfinite(interval) && interval > 0.0 ? interval : 0.0;
  voiceNext_ = voiceClock_ + voiceInterval_;
}

// Has no effect on a real device. Turning capture off discards what was captured, so read it
// first.
void AudioSystem::SetCapture(bool capture) {
  capture_ = capture && loopback_;
  if (!capture_) captured_.clear();
}

// Reads the values back from OpenAL, so voices that are stopped or paused are left out. It is
// const but not passive: it may switch the current context and sync sources.
std::vector<VoiceInfo> AudioSystem::PlayingVoices() const {
  std::vector<VoiceInfo> out;
  if (!context_) return out;
  const_cast<AudioSystem*>(this)->MakeCurrent();
  // What is read is what the voices would sound with: a volume or pitch set since the last frame
  // reaches them first.
  for (AudioSource* s : sources_) {
    if (s->unsynced_) s->SyncAll();
  }
  auto add = [&](const AudioSource* s, const AudioSource::Voice& voice, bool oneShot) {
    if (voice.id == 0) return;
    ALint state = 0;
    alGetSourcei(voice.id, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) return;
    VoiceInfo info;
    info.source = s;
    info.clip = voice.clip ? voice.clip->name() : "";
    info.oneShot = oneShot;
    ALint looping = 0;
    alGetSourcei(voice.id, AL_LOOPING, &looping);
    info.looping = looping == AL_TRUE;
    alGetSourcef(voice.id, AL_GAIN, &info.gain);
    alGetSourcef(voice.id, AL_PITCH, &info.pitch);
    alGetSourcef(voice.id, AL_SEC_OFFSET, &info.time);
    // For a stream OpenAL counts only from the start of the buffers still queued, so the stream
    // supplies the place in the clip.
    if (!oneShot && voice.stream) info.time = static_cast<float>(voice.stream->time(voice.id));
    // OpenAL keeps no readable copy of a source's filter; these are the gains it was given.
    if (efx_) {
      float hf = 1.0f, lf = 1.0f;
      FilterGains(*s, hf, lf);
      info.gainHF = hf;
      info.gainLF = lf;
      info.reverbSend = (!s->bypassReverbZones) ? reverbMix_ : 0.0f;
    }
    out.push_back(info);
  };
  for (const AudioSource* s : sources_) {
    add(s, s->main_, false);
    for (const auto& v : s->oneShots_) add(s, v, true);
  }
  return out;
}

}  // namespace engine
