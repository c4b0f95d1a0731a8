#pragma once
// Plays a streamed clip on one OpenAL voice through a short queue of buffers: the sound service
// calls Update once a frame, which takes back the buffers the voice has played, decodes the next
// pieces of the file into them and queues them again. So a track of any length holds only the
// queue (kBuffers x kBufferFrames frames) and its decoder in memory. The queue lasts longer than
// the longest frame the clock allows, so a frame never plays the queue dry; if a long stall does,
// the next Update starts the voice again where it ran out.
//
// Needs the voice's OpenAL context current for every call.

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class OggVorbisStream;

class AudioStreamPlayer {
 public:
  static constexpr int kBuffers = 6;
  static constexpr int kBufferFrames = 8192;

  // A player for the clip's file; nullptr when the clip is not streamed, its file cannot be
  // opened any more or OpenAL has no buffers left.
  static std::unique_ptr<AudioStreamPlayer> Open(const AudioClip& clip);
  ~AudioStreamPlayer();
  AudioStreamPlayer(const AudioStreamPlayer&) = delete;
  AudioStreamPlayer& operator=(const AudioStreamPlayer&) = delete;

  // Fills the queue from the current place and attaches it to the (stopped) voice; false when
  // nothing could be decoded.
  bool Start(unsigned voice, bool loop);
  // Refills what the voice has played; restarts a voice that ran dry while there is more.
  void Update(unsigned voice, bool loop);
  // Takes the queue off the voice (stopping it).
  void Detach(unsigned voice);
  // Goes to `seconds` into the clip and carries on playing from there if the voice was playing.
  void Seek(unsigned voice, double seconds, bool loop);

  // Whether there is still sound to come: the file is not at its end or the voice has queued
  // buffers it has not played.
  bool pending(unsigned voice) const;
  // s into the clip of what the voice plays now.
  double time(unsigned voice) const;

 private:
  AudioStreamPlayer() = default;
  // Decodes the next piece into `buffer` and queues it; false at the end (without a loop).
  bool Queue(unsigned voice, unsigned buffer, bool loop);
  // Fills every free buffer and queues it, until the song ends or none is free.
  void QueueFreeBuffers(unsigned voice, bool loop);

  struct Queued {
    unsigned buffer = 0;
    int64_t startFrame = 0;  // In the clip
  };
  std::unique_ptr<OggVorbisStream> stream_;
  int channels_ = 1;
  int frequency_ = 1;
  int64_t frames_ = 0;
  int64_t next_ = 0;             // Frame of the clip the next piece starts at
  bool ended_ = false;           // The file is read to its end (no loop)
  std::vector<unsigned> buffers_;
  std::vector<unsigned> free_;   // Buffers not in the voice's queue
  std::deque<Queued> queued_;    // In the voice's queue, oldest first
  std::vector<int16_t> scratch_;
};

}  // namespace engine
