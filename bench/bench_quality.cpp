// A windowed frame of the first drift circuit (scene 21) at each graphics quality level, the
// low level first as the baseline of the same run: what the medium and high levels' blur passes,
// particle budgets and multisampling cost a frame. Each case warms up its scene for a second of
// frames first, so the multisampled buffer and the smoke are made before timing.
//
// It needs a display (scripts/test.sh's Xvfb, or xvfb-run).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "game/scenes/SceneList.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

void SceneFrameAtLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "countersteer-bench-quality";
  std::filesystem::remove_all(dataDir);
  std::filesystem::create_directories(dataDir);
  engine::Application::SetPersistentDataPath(dataDir);
  engine::Preferences::Use(engine::MakeMemoryPreferences());
  engine::Preferences::SetInt("GAME_SETTINGS_QUALITY_LEVEL", level);
  {
    engine::World world;
    engine::AudioSystem::SetUseDevice(false);
    world.GetOrCreateSystem<engine::AudioSystem>();
    world.GetOrCreateSystem<engine::InputSystem>();
    engine::Options options;
    game::Install(world, options);
    std::string error;
    engine::WindowSettings settings;
    settings.vsync = false;
    settings.hidden = true;
    std::unique_ptr<engine::FrameBackend> window = engine::MakeWindowBackend(settings, error);
    if (!window) {
      state.SkipWithError(error.c_str());
      return;
    }
    world.LoadSceneNow(21);
    game::AfterFirstScene(world);
    engine::RenderSystem& rs = world.GetOrCreateSystem<engine::RenderSystem>();
    auto frame = [&] {
      // The level the settings give at start-up, held against any scene that sets its own.
      rs.SetQualityLevel(level);
      window->PollEvents(world);
      world.Tick(kFrame);
      window->Present(world);
      glFinish();
    };
    for (int i = 0; i < 64; ++i) frame();
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      frame();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["samples"] = engine::Quality::Samples(level);
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "no display: the windowed frames are not measured (run under xvfb-run)\n");
    return 0;
  }
  // The low level first: the baseline the other two are read against.
  benchmark::RegisterBenchmark("BM_Scene21FrameAtQuality", SceneFrameAtLevel)
      ->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
