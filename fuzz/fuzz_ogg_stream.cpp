// Ogg Vorbis music streams from bytes: opening and decoding any bytes never crashes, and a
// stream that opens decodes a bounded number of frames.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/OggVorbisStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto stream = engine::OggVorbisStream::FromMemory(data, size);
  if (!stream) return 0;
  std::vector<int16_t> pcm(1024 * 2);
  for (int piece = 0; piece < 4096; ++piece) {
    if (stream->Read(pcm.data(), 1024) == 0) break;
  }
  stream->Seek(0);
  stream->Read(pcm.data(), 1024);
  return 0;
}
