/*
 * Turns a text timeline into a list of script events, one for each line that is not blank or a
 * comment. Parse cuts the text into lines, Words splits a line, and ParseLine reads the time,
 * picks the event kind from the target word and checks the values against that kind's range.
 * Events keep the order of their lines and are not sorted by time. The first bad line ends the
 * parse with its number and reason, and no partial script is returned.
 */
#include "engine/input/InputScript.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <unordered_map>

#include "engine/input/InputMap.h"

namespace engine {

namespace {

// Splits a line into words; a word in double quotes may hold spaces.
bool Words(std::string_view line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // A comment may also follow a word directly, as in 1#note, but inside quotes the sign is plain
    // text.
    if (c == '#') break;
    if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        error = "a quote is not closed";
        return false;
      }
      out.emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // A quote is special only at the start of a word, so a key with a space in its name is written
    // "key:Left Shift", with the quotes around the whole word.
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') ++end;
    out.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// The whole text must be a number: 1.5x fails because parsing stops before its end. from_chars
// also accepts inf and nan, which the last test refuses.
bool Number(std::string_view text, double& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// A trailing s selects seconds, so 1.5s sets seconds to 1.5 while 90 sets frame 90. Negative times
// and fractional frames such as 1.5 are refused.
bool When(std::string_view text, ScriptEvent& ev) {
  if (!text.empty() && text.back() == 's') {
    double s = 0.0;
    if (!Number(text.substr(0, text.size() - 1), s) || s < 0.0) return false;
    ev.bySeconds = true;
    ev.seconds = s;
    return true;
  }
  int64_t frame = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), frame);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || frame < 0) return false;
  ev.frame = frame;
  return true;
}

// Both bounds are inclusive. A missing word fails just like a bad one, so callers need not check
// the word count before asking.
bool Value(const std::vector<std::string>& w, size_t at, double lo, double hi, float& out) {
  double v = 0.0;
  if (at >= w.size() || !Number(w[at], v) || v < lo || v > hi) return false;
  out = static_cast<float>(v);
  return true;
}

// Key names already looked up in this timeline: SDL's lookup compares every name it knows.
using KeyNames = std::unordered_map<std::string, SDL_Scancode>;

SDL_Scancode KeyCode(const std::string& name, KeyNames& known) {
  auto it = known.find(name);
  // Unknown names are remembered too, as SDL_SCANCODE_UNKNOWN, so each distinct name costs one SDL
  // lookup.
  if (it == known.end()) it = known.emplace(name, SDL_GetScancodeFromName(name.c_str())).first;
  return it->second;
}

// Needs at least one word, which Parse ensures by skipping empty lines. On failure ev may be
// partly filled and must be dropped.
bool ParseLine(const std::vector<std::string>& w, const InputMapLibrary* actions, KeyNames& keys, ScriptEvent& ev,
               std::string& error) {
  if (!When(w[0], ev)) {
    error = fmt::format("\"{}\" is neither a frame number nor a time like 1.5s", w[0]);
    return false;
  }
  if (w.size() < 2) {
    error = "a target is missing";
    return false;
  }
  const std::string& target = w[1];
  if (w.size() < 3) {
    error = "a value is missing";
    return false;
  }
  // Counts all the words of the line, time and target included; kinds with more values raise it,
  // and the check at the end refuses leftovers.
  size_t expected = 3;
  if (target.rfind("key:", 0) == 0) {
    ev.kind = ScriptEvent::Kind::Key;
    SDL_Scancode code = KeyCode(target.substr(4), keys);
    if (code == SDL_SCANCODE_UNKNOWN) {
      error = fmt::format("unknown key \"{}\"", target.substr(4));
      return false;
    }
    ev.index = code;
    // The range alone would let 0.5 through, so the value is also compared with the two allowed
    // states.
    if (!Value(w, 2, 0.0, 1.0, ev.values[0]) || (ev.values[0] != 0.0f && ev.values[0] != 1.0f)) {
      error = "a key takes 0 or 1";
      return false;
    }
  } else if (target == "pad") {
    expected = 3;
    if (w.size() >= 3 && w[2] == "connect") {
      ev.kind = ScriptEvent::Kind::PadConnect;
    } else if (w.size() >= 3 && w[2] == "disconnect") {
      ev.kind = ScriptEvent::Kind::PadDisconnect;
    } else {
      error = "pad takes connect or disconnect";
      return false;
    }
  } else if (target.rfind("pad:", 0) == 0) {
    const char* name = target.c_str() + 4;
    SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name);
    SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name);
    if (button != SDL_CONTROLLER_BUTTON_INVALID) {
      ev.kind = ScriptEvent::Kind::PadButton;
      ev.index = button;
      if (!Value(w, 2, 0.0, 1.0, ev.values[0]) || (ev.values[0] != 0.0f && ev.values[0] != 1.0f)) {
        error = "a pad button takes 0 or 1";
        return false;
      }
    } else if (axis != SDL_CONTROLLER_AXIS_INVALID) {
      ev.kind = ScriptEvent::Kind::PadAxis;
      ev.index = axis;
      // Triggers rest at 0 and move one way only, so unlike sticks they take no negative values.
      bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
      if (!Value(w, 2, trigger ? 0.0 : -1.0, 1.0, ev.values[0])) {
        error = trigger ? "a trigger takes a value from 0 to 1" : "a stick takes a value from -1 to 1";
        return false;
      }
    } else {
      error = fmt::format("unknown pad element \"{}\"", target.substr(4));
      return false;
    }
  } else if (target.rfind("touch:", 0) == 0) {
    std::string_view id = std::string_view(target).substr(6);
    int finger = -1;
    auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), finger);
    if (id.empty() || ec != std::errc() || ptr != id.data() + id.size() || finger < 0 || finger > 9) {
      error = "a touch is touch:0 to touch:9";
      return false;
    }
    ev.index = finger;
    // The count matters: "touch:0 up 1" goes to the move branch instead, where up fails as a
    // number.
    if (w.size() == 3 && w[2] == "up") {
      ev.kind = ScriptEvent::Kind::TouchUp;
    } else {
      ev.kind = ScriptEvent::Kind::TouchMove;
      expected = 4;
      if (!Value(w, 2, 0.0, 1.0, ev.values[0]) || !Value(w, 3, 0.0, 1.0, ev.values[1])) {
        error = "a touch takes X Y from 0 to 1, or up";
        return false;
      }
    }
  } else if (target == "tilt") {
    ev.kind = ScriptEvent::Kind::Tilt;
    expected = 5;
    if (!Value(w, 2, -16.0, 16.0, ev.values[0]) || !Value(w, 3, -16.0, 16.0, ev.values[1]) ||
        !Value(w, 4, -16.0, 16.0, ev.values[2])) {
      error = "tilt takes X Y Z in g";
      return false;
    }
  } else {
    // Any target not matched above is taken as an action name. Without a library the name is
    // accepted unchecked.
    ev.kind = ScriptEvent::Kind::Action;
    ev.name = target;
    if (actions && !actions->FindAction(target)) {
      error = fmt::format("unknown action \"{}\"", target);
      return false;
    }
    if (!Value(w, 2, -1.0, 1.0, ev.values[0])) {
      error = "an action takes a value from -1 to 1";
      return false;
    }
  }
  // For "10 tilt 0 0 1 5" there are six words against five expected, so the message names the
  // sixth, 5.
  if (w.size() != expected) {
    error = w.size() < expected ? "a value is missing" : fmt::format("unexpected \"{}\"", w[expected]);
    return false;
  }
  return true;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const InputMapLibrary* actions, std::string& error) {
  InputScript script;
  int lineNumber = 0;
  size_t start = 0;
  KeyNames keys;
  std::vector<std::string> words;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    start = end + 1;
    words.clear();
    std::string why;
    // SDL takes names as C strings and would stop at a NUL, matching only the part before it.
    if (line.find('\0') != std::string_view::npos) why = "the line holds a NUL byte";
    // If Words fails, why is set and the line falls through to the error below; only a line that
    // split cleanly into no words is skipped.
    if (why.empty() && Words(line, words, why) && words.empty()) {
      if (end == text.size()) break;
      continue;
    }
    ScriptEvent ev;
    ev.line = lineNumber;
    // The test of why comes first, so ParseLine never sees the words of a line that failed to
    // split.
    if (!why.empty() || !ParseLine(words, actions, keys, ev, why)) {
      error = fmt::format("line {}: {}", lineNumber, why);
      return std::nullopt;
    }
    script.events.push_back(std::move(ev));
    if (end == text.size()) break;
  }
  return script;
}

}  // namespace engine
