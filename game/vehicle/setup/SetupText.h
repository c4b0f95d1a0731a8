#pragma once
// The car-setup text: "[name]" section headers and key=value lines, "#" starting a comment.
//
// A section runs from its header to the next line that begins with "[". A key counts only where
// it starts its line (after blanks) and is followed by "=": a key on a line that a "#" has
// commented out is absent, and a key is never taken from another section. The text comes from a
// user-writable file, so every reader here accepts any bytes and never throws.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace game {
namespace SetupText {

// Whether the text has a header line "[section]".
bool HasSection(std::string_view text, std::string_view section);
// The raw value of a key (from after its "=" to the comment or the line's end), or the empty
// text when the section or the key is absent.
std::string LoadValue(std::string_view text, std::string_view parameter, std::string_view section);
// Sets a key: replaces the value of its line (a trailing comment stays), or adds the line at the
// end of the section (before its trailing blank lines), or adds the section at the end of the text.
void SaveValue(std::string& text, std::string_view parameter, std::string_view value, std::string_view section);

// The torque-curve rows ("torque-curve=rpm,torque", one line per point), in text order; commented
// lines and rows that do not hold two numbers are left out.
std::vector<std::array<float, 2>> TorqueCurve(std::string_view text);

// Value forms. White space around a value (a CR included) is ignored; numbers use "." and no
// locale; non-finite numbers are refused.
std::string_view Trim(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);
std::optional<int32_t> ParseInt(std::string_view s);
std::optional<bool> ParseBool(std::string_view s);        // "true"/"false" in any letter case
std::optional<engine::Vec3> ParseVector(std::string_view s);  // "x,y,z", "(" and ")" ignored
std::string ToLower(std::string_view s);

std::string FormatFloat(float v);       // Shortest text that reads back the same
std::string FormatBool(bool v);         // "True" / "False"
std::string FormatVector(const engine::Vec3& v);  // "(x,y,z)"

}  // namespace SetupText
}  // namespace game
