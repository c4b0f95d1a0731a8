#include "game/frame/text/CSVReader.h"

#include <algorithm>

namespace game {

namespace {

bool IsBreak(char c) { return c == ',' || c == '\r' || c == '\n'; }

// One field starting at `pos`: its value and the position after it (and after one comma). The
// branches are tried in the table's order of preference; `empty` tells a zero-length match, after
// which the next field is looked for one character further on.
struct Field {
  std::string value;
  size_t end = 0;
  bool empty = false;
};

// A double-quoted field: one or more characters that are either not a quote or a doubled quote,
// then the closing quote. When the line runs out first, the last doubled quote after the first
// character may serve as the closing quote instead.
bool MatchQuoted(std::string_view s, size_t pos, Field& out) {
  size_t p = pos + 1;
  size_t count = 0;
  size_t lastPairStart = std::string_view::npos;  // A doubled quote that is not the first token
  while (p < s.size()) {
    if (s[p] != '"') {
      ++p;
    } else if (p + 1 < s.size() && s[p + 1] == '"') {
      if (count >= 1) lastPairStart = p;
      p += 2;
    } else {
      break;
    }
    ++count;
  }
  size_t close;
  if (p < s.size()) {
    if (count == 0) return false;
    close = p;
  } else {
    if (lastPairStart == std::string_view::npos) return false;
    close = lastPairStart;
  }
  out.value.assign(s.substr(pos + 1, close - pos - 1));
  out.end = close + 1;
  return true;
}

Field MatchField(std::string_view s, size_t pos) {
  Field f;
  const char c = s[pos];
  if (IsBreak(c)) {
    f.end = pos;
  } else if (c == '"' && pos + 1 < s.size() && s[pos + 1] == '"' &&
             (pos + 2 == s.size() || IsBreak(s[pos + 2]))) {
    // An empty quoted field is an empty cell (the quoted branch needs one character inside, and
    // the plain branch would read it as a quote character).
    f.end = pos + 2;
  } else if (c != '"' || !MatchQuoted(s, pos, f)) {
    size_t e = pos;
    while (e < s.size() && !IsBreak(s[e])) ++e;
    f.value.assign(s.substr(pos, e - pos));
    f.end = e;
  }
  if (f.end < s.size() && s[f.end] == ',') {
    ++f.end;
  } else if (f.end == pos) {
    f.empty = true;
  }
  return f;
}

std::string CollapseQuotes(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    out.push_back(s[i]);
    if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
  }
  return out;
}

}  // namespace

std::vector<std::string> CSVReader::SplitCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    Field f = MatchField(line, pos);
    fields.push_back(std::move(f.value));
    pos = f.empty ? pos + 1 : f.end;
  }
  return fields;
}

CsvGrid CSVReader::SplitCsvGrid(std::string_view csvText) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (true) {
    size_t lf = csvText.find('\n', start);
    std::string_view line = csvText.substr(start, lf == std::string_view::npos ? lf : lf - start);
    // A table saved with CR LF ends would otherwise give every row an extra empty cell.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(SplitCsvLine(line));
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }

  size_t widest = 0;
  for (const auto& fields : lines) widest = std::max(widest, fields.size());
  const size_t width = 1 + widest;

  CsvGrid grid(lines.size() + 1, CsvRow(width));
  for (size_t y = 0; y < lines.size(); ++y) {
    for (size_t x = 0; x < lines[y].size(); ++x) grid[y][x] = CollapseQuotes(lines[y][x]);
  }
  return grid;
}

std::string CSVReader::DebugOutputGrid(const CsvGrid& grid) {
  std::string text;
  for (const CsvRow& row : grid) {
    for (size_t x = 0; x < row.size(); ++x) {
      if (x > 0) text += '|';
      if (row[x]) text += *row[x];
    }
    text += '\n';
  }
  return text;
}

void CSVReader::Start() { SplitCsvGrid(csvFile); }

}  // namespace game
