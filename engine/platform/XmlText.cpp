#include "engine/platform/XmlText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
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

std::optional<bool> ParseBool(std::string_view raw) {
  std::string_view text = Trim(raw);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace XmlText
}  // namespace engine
