#include "engine/ui/Text.h"

#include "engine/render/Gui.h"

namespace engine {

void Text::SetText(std::string value) {
  text = std::move(value);
  Gui::RequestGlyphs(text);
}

std::vector<TextRun> Text::Runs() const {
  if (!richText) {
    if (text.empty()) return {};
    return {TextRun{text, color}};
  }
  return ParseRichText(text, color);
}

}  // namespace engine
