#pragma once
// Colour tags inside label text: "<color=#RRGGBB>word</color>", also #RGB, #RGBA, #RRGGBBAA and
// the usual colour names ("<color=red>"). Tags nest; a closing tag ends the innermost colour and
// an unclosed one runs to the end. Anything that is not a well-formed colour tag is shown as it
// is, so no text can fail to display.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

struct TextRun {
  std::string text;
  Vec4 color{1.0f};
};

// Splits text into runs of one colour; base is the colour outside any tag. Neighbouring runs of
// one colour are merged; empty runs are dropped.
std::vector<TextRun> ParseRichText(std::string_view text, const Vec4& base);
// The text as the player reads it: the tags taken out.
std::string StripRichText(std::string_view text);
// "#RRGGBB", "#RGB", "#RRGGBBAA", "#RGBA" or a colour name; empty when it is none of them.
std::optional<Vec4> ParseColorValue(std::string_view value);

}  // namespace engine
