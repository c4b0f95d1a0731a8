#pragma once
// The program's command line. Tests and checks rely on it: keep it stable.
//
//   --headless            no window, no sound device; a fixed 1/64 s frame
//   --frames N            stop after N frames
//   --seconds S           stop after S seconds of unscaled time (the fixed frame when headless)
//   --scene N|NAME        start at this scene instead of the boot scene 0
//   --data-dir DIR        persistent data folder
//   --debug               debug build behaviour
//   --log FILE            every log line to FILE
//   --input FILE          scripted input timeline
//   --screenshot FILE     window mode: save the last frame as PNG
//   --platform-fail WHAT  signin, cloud or all: make the local platform services fail
//   --platform-delay S    make the local platform services answer S seconds late

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Options {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  std::optional<std::string> scene;
  std::string dataDir;
  bool debug = false;
  std::string logFile;
  std::string inputFile;
  std::string screenshotFile;
  std::string platformFail;
  double platformDelay = 0.0;
};

// False with a one-line reason for an unknown flag, a missing value or a bad number.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace engine
