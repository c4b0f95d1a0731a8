/*
 * Packs bytes into a gzip stream and unpacks a gzip or zlib stream, both in memory. Each function
 * runs zlib in a loop: input goes in by slices that fit zlib's 32-bit counter, and output comes
 * back through a fixed stack buffer that is appended to the result. A stream that does not reach
 * Z_STREAM_END gives no partial result: packing then answers an empty string, unpacking nothing.
 */
#include "engine/platform/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {
namespace Compression {

namespace {
// Window bits: 15 for the largest window, +16 to write a gzip header, +32 to read either header.
constexpr int kGzipWrite = 15 + 16;
constexpr int kAnyRead = 15 + 32;
constexpr size_t kChunk = 64 * 1024;
}  // namespace

std::string Gzip(std::string_view bytes) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWrite, 8, Z_DEFAULT_STRATEGY) != Z_OK) return {};
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  size_t left = bytes.size();
  int flush = Z_NO_FLUSH;
  char buffer[kChunk];
  int status = Z_OK;
  do {
    // The next slice is set only when zlib has used up the last one; next_in has by then moved to
    // its start. Empty input takes a slice of 0 bytes and goes straight to Z_FINISH, so it still
    // gives a complete gzip stream.
    if (z.avail_in == 0 && flush == Z_NO_FLUSH) {
      uInt take = static_cast<uInt>(std::min<size_t>(left, UINT_MAX / 2));
      z.avail_in = take;
      left -= take;
      if (left == 0) flush = Z_FINISH;
    }
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = deflate(&z, flush);
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (status != Z_STREAM_END && status != Z_STREAM_ERROR);
  deflateEnd(&z);
  return status == Z_STREAM_END ? out : std::string();
}

std::optional<std::string> Inflate(std::string_view compressed, size_t maxSize) {
  z_stream z{};
  if (inflateInit2(&z, kAnyRead) != Z_OK) return std::nullopt;
  std::string out;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  size_t left = compressed.size();
  char buffer[kChunk];
  int status = Z_OK;
  bool tooLarge = false;
  while (status == Z_OK) {
    if (z.avail_in == 0) {
      if (left == 0) break;  // Ended early
      uInt take = static_cast<uInt>(std::min<size_t>(left, UINT_MAX / 2));
      z.avail_in = take;
      left -= take;
    }
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) break;
    size_t produced = sizeof buffer - z.avail_out;
    // Checked before the append, so the result never grows past the limit; exactly maxSize bytes
    // are still accepted.
    if (out.size() + produced > maxSize) {
      tooLarge = true;
      break;
    }
    out.append(buffer, produced);
  }
  // Bytes left in the current slice or not yet handed over mean that something follows the
  // stream's end.
  bool whole = status == Z_STREAM_END && z.avail_in == 0 && left == 0;
  inflateEnd(&z);
  if (tooLarge || !whole) return std::nullopt;
  return out;
}

}  // namespace Compression
}  // namespace engine
