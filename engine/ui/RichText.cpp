/*
 * Splits tagged text into coloured runs in one pass. Plain characters gather in a pending string
 * while open colours sit on a stack; a tag that is accepted first flushes the pending text in the
 * colour that held until then, and then changes the stack. Stripping reuses the same parse and
 * joins the runs, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <utility>

namespace engine {

namespace {

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};

// Names are compared exactly, so "Red" is not found.
constexpr std::array<NamedColor, 22> kNamed{{
    {"aqua", 0x00ffff},    {"black", 0x000000},  {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},   {"magenta", 0xff00ff},
    {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000},     {"orange", 0xffa500},
    {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},    {"teal", 0x008080},
    {"white", 0xffffff},   {"yellow", 0xffff00},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

std::optional<Vec4> ParseColorValue(std::string_view v) {
  // The length check keeps a single quote character from counting as both ends of a pair. An empty
  // quoted value is rejected by the next check.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  if (v.empty()) return std::nullopt;
  if (v.front() != '#') {
    for (const NamedColor& n : kNamed) {
      if (n.name == v) {
        return Vec4(((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1.0f);
      }
    }
    return std::nullopt;
  }
  std::string_view hex = v.substr(1);
  int digits[8];
  if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  for (size_t i = 0; i < hex.size(); ++i) {
    digits[i] = HexDigit(hex[i]);
    if (digits[i] < 0) return std::nullopt;
  }
  // Alpha stays 1 when the value has three channels.
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool shortForm = hex.size() <= 4;
  size_t channels = shortForm ? hex.size() : hex.size() / 2;
  for (size_t i = 0; i < channels; ++i) {
    // Times 17 repeats a short digit: 8 becomes 136, which is 0x88, and f becomes 255.
    int value = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
    c[i] = value / 255.0f;
  }
  return Vec4(c[0], c[1], c[2], c[3]);
}

std::vector<TextRun> ParseRichText(std::string_view text, const Vec4& base) {
  std::vector<TextRun> runs;
  std::vector<Vec4> stack;
  std::string pending;
  // Has to run before the stack changes, because it reads the colour from the top of the stack.
  auto flush = [&] {
    if (pending.empty()) return;
    Vec4 color = stack.empty() ? base : stack.back();
    if (!runs.empty() && runs.back().color == color) {
      runs.back().text += pending;
    } else {
      runs.push_back({std::move(pending), color});
    }
    // After the move above, the string's content is unspecified, so it is emptied before it is
    // used again.
    pending.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    std::string_view rest = text.substr(i);
    if (rest.starts_with(kOpen)) {
      size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        // When the value is no colour, control falls through and the '<' is added as an ordinary
        // character; the rest of the tag follows in the same way.
        if (std::optional<Vec4> c = ParseColorValue(rest.substr(kOpen.size(), end - kOpen.size()))) {
          flush();
          // The tag's alpha multiplies the label's, so a faded label fades its coloured words.
          stack.push_back(Vec4(c->x, c->y, c->z, c->w * base.w));
          i += end + 1;
          continue;
        }
      }
    } else if (rest.starts_with(kClose) && !stack.empty()) {
      flush();
      stack.pop_back();
      i += kClose.size();
      continue;
    }
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  // The base colour has no effect here, since only the text of the runs is kept.
  for (const TextRun& run : ParseRichText(text, Vec4(1.0f))) out += run.text;
  return out;
}

}  // namespace engine
