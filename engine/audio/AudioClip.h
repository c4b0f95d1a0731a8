#pragma once
// A sound clip: 16-bit PCM samples loaded from a WAV file, or a streamed clip of an Ogg Vorbis
// file (music) that holds no samples at all: a source playing it decodes it a piece at a time.
//
// Clips are found by resource path without extension, like text resources: "Audio/UI/ui_click"
// is assets/Resources/Audio/UI/ui_click.wav, and when there is no such WAV file,
// assets/Resources/Audio/UI/ui_click.ogg, streamed. A clip is loaded once and shared while
// anything holds it. Mono clips can be placed in the world; stereo clips always play as they are.
// A streamed clip plays on a source's main voice only (Play), not as a one-shot.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
  // A streamed clip of an Ogg Vorbis file of `frames` sample frames.
  AudioClip(std::string name, int channels, int frequency, int64_t frames, std::filesystem::path streamFile);

  // The clip behind a resource path; nullptr (with a log line) when there is none or it is not
  // a readable WAV file.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // A clip from WAV bytes in memory; nullptr when they are not a readable WAV file.
  static std::shared_ptr<AudioClip> FromWav(std::string name, const void* bytes, size_t size);
  // A streamed clip of an Ogg Vorbis file; nullptr when it cannot be read as one.
  static std::shared_ptr<AudioClip> StreamFromFile(std::string name, const std::filesystem::path& file);

  const std::string& name() const { return name_; }   // The file name without extension
  int channels() const { return channels_; }           // 1 or 2
  int frequency() const { return frequency_; }         // Samples per second
  int samplesPerChannel() const { return static_cast<int>(frames_); }
  float length() const { return static_cast<float>(static_cast<double>(frames_) / frequency_); }  // s
  const std::vector<int16_t>& samples() const { return samples_; }   // Interleaved; empty when streamed
  bool streamed() const { return !streamFile_.empty(); }
  const std::filesystem::path& streamFile() const { return streamFile_; }

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<int16_t> samples_;
  int64_t frames_ = 0;
  std::filesystem::path streamFile_;
};

}  // namespace engine
