/*
 * Keeps an OpenAL voice supplied from a decoder by moving a fixed set of buffers between a free
 * list and the voice's queue. Start fills the queue, Update recycles played buffers, and Seek
 * repositions the decoder and rebuilds the queue. `queued_` mirrors OpenAL's own queue in order,
 * which time() and pending() rely on. Start leaves playing to its caller, and Detach must come
 * before destruction, since OpenAL will not delete a buffer still attached to a voice.
 */
#include "engine/audio/AudioStreamPlayer.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbisStream.h"

namespace engine {

std::unique_ptr<AudioStreamPlayer> AudioStreamPlayer::Open(const AudioClip& clip) {
  if (!clip.streamed()) return nullptr;
  std::unique_ptr<OggVorbisStream> stream = OggVorbisStream::Open(clip.streamFile());
  // The file changed under the clip since it was loaded: it is not played.
  if (!stream || stream->channels() != clip.channels() || stream->frequency() != clip.frequency()) return nullptr;
  std::unique_ptr<AudioStreamPlayer> player(new AudioStreamPlayer());
  player->channels_ = stream->channels();
  player->frequency_ = stream->frequency();
  // At least 1, so the modulo in time() and the clamp in Seek have a valid range.
  player->frames_ = std::max<int64_t>(1, stream->frames());
  player->stream_ = std::move(stream);
  player->scratch_.resize(static_cast<size_t>(kBufferFrames) * static_cast<size_t>(player->channels_));
  // Clears any earlier error, so the check below reports only on alGenBuffers.
  alGetError();
  player->buffers_.resize(kBuffers);
  alGenBuffers(kBuffers, player->buffers_.data());
  if (alGetError() != AL_NO_ERROR) {
    player->buffers_.clear();
    return nullptr;
  }
  player->free_ = player->buffers_;
  return player;
}

AudioStreamPlayer::~AudioStreamPlayer() {
  if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

bool AudioStreamPlayer::Queue(unsigned voice, unsigned buffer, bool loop) {
  const int64_t start = next_;
  int got = 0;
  bool wrapped = false;
  while (got < kBufferFrames) {
    int n = stream_->Read(scratch_.data() + static_cast<size_t>(got) * channels_, kBufferFrames - got);
    if (n > 0) {
      got += n;
      next_ += n;
      // Only rewinds with no data between them count as the end, so a short loop can fill one
      // buffer in several rounds: 3000 frames go in as 3000 + 3000 + 2192, leaving next_ at 2192.
      wrapped = false;
      continue;
    }
    // The end of the file: round again when looping (once: a file that gives nothing after a
    // seek to its start has ended).
    if (!loop || wrapped || !stream_->Seek(0)) {
      ended_ = true;
      break;
    }
    wrapped = true;
    next_ = 0;
  }
  // A partly filled last piece is still queued, at its shorter length.
  if (got == 0) return false;
  const ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, scratch_.data(), got * channels_ * static_cast<int>(sizeof(int16_t)), frequency_);
  ALuint id = buffer;
  alSourceQueueBuffers(voice, 1, &id);
  queued_.push_back(Queued{buffer, start});
  return true;
}

void AudioStreamPlayer::QueueFreeBuffers(unsigned voice, bool loop) {
  while (!ended_ && !free_.empty()) {
    unsigned buffer = free_.back();
    free_.pop_back();
    if (!Queue(voice, buffer, loop)) {
      free_.push_back(buffer);
      break;
    }
  }
}

bool AudioStreamPlayer::Start(unsigned voice, bool loop) {
  Detach(voice);
  QueueFreeBuffers(voice, loop);
  return !queued_.empty();
}

void AudioStreamPlayer::Update(unsigned voice, bool loop) {
  ALint processed = 0;
  alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !queued_.empty(); --processed) {
    ALuint id = 0;
    alSourceUnqueueBuffers(voice, 1, &id);
    // OpenAL hands buffers back oldest first, so the front entry is the one just unqueued.
    queued_.pop_front();
    free_.push_back(id);
  }
  QueueFreeBuffers(voice, loop);
  // Ran dry in a stall: it goes on where it stopped.
  ALint state = 0;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  // A paused voice is left alone, and a finished track has an empty queue by now, so neither is
  // restarted.
  if (state == AL_STOPPED && !queued_.empty()) alSourcePlay(voice);
}

void AudioStreamPlayer::Detach(unsigned voice) {
  // The voice must stop first: OpenAL refuses to change the buffer of a playing or paused one.
  // Setting buffer 0 then releases the whole queue, while the decoder keeps its place.
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, 0);
  queued_.clear();
  free_ = buffers_;
}

void AudioStreamPlayer::Seek(unsigned voice, double seconds, bool loop) {
  // Read before Start, whose Detach stops the voice and would lose the answer.
  ALint state = 0;
  alGetSourcei(voice, AL_SOURCE_STATE, &state);
  const double wanted = std::isfinite(seconds) ? seconds * frequency_ : 0.0;
  const int64_t frame = std::clamp<int64_t>(static_cast<int64_t>(wanted), 0, frames_ - 1);
  // A failed seek leaves the current queue untouched.
  if (!stream_->Seek(frame)) return;
  next_ = frame;
  ended_ = false;
  Start(voice, loop);
  if (state == AL_PLAYING) alSourcePlay(voice);
}

bool AudioStreamPlayer::pending(unsigned voice) const {
  if (!ended_) return true;
  ALint processed = 0;
  alGetSourcei(voice, AL_BUFFERS_PROCESSED, &processed);
  return static_cast<size_t>(std::max(0, processed)) < queued_.size();
}

double AudioStreamPlayer::time(unsigned voice) const {
  if (queued_.empty()) return 0.0;
  ALint offset = 0;
  alGetSourcei(voice, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the oldest queued buffer and may run past a loop point: in a
  // 10000-frame clip, start 8192 plus offset 3000 gives frame 1192.
  const int64_t frame = (queued_.front().startFrame + std::max(0, offset)) % frames_;
  return static_cast<double>(frame) / frequency_;
}

}  // namespace engine
