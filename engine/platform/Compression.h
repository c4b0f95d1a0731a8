#pragma once
// gzip and zlib streams (zlib): developer files are written as gzip; reading takes either.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
namespace Compression {

// The bytes as one gzip stream.
std::string Gzip(std::string_view bytes);

// The bytes of one gzip or zlib stream (told apart by its header); nothing when the stream is
// damaged, ends early, carries bytes after its end, or would inflate beyond `maxSize` bytes
// (inflating stops there).
std::optional<std::string> Inflate(std::string_view compressed, size_t maxSize);

}  // namespace Compression
}  // namespace engine
