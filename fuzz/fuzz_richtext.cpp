// Label text comes from the text tables and from player names on the boards: no bytes may crash
// the colour-tag reader, and the readable text never holds more than the input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string readable = engine::StripRichText(text);
  if (readable.size() > text.size()) std::abort();
  for (const engine::TextRun& run : engine::ParseRichText(text, engine::Vec4(1.0f))) {
    if (run.text.empty()) std::abort();
  }
  return 0;
}
