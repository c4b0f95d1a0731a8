/*
 * Gives a label's text as coloured runs and measures its widest unwrapped line, using the words
 * without their tags.
 */
#include "engine/ui/Text.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "engine/render/Gui.h"

namespace engine {

void Text::SetText(std::string value) {
  text = std::move(value);
  // Reads the member, because value has been moved from.
  Gui::RequestGlyphs(text);
}

std::vector<TextRun> Text::Runs() const {
  if (!richText) {
    if (text.empty()) return {};
    return {TextRun{text, color}};
  }
  return ParseRichText(text, color);
}

float Text::preferredWidth() const {
  // Written as a negation so that NaN is rejected too.
  if (!(fontSize > 0.0f)) return 0.0f;
  // The default size is always built; widths scale with the size asked for.
  ImFont* measure = Gui::Font(18.0f);
  if (!measure) return 0.0f;
  const std::string words = readableText();
  float widest = 0.0f;
  size_t start = 0;
  // For "ab\ncd" the pieces are 0 to 2 and 3 to 5; start then becomes 6, past the length of 5, and
  // the loop ends.
  while (start <= words.size()) {
    size_t end = words.find('\n', start);
    if (end == std::string::npos) end = words.size();
    widest = std::max(widest, measure->CalcTextSizeA(fontSize, FLT_MAX, 0.0f, words.data() + start, words.data() + end).x);
    start = end + 1;
  }
  return widest;
}

}  // namespace engine
