/*
 * Drives the world one frame at a time, testing the limits, a quit request and the backend's
 * events before each tick, so a limit of 0 runs no frame. Once the loop ends the world hears of
 * the quit, and only then is the screenshot saved.
 */
#include "engine/core/App.h"

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

int RunFrames(World& world, FrameBackend& backend, const Options& options, std::string* error) {
  int64_t frames = 0;
  while (true) {
    if (options.frames && frames >= *options.frames) break;
    // The small margin keeps rounding in the summed time from adding a frame.
    if (options.seconds && world.time().unscaledTime + 1e-9 >= *options.seconds) break;
    if (Application::quitRequested()) break;
    if (!backend.PollEvents(world)) break;
    world.Tick(backend.FrameSeconds());
    backend.Present(world);
    ++frames;
  }
  world.SendApplicationQuit();
  if (!options.screenshotFile.empty()) {
    std::string why;
    if (!backend.SaveScreenshot(options.screenshotFile, &why)) {
      std::string line = fmt::format("no screenshot saved to {}: {}", options.screenshotFile, why);
      Log::EngineWarning(line);
      if (error) *error = line;
      return 2;
    }
  }
  return 0;
}

}  // namespace engine
