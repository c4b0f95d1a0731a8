/*
 * Turns the argument list into Options in one pass from left to right, stopping at the first error
 * with a one-line reason. Number flags go through strict parsers that accept a value only when all
 * of its text is used, while names and paths are stored as text and not checked for existence.
 * Nothing is acted on here; the caller reads the filled options. A separate helper escapes control
 * characters for text that must stay on one line.
 */
#include "engine/core/CommandLine.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {

// from_chars stops at the first character it cannot use, so the end is compared with the end of
// the text: "12x" reads 12 but is refused. Leading spaces, a plus sign and values beyond 64 bits
// fail as well. A minus sign is accepted, so callers test the range. `out` may be written even
// when the result is false.
bool ParseInt(const std::string& text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseDouble(const std::string& text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // from_chars also reads "inf" and "nan", which would pass or confuse the callers' test for
  // negative values, so only finite numbers are let through.
  return ec == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(out);
}

}  // namespace

const char* Usage() {
  return R"(usage: countersteer [FLAG]...
The game in a window, from the boot scene 0.

  --headless            no window and no sound device; a fixed 1/64 s frame
  --fixed-frame         in a window too, every frame is 1/64 s of game time however long it
                        takes to draw, and frames follow each other without waiting, so a
                        windowed run with --input repeats, however busy the machine is
  --frames N            stop after N frames
  --seconds S           stop after S seconds of unscaled time (of the fixed frame when headless)
  --scene N|NAME        start at this scene instead of the boot scene (see --list-scenes)
  --data-dir DIR        the folder for saves (default $XDG_DATA_HOME/countersteer)
  --debug               debug build behaviour, such as the debug scene hot keys
  --log FILE            write every log line to FILE
  --input FILE          replay a timeline of input instead of the player
  --screenshot FILE     window mode: save the last frame as PNG
  --audio FILE          render the sound offline (nothing is heard) and write the mix to FILE
                        (WAV) at the end, and the voices sounding every 0.25 s to FILE.voices
  --platform-fail WHAT  signin, cloud, all or none: make the local platform services fail
  --platform-delay S    make the local platform services answer S seconds late
  --list-scenes         print the scene table, one "NUMBER NAME" a line, and stop
  --help                print this and stop

Every failure prints one line on stderr (control characters escaped) and exits with code 2: a
bad or empty flag value, an unknown scene, a file that cannot be read or written (the input, the
log, the data folder), missing assets, a screenshot not saved, no data folder (neither
XDG_DATA_HOME nor HOME set and no --data-dir). A log that cannot be written at start stops the
program at once; one that fails later is reported once, the game plays on, and the exit code is 2.
)";
}

// `out` is not reset first: flags that are absent keep the values it came with, a repeated flag
// takes its last value, and after a failure the flags before the bad one are already stored.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the next argument as the value and moves `i` past it, so the loop does not read it as
    // a flag. Whatever follows is taken, even if it looks like a flag: "--frames --debug" fails as
    // a bad number. `flag` still refers to the original element after the move, so the messages
    // name the right flag.
    auto value = [&](std::string& into) -> bool {
      if (i + 1 >= args.size()) {
        error = flag + " needs a value";
        return false;
      }
      into = args[++i];
      if (into.empty()) {
        error = flag + " needs a value, not an empty one";
        return false;
      }
      return true;
    };
    std::string v;
    if (flag == "--headless") {
      out.headless = true;
    } else if (flag == "--fixed-frame") {
      out.fixedFrame = true;
    } else if (flag == "--help" || flag == "-h") {
      // Parsing goes on after this, so a bad flag later on the line is still an error.
      out.help = true;
    } else if (flag == "--list-scenes") {
      out.listScenes = true;
    } else if (flag == "--debug") {
      out.debug = true;
    } else if (flag == "--frames") {
      int64_t n = 0;
      if (!value(v)) return false;
      // Zero is allowed and differs from an absent flag, which leaves the optional empty and sets
      // no limit.
      if (!ParseInt(v, n) || n < 0) {
        error = "--frames takes a whole number of frames, not \"" + v + "\"";
        return false;
      }
      out.frames = n;
    } else if (flag == "--seconds") {
      double s = 0.0;
      if (!value(v)) return false;
      if (!ParseDouble(v, s) || s < 0.0) {
        error = "--seconds takes a number of seconds, not \"" + v + "\"";
        return false;
      }
      out.seconds = s;
    } else if (flag == "--scene") {
      if (!value(v)) return false;
      // Kept as text because it may be a number or a name.
      out.scene = v;
    } else if (flag == "--data-dir") {
      if (!value(out.dataDir)) return false;
    } else if (flag == "--log") {
      if (!value(out.logFile)) return false;
    } else if (flag == "--input") {
      if (!value(out.inputFile)) return false;
    } else if (flag == "--screenshot") {
      if (!value(out.screenshotFile)) return false;
    } else if (flag == "--audio") {
      if (!value(out.audioFile)) return false;
    } else if (flag == "--platform-fail") {
      if (!value(v)) return false;
      if (v != "signin" && v != "cloud" && v != "all" && v != "none") {
        error = "--platform-fail takes signin, cloud, all or none, not \"" + v + "\"";
        return false;
      }
      out.platformFail = v;
    } else if (flag == "--platform-delay") {
      double s = 0.0;
      if (!value(v)) return false;
      if (!ParseDouble(v, s) || s < 0.0) {
        error = "--platform-delay takes a number of seconds, not \"" + v + "\"";
        return false;
      }
      out.platformDelay = s;
    } else {
      // Plain arguments end up here too, since no flag-less argument is accepted.
      error = "unknown flag \"" + flag + "\"";
      return false;
    }
  }
  return true;
}

// A backslash already in the text is not doubled, so the result is for reading and cannot be
// turned back into the original.
std::string PrintableLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      // An escape byte, 27, becomes \x1b. Bytes from 0x80 up go to the branch below, which keeps
      // UTF-8 text whole.
      out += fmt::format("\\x{:02x}", u);
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine
