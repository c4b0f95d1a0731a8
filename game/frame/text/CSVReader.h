#pragma once
// The comma-separated text reader behind the localization table.
//
// A table is split into lines at line feeds; each line into fields, a field being, in this order
// of preference: an empty field (directly followed by a comma), a double-quoted field (commas
// inside, doubled quotes for a quote character) or a run of anything but commas. One comma after
// a field belongs to it, so a trailing comma adds no field. The grid is one row per line plus one,
// every row as wide as the widest line plus one; cells past a line's last field hold no string.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace game {

using CsvCell = std::optional<std::string>;   // Empty optional: past the line's last field
using CsvRow = std::vector<CsvCell>;
using CsvGrid = std::vector<CsvRow>;

class CSVReader : public engine::Behaviour {
 public:
  // The cell grid of a table text.
  static CsvGrid SplitCsvGrid(std::string_view csvText);
  // The fields of one line, as read before doubled quotes are collapsed.
  static std::vector<std::string> SplitCsvLine(std::string_view line);
  // Cells joined with "|" and rows with line feeds, for a log.
  static std::string DebugOutputGrid(const CsvGrid& grid);

  std::string csvFile;   // The table text

  void Start() override;
};

}  // namespace game
