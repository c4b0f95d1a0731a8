#pragma once
// The XML Schema text forms of numbers and truth values, as the game's XML files hold them:
// no locale, floats in the shortest text that reads back the same value ("INF", "-INF", "NaN"
// for the special values). Readers take surrounding XML white space and nothing else extra.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
namespace XmlText {

std::string Float(float value);
std::string Int(int64_t value);
// The same texts written at `out`, which has room for kMaxNumberChars; the end is returned.
// Writers of many numbers use these: no string is made per number.
inline constexpr size_t kMaxNumberChars = 32;
char* FloatTo(char* out, float value);
char* IntTo(char* out, int64_t value);
const char* Bool(bool value);  // "true" or "false"

// An integer inside [min, max]: optional sign and decimal digits; nothing otherwise.
std::optional<int64_t> ParseInt(std::string_view text, int64_t min, int64_t max);
// A float in decimal or exponent form, or INF, -INF, NaN; nothing for numbers beyond float.
std::optional<float> ParseFloat(std::string_view text);
// The same two for a NUL-terminated text (a value as the XML parser leaves it): the texts
// writers give are read without measuring them first, and the same results come out.
std::optional<int64_t> ParseInt(const char* text, int64_t min, int64_t max);
std::optional<float> ParseFloat(const char* text);
// "true", "false", "1" or "0".
std::optional<bool> ParseBool(std::string_view text);

// The text without leading and trailing XML white space (space, tab, CR, LF).
std::string_view Trim(std::string_view text);

}  // namespace XmlText
}  // namespace engine
