#include "engine/platform/Base64.h"

#include <array>
#include <bit>
#include <cstring>

namespace engine {
namespace Base64 {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr std::array<int8_t, 256> kTable = MakeTable();

// Every 12 bits as their two symbols: a long text takes two look-ups per three bytes.
constexpr std::array<std::array<char, 2>, 4096> MakePairs() {
  std::array<std::array<char, 2>, 4096> t{};
  for (int i = 0; i < 4096; ++i) t[static_cast<size_t>(i)] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
  return t;
}
constexpr std::array<std::array<char, 2>, 4096> kPairs = MakePairs();

std::string EncodeRaw(const uint8_t* data, size_t size) {
  std::string out((size + 2) / 3 * 4, '=');
  char* o = out.data();
  size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Six bytes at a time out of one eight-byte load, its first byte on top once swapped.
    for (; i + 8 <= size; i += 6, o += 8) {
      uint64_t w;
      std::memcpy(&w, data + i, 8);
      w = __builtin_bswap64(w);
      std::memcpy(o, kPairs[(w >> 52) & 0xFFF].data(), 2);
      std::memcpy(o + 2, kPairs[(w >> 40) & 0xFFF].data(), 2);
      std::memcpy(o + 4, kPairs[(w >> 28) & 0xFFF].data(), 2);
      std::memcpy(o + 6, kPairs[(w >> 16) & 0xFFF].data(), 2);
    }
  }
  for (; i + 3 <= size; i += 3, o += 4) {
    uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
    std::memcpy(o, kPairs[v >> 12].data(), 2);
    std::memcpy(o + 2, kPairs[v & 0xFFF].data(), 2);
  }
  size_t rest = size - i;
  if (rest > 0) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (rest == 2) v |= uint32_t(data[i + 1]) << 8;
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    if (rest == 2) *o = kAlphabet[(v >> 6) & 63];  // The rest stays padding
  }
  return out;
}

}  // namespace

std::string Encode(const std::vector<uint8_t>& bytes) { return EncodeRaw(bytes.data(), bytes.size()); }

std::string Encode(std::string_view bytes) {
  return EncodeRaw(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

constexpr std::array<uint8_t, 256> MakeSpaces() {
  std::array<uint8_t, 256> t{};
  for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<uint8_t>(c)] = 1;
  return t;
}
constexpr std::array<uint8_t, 256> kSpaces = MakeSpaces();

// Two symbols as their 12 bits, indexed by the first symbol's byte plus 256 times the second's;
// kBadPair when either is outside the alphabet ('=' included).
constexpr uint16_t kBadPair = 0x8000;
std::array<uint16_t, 65536> MakeSymbolPairs() {
  std::array<uint16_t, 65536> t;
  for (size_t i = 0; i < t.size(); ++i) {
    int8_t first = kTable[i & 0xFF], second = kTable[i >> 8];
    t[i] = (first | second) < 0 ? kBadPair : static_cast<uint16_t>((first << 6) | second);
  }
  return t;
}
// Made on first use: too large a table for every compiler's constant evaluation.
const std::array<uint16_t, 65536>& SymbolPairs() {
  static const std::array<uint16_t, 65536> table = MakeSymbolPairs();
  return table;
}

// Text without white space, in one pass; nothing when anything else is met (the general path
// below then decides).
std::optional<std::vector<uint8_t>> DecodeCompact(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  const size_t quads = text.size() / 4;
  std::vector<uint8_t> out;
  out.resize(quads * 3);
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  uint8_t* o = out.data();
  const std::array<uint16_t, 65536>& pairs = SymbolPairs();
  // Every quad but the last has no padding. A bad symbol is noted and answered after the loop:
  // the text is refused as a whole, and the loop does not branch per quad.
  uint16_t bad = 0;
  size_t quad = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Each quad's three bytes stored as four, the fourth overwritten by the next quad's: the
    // last quad, written after the loop, leaves room for it.
    // A four-byte load holds both symbol pairs' table indexes.
    for (; quad + 2 < quads; quad += 2, p += 8, o += 6) {
      uint32_t w0, w1;
      std::memcpy(&w0, p, 4);
      std::memcpy(&w1, p + 4, 4);
      uint16_t h0 = pairs[w0 & 0xFFFF], l0 = pairs[w0 >> 16], h1 = pairs[w1 & 0xFFFF], l1 = pairs[w1 >> 16];
      bad |= h0 | l0 | h1 | l1;
      uint32_t v0 = __builtin_bswap32(((uint32_t(h0) << 12) | l0) << 8);
      uint32_t v1 = __builtin_bswap32(((uint32_t(h1) << 12) | l1) << 8);
      std::memcpy(o, &v0, 4);
      std::memcpy(o + 3, &v1, 4);
    }
  }
  for (; quad + 1 < quads; ++quad, p += 4, o += 3) {
    uint16_t high = pairs[p[0] | (size_t{p[1]} << 8)], low = pairs[p[2] | (size_t{p[3]} << 8)];
    bad |= high | low;
    uint32_t v = (uint32_t(high) << 12) | low;
    o[0] = static_cast<uint8_t>(v >> 16);
    o[1] = static_cast<uint8_t>(v >> 8);
    o[2] = static_cast<uint8_t>(v);
  }
  if (bad & kBadPair) return std::nullopt;
  if (quads == 0) return out;
  int pad = p[3] == '=' ? (p[2] == '=' ? 2 : 1) : 0;
  int8_t d0 = kTable[p[0]], d1 = kTable[p[1]];
  int8_t d2 = pad < 2 ? kTable[p[2]] : 0, d3 = pad < 1 ? kTable[p[3]] : 0;
  if ((d0 | d1 | d2 | d3) < 0) return std::nullopt;
  uint32_t v = (uint32_t(d0) << 18) | (uint32_t(d1) << 12) | (uint32_t(d2) << 6) | uint32_t(d3);
  if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
  o[0] = static_cast<uint8_t>(v >> 16);
  if (pad < 2) o[1] = static_cast<uint8_t>(v >> 8);
  if (pad < 1) o[2] = static_cast<uint8_t>(v);
  out.resize(out.size() - static_cast<size_t>(pad));
  return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text) {
  if (std::optional<std::vector<uint8_t>> compact = DecodeCompact(text)) return compact;
  size_t spaces = 0;
  for (char c : text) spaces += kSpaces[static_cast<uint8_t>(c)];
  const size_t symbols = text.size() - spaces;
  if (symbols % 4 != 0) return std::nullopt;
  const size_t quads = symbols / 4;
  std::vector<uint8_t> out;
  out.resize(quads * 3);
  uint8_t* o = out.data();
  const char* p = text.data();
  for (size_t quad = 0; quad < quads; ++quad) {
    uint8_t group[4];
    if (spaces == 0) {
      std::memcpy(group, p, 4);
      p += 4;
    } else {
      for (int k = 0; k < 4; ++k) {
        while (kSpaces[static_cast<uint8_t>(*p)]) ++p;  // A symbol follows: they were counted
        group[k] = static_cast<uint8_t>(*p++);
      }
    }
    int pad = 0;
    if (quad + 1 == quads && group[3] == '=') pad = group[2] == '=' ? 2 : 1;
    int8_t d0 = kTable[group[0]], d1 = kTable[group[1]];
    int8_t d2 = pad < 2 ? kTable[group[2]] : 0, d3 = pad < 1 ? kTable[group[3]] : 0;
    // Outside the alphabet, or '=' in the middle.
    if ((d0 | d1 | d2 | d3) < 0) return std::nullopt;
    uint32_t v = (uint32_t(d0) << 18) | (uint32_t(d1) << 12) | (uint32_t(d2) << 6) | uint32_t(d3);
    // The bits under the padding must be zero, so one text has one meaning.
    if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
    *o++ = static_cast<uint8_t>(v >> 16);
    if (pad < 2) *o++ = static_cast<uint8_t>(v >> 8);
    if (pad < 1) *o++ = static_cast<uint8_t>(v);
  }
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

}  // namespace Base64
}  // namespace engine
