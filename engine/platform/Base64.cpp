#include "engine/platform/Base64.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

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

// A quad's two symbol pairs, each indexed by its first symbol's byte plus 256 times the
// second's, as their share of the quad's three bytes in memory order: the first pair's table
// gives the first byte and a half, the second pair's the rest, so one OR makes the bytes and one
// four-byte store puts them down. Either symbol outside the alphabet ('=' included) gives
// kBadQuad, a bit in the fourth byte that no quad's bytes touch.
constexpr uint32_t kBadQuad = 0x80000000u;
struct QuadTables {
  std::array<uint32_t, 65536> first, second;
};
// The three bytes of 24 bits, the top ones first, as a little-endian word holds them.
constexpr uint32_t InMemoryOrder(uint32_t bits) {
  return ((bits >> 16) & 0xFF) | (bits & 0xFF00) | ((bits & 0xFF) << 16);
}
std::unique_ptr<QuadTables> MakeQuadTables() {
  auto t = std::make_unique<QuadTables>();
  for (size_t i = 0; i < 65536; ++i) {
    int8_t a = kTable[i & 0xFF], b = kTable[i >> 8];
    const bool bad = (a | b) < 0;
    const uint32_t pair = bad ? 0 : (uint32_t(a) << 6) | uint32_t(b);
    t->first[i] = bad ? kBadQuad : InMemoryOrder(pair << 12);
    t->second[i] = bad ? kBadQuad : InMemoryOrder(pair);
  }
  return t;
}
// Made on first use: too large for every compiler's constant evaluation.
const QuadTables& Quads() {
  static const std::unique_ptr<QuadTables> tables = MakeQuadTables();
  return *tables;
}

// Quads without padding, `count` of them from `p`, as their bytes at `o`, which has room for
// one byte more. True when every symbol is in the alphabet.
bool DecodeQuads(const uint8_t* p, size_t count, uint8_t* o) {
  if constexpr (std::endian::native == std::endian::little) {
    // A bad symbol is noted and answered at the end: the text is refused as a whole, and the loop
    // does not branch per quad. Each quad's three bytes are stored as four, the fourth
    // overwritten by the next quad's.
    const QuadTables& tables = Quads();
    uint32_t bad = 0;
    auto quad = [&](const uint8_t* in, uint8_t* to) {
      uint32_t w;
      std::memcpy(&w, in, 4);
      const uint32_t bytes = tables.first[w & 0xFFFF] | tables.second[w >> 16];
      bad |= bytes;
      std::memcpy(to, &bytes, 4);
    };
    size_t i = 0;
    for (; i + 4 <= count; i += 4, p += 16, o += 12) {
      quad(p, o);
      quad(p + 4, o + 3);
      quad(p + 8, o + 6);
      quad(p + 12, o + 9);
    }
    for (; i < count; ++i, p += 4, o += 3) quad(p, o);
    return (bad & kBadQuad) == 0;
  } else {
    for (size_t i = 0; i < count; ++i, p += 4, o += 3) {
      int8_t d0 = kTable[p[0]], d1 = kTable[p[1]], d2 = kTable[p[2]], d3 = kTable[p[3]];
      if ((d0 | d1 | d2 | d3) < 0) return false;
      uint32_t v = (uint32_t(d0) << 18) | (uint32_t(d1) << 12) | (uint32_t(d2) << 6) | uint32_t(d3);
      o[0] = static_cast<uint8_t>(v >> 16);
      o[1] = static_cast<uint8_t>(v >> 8);
      o[2] = static_cast<uint8_t>(v);
    }
    return true;
  }
}

// Text without white space, in one pass; nothing when anything else is met (the general path
// below then decides).
std::optional<std::vector<uint8_t>> DecodeCompact(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  const size_t quads = text.size() / 4;
  std::vector<uint8_t> out;
  if (quads == 0) return out;
  out.reserve(quads * 3);
  const auto* p = reinterpret_cast<const uint8_t*>(text.data());
  // Every quad but the last has no padding. They are decoded a stretch at a time on the stack and
  // appended, so the output is written once (not filled first).
  constexpr size_t kStretchQuads = 1024;
  uint8_t stretch[kStretchQuads * 3 + 1];
  for (size_t left = quads - 1; left > 0;) {
    const size_t count = std::min(left, kStretchQuads);
    if (!DecodeQuads(p, count, stretch)) return std::nullopt;
    out.insert(out.end(), stretch, stretch + count * 3);
    p += count * 4;
    left -= count;
  }
  int pad = p[3] == '=' ? (p[2] == '=' ? 2 : 1) : 0;
  int8_t d0 = kTable[p[0]], d1 = kTable[p[1]];
  int8_t d2 = pad < 2 ? kTable[p[2]] : 0, d3 = pad < 1 ? kTable[p[3]] : 0;
  if ((d0 | d1 | d2 | d3) < 0) return std::nullopt;
  uint32_t v = (uint32_t(d0) << 18) | (uint32_t(d1) << 12) | (uint32_t(d2) << 6) | uint32_t(d3);
  if ((pad == 1 && (v & 0xFF) != 0) || (pad == 2 && (v & 0xFFFF) != 0)) return std::nullopt;
  out.push_back(static_cast<uint8_t>(v >> 16));
  if (pad < 2) out.push_back(static_cast<uint8_t>(v >> 8));
  if (pad < 1) out.push_back(static_cast<uint8_t>(v));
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
