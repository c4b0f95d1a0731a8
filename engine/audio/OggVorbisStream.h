#pragma once
// An Ogg Vorbis file decoded a piece at a time (libvorbisfile), for music that streams: only the
// decoder's own state and the piece asked for are in memory, however long the track.
//
// Bad bytes are not an error the caller has to catch: a file that is no Ogg Vorbis stream fails
// to open, a broken page inside one is skipped, and a stream that cannot go on ends there.

#include <cstdint>
#include <filesystem>
#include <memory>

namespace engine {

class OggVorbisStream {
 public:
  // The stream of a file, or nullptr when it cannot be read as Ogg Vorbis (one or two channels).
  static std::unique_ptr<OggVorbisStream> Open(const std::filesystem::path& file);
  // The stream of bytes in memory (kept by the caller while the stream lives).
  static std::unique_ptr<OggVorbisStream> FromMemory(const void* bytes, size_t size);
  ~OggVorbisStream();
  OggVorbisStream(const OggVorbisStream&) = delete;
  OggVorbisStream& operator=(const OggVorbisStream&) = delete;

  int channels() const { return channels_; }     // 1 or 2
  int frequency() const { return frequency_; }   // Samples per second
  int64_t frames() const { return frames_; }     // Length in sample frames; 0 when unknown

  // Decodes up to `maxFrames` frames of interleaved 16-bit samples into `out` (room for
  // maxFrames x channels); returns the frames written, 0 at the end of the stream.
  int Read(int16_t* out, int maxFrames);
  // Goes to a frame from the start; false when the stream cannot seek there.
  bool Seek(int64_t frame);

 private:
  struct Impl;
  explicit OggVorbisStream(std::unique_ptr<Impl> impl);
  bool Init();
  std::unique_ptr<Impl> impl_;
  int channels_ = 0;
  int frequency_ = 0;
  int64_t frames_ = 0;
};

}  // namespace engine
