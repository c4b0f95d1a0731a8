#pragma once
// What the windowed benchmarks share: a data folder of their own, the game installed in a world
// with a window opened on it as `countersteer` opens one (no sound device, no vsync), and one
// frame from the window's events to the picture finished. They need a display (scripts/test.sh's
// Xvfb, or xvfb-run).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Window.h"
#include "game/scenes/SceneList.h"

namespace windowbench {

// A fresh folder `name` under the system's temporary folder as the game's data folder, with
// preferences in memory; removed when it goes.
class DataFolder {
 public:
  explicit DataFolder(const std::string& name) : path_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    engine::Application::SetPersistentDataPath(path_);
    engine::Preferences::Use(engine::MakeMemoryPreferences());
  }
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

 private:
  std::filesystem::path path_;
};

// Installs the game in `world` without a sound device and opens a window on it; nullptr, with
// the reason given to the benchmark, when no window opens.
inline std::unique_ptr<engine::FrameBackend> OpenGameWindow(engine::World& world, benchmark::State& state,
                                                            bool hidden = false) {
  engine::AudioSystem::SetUseDevice(false);
  world.GetOrCreateSystem<engine::AudioSystem>();
  world.GetOrCreateSystem<engine::InputSystem>();
  engine::Options options;
  game::Install(world, options);
  std::string error;
  engine::WindowSettings settings;
  settings.vsync = false;
  settings.hidden = hidden;
  std::unique_ptr<engine::FrameBackend> window = engine::MakeWindowBackend(settings, error);
  if (!window) state.SkipWithError(error.c_str());
  return window;
}

// One frame of `seconds`: the window's events, the step, the picture shown and finished.
inline void ShowFrame(engine::World& world, engine::FrameBackend& window, float seconds) {
  window.PollEvents(world);
  world.Tick(seconds);
  window.Present(world);
  glFinish();
}

// Whether there is a display to open windows on; without one, says on stderr what is not
// measured.
inline bool HaveDisplay(const char* notMeasured) {
  if (std::getenv("DISPLAY")) return true;
  std::fprintf(stderr, "no display: %s (run under xvfb-run)\n", notMeasured);
  return false;
}

}  // namespace windowbench
