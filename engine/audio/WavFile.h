#pragma once
// Writes rendered sound (the loopback's mix) as a 16-bit PCM WAV file, written atomically.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

namespace WavFile {
// The WAV bytes of interleaved float samples (-1..1, clipped beyond) with `channels` channels.
std::string Encode(const std::vector<float>& interleaved, int channels, int sampleRate);
// Writes them to `file`; false when it cannot be written.
bool Write(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels, int sampleRate);
}  // namespace WavFile

}  // namespace engine
