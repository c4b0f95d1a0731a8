#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/text/CSVReader.h"

using game::CSVReader;
using game::CsvGrid;

namespace {

// The filled cells of each line of a grid (the last grid row is never filled).
std::vector<std::vector<std::string>> Filled(const CsvGrid& grid) {
  std::vector<std::vector<std::string>> out;
  for (size_t y = 0; y + 1 < grid.size(); ++y) {
    std::vector<std::string> cells;
    for (const auto& cell : grid[y]) {
      if (cell) cells.push_back(*cell);
    }
    out.push_back(cells);
  }
  return out;
}

}  // namespace

TEST(CSVReader, SplitsTrickyRows) {
  struct Case {
    const char* text;
    std::vector<std::vector<std::string>> lines;
  };
  const Case cases[] = {
      {"key,Hello,,\xe4\xbd\xa0\xe5\xa5\xbd", {{"key", "Hello", "", "\xe4\xbd\xa0\xe5\xa5\xbd"}}},
      {"k,\"a, \"\"b\"\"\",c", {{"k", "a, \"b\"", "c"}}},
      {"k,\"one, two, \"\"three\"\"\",z", {{"k", "one, two, \"three\"", "z"}}},
      {"a,,b", {{"a", "", "b"}}},
      {",a", {{"", "a"}}},
      {"a,b,", {{"a", "b"}}},                            // A trailing comma adds no field
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}, {}}},  // CR LF ends: no extra cell
      {"a\r\r\n", {{"a", ""}, {}}},                        // Only one trailing CR is taken off
      {"a\rb", {{"a", "", "b"}}},                        // A CR inside a line ends a field
      {"k,\"\"", {{"k", ""}}},                           // An empty quoted field is empty
      {"k,\"\",x", {{"k", "", "x"}}},
      {"k,\"\"\"\"", {{"k", "\""}}},                     // A quoted doubled quote
      {"a\"\"b,c", {{"a\"b", "c"}}},                     // Doubled quotes collapse unquoted too
      {"\"unclosed,x", {{"\"unclosed", "x"}}},           // An unclosed quote is plain text
      {"\"ab\"\"", {{"ab", "\""}}},                      // The last doubled quote closes instead
      {"\"ab\"cd,e", {{"ab", "cd", "e"}}},               // Text after a closing quote: own field
      {"key only\n\nk,v", {{"key only"}, {}, {"k", "v"}}},
      {"", {{}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Filled(CSVReader::SplitCsvGrid(c.text)), c.lines) << "text: " << c.text;
  }
}

TEST(CSVReader, GridIsOneRowPerLinePlusOneAndOneCellWiderThanTheWidestLine) {
  CsvGrid grid = CSVReader::SplitCsvGrid("a,b,c\nd");
  ASSERT_EQ(grid.size(), 3u);
  for (const auto& row : grid) EXPECT_EQ(row.size(), 4u);
  EXPECT_FALSE(grid[0][3].has_value());
  EXPECT_EQ(grid[1][0], "d");
  EXPECT_FALSE(grid[1][1].has_value());
  for (const auto& cell : grid[2]) EXPECT_FALSE(cell.has_value());

  CsvGrid empty = CSVReader::SplitCsvGrid("");
  ASSERT_EQ(empty.size(), 2u);
  EXPECT_EQ(empty[0].size(), 1u);

  EXPECT_EQ(CSVReader::DebugOutputGrid(CSVReader::SplitCsvGrid("a,b\nc")), "a|b|\nc||\n||\n");
}
