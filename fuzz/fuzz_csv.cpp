// Feeds the localization table reader arbitrary bytes: the grid must keep its shape and the text
// table built from it must hold only rows of two cells or more.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/frame/text/CSVReader.h"
#include "game/frame/text/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  game::CsvGrid grid = game::CSVReader::SplitCsvGrid(text);

  size_t lines = 1;
  for (char c : text) lines += c == '\n';
  if (grid.size() != lines + 1) std::abort();
  for (const game::CsvRow& row : grid) {
    if (row.size() != grid[0].size() || row.empty()) std::abort();
    for (const game::CsvCell& cell : row) {
      if (cell && cell->find('\n') != std::string::npos) std::abort();
    }
  }
  for (const auto& row : game::Localization::BuildTable(grid)) {
    if (row.size() < 2) std::abort();
  }
  return 0;
}
