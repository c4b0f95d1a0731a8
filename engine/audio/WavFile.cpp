/*
 * Builds a whole WAV file in memory, a 44-byte header and then the 16-bit samples, and hands the
 * bytes to the atomic file writer. Header fields and samples go through the same two helpers, low
 * byte first, as the format wants on any machine.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/platform/Files.h"

namespace engine {

namespace {

void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

std::string WavFile::Encode(const std::vector<float>& samples, int channels, int sampleRate) {
  channels = std::max(channels, 1);
  const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: 44 - 8 = 36, plus the samples.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(sampleRate));
  Put32(out, static_cast<uint32_t>(sampleRate * channels * 2));  // Bytes per second
  Put16(out, static_cast<uint16_t>(channels * 2));                // Bytes per frame
  Put16(out, 16);                                                 // Bits per sample
  out += "data";
  Put32(out, dataBytes);
  for (float v : samples) {
    // NaN and infinities become silence, because clamp lets NaN through and lround has no defined
    // result for it. Full scale maps to 32767 and -32767.
    float x = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(x * 32767.0f))));
  }
  return out;
}

bool WavFile::Write(const std::filesystem::path& file, const std::vector<float>& samples, int channels,
                    int sampleRate) {
  return Files::WriteAtomically(file, Encode(samples, channels, sampleRate));
}

}  // namespace engine
