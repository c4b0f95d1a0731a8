#pragma once
// A sound clip: 16-bit PCM samples loaded from a WAV file.
//
// Clips are found by resource path without extension, like text resources: "Audio/UI/ui_click"
// is assets/Resources/Audio/UI/ui_click.wav. A clip is loaded once and shared while anything
// holds it. Mono clips can be placed in the world; stereo clips always play as they are.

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

  // The clip behind a resource path; nullptr (with a log line) when there is none or it is not
  // a readable WAV file.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // A clip from WAV bytes in memory; nullptr when they are not a readable WAV file.
  static std::shared_ptr<AudioClip> FromWav(std::string name, const void* bytes, size_t size);

  const std::string& name() const { return name_; }   // The file name without extension
  int channels() const { return channels_; }           // 1 or 2
  int frequency() const { return frequency_; }         // Samples per second
  int samplesPerChannel() const { return static_cast<int>(samples_.size()) / channels_; }
  float length() const { return static_cast<float>(samplesPerChannel()) / static_cast<float>(frequency_); }  // s
  const std::vector<int16_t>& samples() const { return samples_; }   // Interleaved

 private:
  std::string name_;
  int channels_;
  int frequency_;
  std::vector<int16_t> samples_;
};

}  // namespace engine
