/*
 * Decodes Ogg Vorbis sound from a file or from memory into interleaved 16-bit samples. Open and
 * FromMemory differ just in the callbacks they hand to vorbisfile; both then let Init read the
 * format and give null if anything fails. Read and Seek move the same decoding position, so a
 * stream serves one reader at a time.
 */
#include "engine/audio/OggVorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

// Bytes in memory read through vorbisfile's callbacks.
struct MemorySource {
  // Borrowed, not copied: the bytes given to FromMemory must outlive the stream.
  const unsigned char* data = nullptr;
  size_t size = 0;
  size_t at = 0;
};

// Follows fread: it copies whole items only and returns how many, with 0 at the end. Asked for
// 4096 single bytes with 100 left, it gives 100. The subtraction cannot wrap, because MemorySeek
// keeps the position within the size.
size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemorySource*>(source);
  if (size == 0) return 0;
  size_t items = std::min(count, (m->size - m->at) / size);
  std::memcpy(out, m->data + m->at, items * size);
  m->at += items * size;
  return items;
}

// A bad target or whence returns -1 and leaves the position alone. Landing exactly on the size is
// allowed, since vorbisfile seeks to the end to measure the data.
int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemorySource*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at)
                                                                 : static_cast<ogg_int64_t>(m->size);
  if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
  ogg_int64_t to = base + offset;
  if (to < 0 || to > static_cast<ogg_int64_t>(m->size)) return -1;
  m->at = static_cast<size_t>(to);
  return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemorySource*>(source)->at); }

size_t FileRead(void* out, size_t size, size_t count, void* file) { return std::fread(out, size, count, static_cast<FILE*>(file)); }
int FileSeek(void* file, ogg_int64_t offset, int whence) { return fseeko(static_cast<FILE*>(file), offset, whence); }
int FileClose(void* file) { return std::fclose(static_cast<FILE*>(file)); }
long FileTell(void* file) { return std::ftell(static_cast<FILE*>(file)); }

// A run of broken pages longer than this ends the stream instead of being skipped on.
constexpr int kMaxHolesInARow = 64;

}  // namespace

// The decoder keeps a pointer to the memory member, so an Impl must stay at one address; the
// stream therefore holds it on the heap.
struct OggVorbisStream::Impl {
  OggVorbis_File file{};
  bool open = false;
  MemorySource memory;
  ~Impl() {
    // ov_clear may run only on a file that was opened successfully. For Open it also closes the
    // FILE through FileClose.
    if (open) ov_clear(&file);
  }
};

OggVorbisStream::OggVorbisStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OggVorbisStream::~OggVorbisStream() = default;

std::unique_ptr<OggVorbisStream> OggVorbisStream::Open(const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  auto impl = std::make_unique<Impl>();
  const ov_callbacks callbacks{&FileRead, &FileSeek, &FileClose, &FileTell};
  if (ov_open_callbacks(f, &impl->file, nullptr, 0, callbacks) != 0) {
    // On failure the file is still ours to close.
    std::fclose(f);
    return nullptr;
  }
  // From here the FILE belongs to the decoder, and a failing Init closes it through the
  // destructor.
  impl->open = true;
  std::unique_ptr<OggVorbisStream> stream(new OggVorbisStream(std::move(impl)));
  return stream->Init() ? std::move(stream) : nullptr;
}

std::unique_ptr<OggVorbisStream> OggVorbisStream::FromMemory(const void* bytes, size_t size) {
  if (!bytes || size == 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->memory = MemorySource{static_cast<const unsigned char*>(bytes), size, 0};
  // No close callback, because the bytes are not the stream's to free.
  const ov_callbacks callbacks{&MemoryRead, &MemorySeek, nullptr, &MemoryTell};
  if (ov_open_callbacks(&impl->memory, &impl->file, nullptr, 0, callbacks) != 0) return nullptr;
  impl->open = true;
  std::unique_ptr<OggVorbisStream> stream(new OggVorbisStream(std::move(impl)));
  return stream->Init() ? std::move(stream) : nullptr;
}

// Accepts mono or stereo at 1000 to 192000 Hz and refuses the rest.
bool OggVorbisStream::Init() {
  const vorbis_info* info = ov_info(&impl_->file, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 192000) return false;
  channels_ = info->channels;
  frequency_ = static_cast<int>(info->rate);
  ogg_int64_t total = ov_pcm_total(&impl_->file, -1);
  // The total is negative when the length cannot be known; it is then stored as 0.
  frames_ = total > 0 ? total : 0;
  return true;
}

// Returns the sample frames decoded, fewer than asked only at the end or on an error. It loops
// because ov_read hands out small pieces, whatever room it is given.
int OggVorbisStream::Read(int16_t* out, int maxFrames) {
  if (!out || maxFrames <= 0) return 0;
  // Two bytes per sample: 100 stereo frames are 400 bytes.
  const int frameBytes = 2 * channels_;
  char* at = reinterpret_cast<char*>(out);
  int wanted = maxFrames * frameBytes;
  int got = 0;
  int holes = 0;
  while (got < wanted) {
    int section = 0;
    // The constants ask for little-endian, 16-bit, signed samples.
    long n = ov_read(&impl_->file, at + got, wanted - got, 0, 2, 1, &section);
    // A hole is a gap in the data that decoding can go on from. The 65th in a row falls through to
    // the break below, since the code is negative.
    if (n == OV_HOLE && ++holes <= kMaxHolesInARow) continue;
    if (n <= 0) break;
    // A chained stream that changes its channel count would be read wrongly: it ends here.
    const vorbis_info* info = ov_info(&impl_->file, section);
    // The piece just decoded is not counted, so the caller never sees it.
    if (!info || info->channels != channels_) break;
    holes = 0;
    got += static_cast<int>(n);
  }
  return got / frameBytes;
}

bool OggVorbisStream::Seek(int64_t frame) {
  // Clamped to the stream: a negative frame goes to the start, and one past the end goes to the
  // end, where Read gives 0.
  return ov_pcm_seek(&impl_->file, std::clamp<int64_t>(frame, 0, std::max<int64_t>(frames_, 0))) == 0;
}

}  // namespace engine
