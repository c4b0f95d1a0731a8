/*
 * Turns a resource path into a shared clip, either decoding a WAV fully into 16-bit samples or
 * recording only the format and length of an Ogg Vorbis file to be decoded during play. Load
 * checks a cache of weak references first, then tries the WAV, then the Ogg file, and stores only
 * successful results. The cache owns nothing, so a clip dies with its last user and the next Load
 * reads the file again.
 */
#include "engine/audio/AudioClip.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <cstring>
#include <map>
#include <mutex>

#include "engine/audio/OggVorbisStream.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(std::move(samples)) {
  // Counts from the member, as the parameter has been moved from. An incomplete last frame is not
  // counted: 7 samples on 2 channels make 3 frames.
  frames_ = channels_ > 0 ? static_cast<int64_t>(samples_.size()) / channels_ : 0;
}

// Leaves samples_ empty; the non-empty file path is what makes streamed() true.
AudioClip::AudioClip(std::string name, int channels, int frequency, int64_t frames, std::filesystem::path streamFile)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(frames),
      streamFile_(std::move(streamFile)) {}

std::shared_ptr<AudioClip> AudioClip::StreamFromFile(std::string name, const std::filesystem::path& file) {
  // Opened once here for its format and length; each play opens its own decoder.
  std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::Open(file);
  if (!stream || stream->frames() <= 0) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), stream->channels(), stream->frequency(), stream->frames(), file);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, const void* bytes, size_t size) {
  // SDL takes the size as an int, so anything larger must be refused before the cast.
  if (size == 0 || size > static_cast<size_t>(INT32_MAX)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!rw) return nullptr;
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  // The 1 makes SDL close rw whether loading succeeds or fails, so neither path closes it here.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) return nullptr;
  // Any PCM, float or ADPCM WAV becomes 16-bit samples; more than two channels fold to stereo.
  int channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  // The rate is the same on both sides, so only the sample format and channel count change.
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                        spec.freq) < 0 ||
      spec.freq <= 0) {
    SDL_FreeWAV(data);
    return nullptr;
  }
  // SDL converts in place, and len_mult is the room its largest intermediate step needs.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
  std::memcpy(work.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
  size_t bytesOut = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  // Rounds down to whole frames: 4410 bytes of stereo give 1102 frames, and the last 2 bytes are
  // dropped.
  size_t frames = bytesOut / (sizeof(int16_t) * static_cast<size_t>(channels));
  if (frames == 0) return nullptr;
  std::vector<int16_t> samples(frames * static_cast<size_t>(channels));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
  return std::make_shared<AudioClip>(std::move(name), channels, spec.freq, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
  // One copy of a clip while anything holds it (cars share their engine sounds).
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<AudioClip>, std::less<>> cache;
  // Held through reading and decoding, so two threads asking for the same path cannot both load
  // it; loads of different clips also wait for each other.
  std::lock_guard lock(mutex);
  if (auto it = cache.find(resourcePath); it != cache.end()) {
    if (auto clip = it->second.lock()) return clip;
  }
  const bool safe = Resources::IsSafeRelativePath(resourcePath);
  std::string base = "Resources/" + std::string(resourcePath);
  auto file = safe ? Resources::AssetFile(base + ".wav") : std::nullopt;
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path becomes the name.
  std::string name = std::string(resourcePath.substr(resourcePath.rfind('/') + 1));
  if (!file) {
    // Music is streamed from Ogg Vorbis files.
    if (auto ogg = safe ? Resources::AssetFile(base + ".ogg") : std::nullopt) {
      auto clip = StreamFromFile(name, *ogg);
      if (!clip) {
        Log::EngineWarning(fmt::format("audio: \"{}\" is not a readable Ogg Vorbis file", resourcePath));
        return nullptr;
      }
      cache[std::string(resourcePath)] = clip;
      return clip;
    }
    Log::EngineWarning(fmt::format("audio: no clip \"{}\"", resourcePath));
    return nullptr;
  }
  std::vector<char> bytes;
  if (SDL_RWops* rw = SDL_RWFromFile(file->string().c_str(), "rb")) {
    Sint64 size = SDL_RWsize(rw);
    if (size > 0 && size < (Sint64{1} << 30)) {
      bytes.resize(static_cast<size_t>(size));
      // A short read empties the buffer, so a truncated read ends in the warning below instead of
      // being decoded.
      if (SDL_RWread(rw, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
    }
    SDL_RWclose(rw);
  }
  auto clip = bytes.empty() ? nullptr : FromWav(name, bytes.data(), bytes.size());
  if (!clip) {
    Log::EngineWarning(fmt::format("audio: \"{}\" is not a readable WAV file", resourcePath));
    return nullptr;
  }
  cache[std::string(resourcePath)] = clip;
  return clip;
}

}  // namespace engine
