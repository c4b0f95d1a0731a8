#include "engine/ui/Text.h"

namespace engine {

std::vector<TextRun> Text::Runs() const {
  if (!richText) {
    if (text.empty()) return {};
    return {TextRun{text, color}};
  }
  return ParseRichText(text, color);
}

}  // namespace engine
