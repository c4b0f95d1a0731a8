/*
 * Reads and edits the setup text directly, keeping no parsed copy: each lookup scans again from
 * the start of the text. The path goes from a section's header to the range of its body, then to
 * the key's line in that range, then to the end of the value. Loading and saving share it, so both
 * act on the same line. Offsets found this way hold only until the text changes. Loaded values are
 * raw characters, which the Parse functions turn into a typed value or nothing.
 */
#include "game/vehicle/setup/SetupText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {
namespace SetupText {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// One line of the text: [begin, end) without its LF.
struct Line {
  size_t begin = 0, end = 0;
};

// The line that starts at `pos`; `next` is where the following line starts (npos at the end).
Line LineAt(std::string_view text, size_t pos, size_t& next) {
  size_t lf = text.find('\n', pos);
  // The last line may lack an LF; it then runs to the end of the text, and npos ends the callers'
  // loops.
  if (lf == std::string_view::npos) {
    next = std::string_view::npos;
    return {pos, text.size()};
  }
  next = lf + 1;
  return {pos, lf};
}

// Whether a line is the header "[section]" (trailing blanks and a comment allowed).
bool IsHeader(std::string_view line, std::string_view section) {
  // The size test comes first because it keeps every index below in range: for "wing1" the line
  // needs at least 7 characters. The "[" must be the line's first character, so an indented header
  // does not count.
  if (line.size() < section.size() + 2 || line[0] != '[') return false;
  if (line.substr(1, section.size()) != section || line[section.size() + 1] != ']') return false;
  std::string_view rest = Trim(line.substr(section.size() + 2));
  return rest.empty() || rest[0] == '#';
}

// The section's body: from the line after its header to the next line that begins with "[".
// False when the text has no such header.
bool FindSection(std::string_view text, std::string_view section, size_t& headerEnd, size_t& bodyEnd) {
  size_t pos = 0;
  while (pos != std::string_view::npos && pos <= text.size()) {
    size_t next;
    Line l = LineAt(text, pos, next);
    if (IsHeader(text.substr(l.begin, l.end - l.begin), section)) {
      // The first matching header wins; a later section of the same name is not looked at.
      // headerEnd is the position of the header's LF, or the text's size when the header is the
      // last line and has none.
      headerEnd = l.end;
      bodyEnd = text.size();
      size_t p = next;
      while (p != std::string_view::npos && p < text.size()) {
        // Any line starting with "[" closes the body, even one that is not a well-formed header.
        if (text[p] == '[') {
          bodyEnd = p;
          break;
        }
        size_t n;
        LineAt(text, p, n);
        p = n;
      }
      return true;
    }
    if (next == std::string_view::npos) break;
    pos = next;
  }
  return false;
}

// The live line of a key inside [from, to): the position just after its "=", or npos.
size_t FindKey(std::string_view text, std::string_view parameter, size_t from, size_t to) {
  if (parameter.empty()) return std::string_view::npos;
  size_t pos = from;
  while (pos != std::string_view::npos && pos < to) {
    size_t next;
    Line l = LineAt(text, pos, next);
    size_t k = l.begin;
    while (k < l.end && (text[k] == ' ' || text[k] == '\t')) ++k;
    if (l.end - k >= parameter.size() && text.substr(k, parameter.size()) == parameter) {
      size_t after = k + parameter.size();
      // The name must end here, or a key would match a longer one that begins with it: looking for
      // "gear" must pass over "gear2=3", where the next character is "2".
      if (after == l.end || !IsWordChar(text[after])) {
        while (after < l.end && (text[after] == ' ' || text[after] == '\t')) ++after;
        // The first line that fits is taken, so of duplicate keys the upper one is both read and
        // replaced.
        if (after < l.end && text[after] == '=') return after + 1;
      }
    }
    pos = next;
  }
  return std::string_view::npos;
}

// Where a value that starts at `valueStart` ends: the comment, the CR or the LF.
size_t ValueEnd(std::string_view text, size_t valueStart) {
  size_t end = valueStart;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r' && text[end] != '#') ++end;
  return end;
}

}  // namespace

// The result is a view into the caller's characters, valid only as long as they are. Text of
// blanks alone gives an empty view.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool HasSection(std::string_view text, std::string_view section) {
  size_t headerEnd, bodyEnd;
  return FindSection(text, section, headerEnd, bodyEnd);
}

std::string LoadValue(std::string_view text, std::string_view parameter, std::string_view section) {
  size_t headerEnd, bodyEnd;
  // The second test covers a header that ends the text without an LF: there is no body, and
  // headerEnd + 1 would lie past the end.
  if (!FindSection(text, section, headerEnd, bodyEnd) || headerEnd >= text.size()) return {};
  size_t value = FindKey(text, parameter, headerEnd + 1, bodyEnd);
  if (value == std::string_view::npos) return {};
  // Blanks stay in the result: "mass= 1200 # kg" gives " 1200 ". The number, bool and vector
  // parsers trim them.
  return std::string(text.substr(value, ValueEnd(text, value) - value));
}

void SaveValue(std::string& text, std::string_view parameter, std::string_view value, std::string_view section) {
  std::string line = std::string(parameter) + "=" + std::string(value);
  size_t headerEnd, bodyEnd;
  if (!FindSection(text, section, headerEnd, bodyEnd)) {
    // The two LFs end an unfinished last line and leave a blank one, so the "[" added next starts
    // its line as IsHeader requires.
    if (!text.empty()) text += "\n\n";
    text += '[';
    text += section;
    text += "]\n";
    text += line;
    return;
  }
  size_t valueStart =
      headerEnd < text.size() ? FindKey(text, parameter, headerEnd + 1, bodyEnd) : std::string_view::npos;
  if (valueStart != std::string_view::npos) {
    size_t end = ValueEnd(text, valueStart);
    // Keep the blanks around the old value, so a trailing comment keeps its place.
    size_t b = valueStart, e = end;
    while (b < e && (text[b] == ' ' || text[b] == '\t')) ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) --e;
    // The old value was empty or all blanks, so there is nothing to keep the blanks around; the
    // whole span up to the comment or line end is replaced.
    if (b == e) {
      b = valueStart;
      e = end;
    }
    text.replace(b, e - b, value);
    return;
  }
  // New key: after the section's last line that is not blank.
  size_t insertAt = headerEnd;
  size_t pos = headerEnd < text.size() ? headerEnd + 1 : std::string::npos;
  while (pos != std::string::npos && pos < bodyEnd) {
    size_t next;
    Line l = LineAt(text, pos, next);
    // Comment lines count as not blank, so a new key goes below a comment that closes the section.
    // Trim also removes a CR, which makes an empty CR LF line blank. In an empty section insertAt
    // stays at the end of the header line.
    if (!Trim(std::string_view(text).substr(l.begin, l.end - l.begin)).empty()) insertAt = l.end;
    pos = next;
  }
  // A CR LF text keeps its CR at the end of the line it extends.
  if (insertAt > 0 && text[insertAt - 1] == '\r') --insertAt;
  // The LF goes in front because insertAt is the end of a line, not the start of the next. With
  // the step back over the CR, "a=1\r\n" becomes "a=1\nb=2\r\n".
  text.insert(insertAt, "\n" + line);
}

std::vector<std::array<float, 2>> TorqueCurve(std::string_view text) {
  std::vector<std::array<float, 2>> rows;
  size_t pos = 0;
  // Runs over the whole text and ignores section headers, so a row counts wherever it stands.
  while (pos != std::string_view::npos && pos < text.size()) {
    size_t next;
    Line l = LineAt(text, pos, next);
    std::string_view line = text.substr(l.begin, l.end - l.begin);
    // Advanced before the tests, since each "continue" below would otherwise repeat the same line
    // forever.
    pos = next;
    size_t key = line.find("torque-curve");
    if (key == std::string_view::npos) continue;
    if (line.substr(0, key).find('#') != std::string_view::npos) continue;  // Commented out
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view entry = line.substr(eq + 1);
    // Cuts the entry at a second "=" or at a comment, whichever comes first; when neither is
    // there, both finds give npos and substr keeps it all.
    entry = entry.substr(0, std::min(entry.find('='), entry.find('#')));
    size_t comma = entry.find(',');
    if (comma == std::string_view::npos) continue;
    std::optional<float> rpm = ParseFloat(entry.substr(0, comma));
    // Everything after the first comma must be one number, so "1000,250,5" fails on "250,5" and
    // the row is dropped.
    std::optional<float> torque = ParseFloat(entry.substr(comma + 1));
    if (rpm && torque) rows.push_back({*rpm, *torque});
  }
  return rows;
}

std::optional<float> ParseFloat(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  float v = 0.0f;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed, so "1.5abc" is refused, not read as 1.5. from_chars accepts
  // "inf" and "nan", hence the isfinite test.
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int32_t> ParseInt(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  int32_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // "3.0" stops at the "." and is refused, as is 2147483648, which does not fit in 32 bits.
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string ToLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::optional<bool> ParseBool(std::string_view s) {
  std::string v = ToLower(Trim(s));
  if (v == "true") return true;
  if (v == "false") return false;
  return std::nullopt;
}

std::optional<engine::Vec3> ParseVector(std::string_view s) {
  std::string cleaned;
  for (char c : s) {
    if (c != '(' && c != ')') cleaned += c;
  }
  std::string_view rest = cleaned;
  engine::Vec3 v{0.0f};
  for (int k = 0; k < 3; ++k) {
    size_t comma = rest.find(',');
    // The first two numbers must be followed by a comma and the third must not: "1,2" fails at k =
    // 1 and "1,2,3,4" at k = 2. An empty part, as in "1,,3", fails in ParseFloat.
    if ((k < 2) != (comma != std::string_view::npos)) return std::nullopt;
    std::optional<float> f = ParseFloat(rest.substr(0, comma));
    if (!f) return std::nullopt;
    v[k] = *f;
    rest = k < 2 ? rest.substr(comma + 1) : std::string_view{};
  }
  return v;
}

std::string FormatFloat(float v) {
  char buffer[32];
  // Without a format argument to_chars picks the shortest text that restores the float, so 1.0f is
  // written "1" and very large or small values may get an exponent, which ParseFloat reads.
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  if (ec != std::errc()) return "0";
  // to_chars writes no terminating null, so the length has to come from ptr.
  return std::string(buffer, ptr);
}

std::string FormatBool(bool v) { return v ? "True" : "False"; }

std::string FormatVector(const engine::Vec3& v) {
  std::string out = "(";
  out += FormatFloat(v.x);
  out += ',';
  out += FormatFloat(v.y);
  out += ',';
  out += FormatFloat(v.z);
  out += ')';
  return out;
}

}  // namespace SetupText
}  // namespace game
