#include "engine/platform/XmlText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

namespace engine {
namespace XmlText {

char* FloatTo(char* out, float value) {
  if (std::isnan(value)) return std::copy_n("NaN", 3, out);
  if (std::isinf(value)) return value > 0 ? std::copy_n("INF", 3, out) : std::copy_n("-INF", 4, out);
  return std::to_chars(out, out + kMaxNumberChars, value).ptr;
}

char* IntTo(char* out, int64_t value) { return std::to_chars(out, out + kMaxNumberChars, value).ptr; }

std::string Float(float value) {
  char buffer[kMaxNumberChars];
  return std::string(buffer, FloatTo(buffer, value));
}

std::string Int(int64_t value) {
  char buffer[kMaxNumberChars];
  return std::string(buffer, IntTo(buffer, value));
}

const char* Bool(bool value) { return value ? "true" : "false"; }

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

std::string_view Trim(std::string_view text) {
  size_t first = 0, last = text.size();
  while (first < last && IsSpace(text[first])) ++first;
  while (last > first && IsSpace(text[last - 1])) --last;
  return text.substr(first, last - first);
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::optional<int64_t> ParseInt(std::string_view raw, int64_t min, int64_t max) {
  // What writers give, read in one pass: an optional minus and up to 18 digits, no white space
  // (18 digits cannot overflow). Anything else takes the general path below.
  if (!raw.empty() && raw.size() <= 18) {
    const size_t first = raw[0] == '-' ? 1 : 0;
    int64_t value = 0;
    size_t i = first;
    for (; i < raw.size() && IsDigit(raw[i]); ++i) value = value * 10 + (raw[i] - '0');
    if (i == raw.size() && i > first) {
      if (first == 1) value = -value;
      if (value < min || value > max) return std::nullopt;
      return value;
    }
  }
  std::string_view text = Trim(raw);
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  std::string_view digits = text;
  if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  if (digits.empty() || !IsDigit(digits[0])) return std::nullopt;
  int64_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  if (value < min || value > max) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view raw) {
  // A number as writers give it, with no white space around it and not a special value, goes
  // straight to from_chars.
  if (!raw.empty() && !IsSpace(raw.back()) &&
      (IsDigit(raw[0]) || (raw[0] == '-' && raw.size() > 1 && (IsDigit(raw[1]) || raw[1] == '.')))) {
    float value = 0.0f;
    auto result = std::from_chars(raw.data(), raw.data() + raw.size(), value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != raw.data() + raw.size()) return std::nullopt;
    return value;
  }
  std::string_view text = Trim(raw);
  if (text == "INF") return std::numeric_limits<float>::infinity();
  if (text == "-INF") return -std::numeric_limits<float>::infinity();
  if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  std::string_view digits = text;
  if (!digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  // from_chars also takes "inf", "nan" and hexadecimal-free words that are no XML Schema text.
  if (digits.empty() || !(IsDigit(digits[0]) || digits[0] == '.')) return std::nullopt;
  float value = 0.0f;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<int64_t> ParseInt(const char* text, int64_t min, int64_t max) {
  // An optional minus and up to 18 digits, nothing else (18 digits cannot overflow).
  const char* digits = text + (*text == '-' ? 1 : 0);
  const char* p = digits;
  int64_t value = 0;
  while (IsDigit(*p) && p - digits < 18) value = value * 10 + (*p++ - '0');
  if (*p == '\0' && p > digits) {
    if (digits > text) value = -value;
    if (value < min || value > max) return std::nullopt;
    return value;
  }
  return ParseInt(std::string_view(text), min, max);
}

namespace {

// Every power of ten a double holds exactly, up to what 15 digits need.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kMaxShortDigits = 15;

// A short decimal: an optional minus, digits, and an optional point followed by digits, at most
// 15 digits in all and nothing after; the text a float of a driven run is written as. Its digits
// and the power of ten are exact doubles, so one division gives the double nearest the text, and
// rounding that to float gives the float nearest the text, unless the double lies exactly halfway
// between two floats (the true value may lie to either side of it). False for that case and
// for every other text: from_chars reads those.
bool ReadShortDecimal(const char* text, float& out) {
  const bool negative = *text == '-';
  const char* first = text + (negative ? 1 : 0);
  const char* p = first;
  uint64_t digits = 0;
  while (IsDigit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
  const ptrdiff_t whole = p - first;
  ptrdiff_t fraction = 0;
  if (*p == '.') {
    const char* fractionFirst = ++p;
    while (IsDigit(*p)) digits = digits * 10 + static_cast<uint64_t>(*p++ - '0');
    fraction = p - fractionFirst;
    if (fraction == 0) return false;
  }
  if (*p != '\0' || whole == 0 || whole + fraction > kMaxShortDigits) return false;
  // Below 10^15, so exact as a signed number and as a double.
  const double value = static_cast<double>(static_cast<int64_t>(digits)) / kPowersOfTen[fraction];
  // The value is zero or between 1e-15 and 1e15, a normal float: the 29 low bits of the double's
  // significand are what rounding to float drops, and halfway is the top one of them alone.
  if ((std::bit_cast<uint64_t>(value) & 0x1FFFFFFF) == 0x10000000) return false;
  const float rounded = static_cast<float>(value);
  out = negative ? -rounded : rounded;
  return true;
}

}  // namespace

std::optional<float> ParseFloat(const char* text) {
  float value;
  if (ReadShortDecimal(text, value)) return value;
  return ParseFloat(std::string_view(text));
}

std::optional<bool> ParseBool(std::string_view raw) {
  std::string_view text = Trim(raw);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace XmlText
}  // namespace engine
