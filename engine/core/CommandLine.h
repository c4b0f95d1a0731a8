#pragma once
// The program's command line. Tests and checks rely on it: keep it stable. Every flag and what
// it does is in the usage text (Usage(), what --help prints).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Options {
  bool headless = false;
  bool fixedFrame = false;  // A window's frames are 1/64 s of game time, shown without waiting
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<std::string> scene;
  std::string dataDir;
  bool debug = false;
  std::string logFile;
  std::string inputFile;
  std::string screenshotFile;
  std::string audioFile;    // The sound rendered offline and written here (WAV)
  std::string platformFail;
  double platformDelay = 0.0;
  bool help = false;        // Print the usage and stop
  bool listScenes = false;  // Print the scene table and stop
};

// The usage text: a synopsis line, then one line per flag.
const char* Usage();

// False with a one-line reason for an unknown flag, a missing or empty value or a bad number.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

// The text on one line: control characters written as \n, \r, \t or \xNN, everything else kept
// (so a value from the command line cannot break or forge an error line).
std::string PrintableLine(std::string_view text);

}  // namespace engine
