#pragma once
// Base64 text (the standard alphabet, '=' padding), as the personal-best replay files hold it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace Base64 {

std::string Encode(const std::vector<uint8_t>& bytes);
std::string Encode(std::string_view bytes);

// Strict decoding: nothing for a character outside the alphabet, a length that is not a
// multiple of four, padding anywhere but at the end, or padding bits that are not zero. ASCII
// white space (a line break an editor added) is skipped. Empty text gives empty bytes.
std::optional<std::vector<uint8_t>> Decode(std::string_view text);

}  // namespace Base64
}  // namespace engine
