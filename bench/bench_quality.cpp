// A windowed frame of the first drift circuit (scene 21) at each graphics quality level, the
// low level first as the baseline of the same run: what the medium and high levels' blur passes,
// particle budgets and multisampling cost a frame. Each case warms up its scene for a second of
// frames first, so the multisampled buffer and the smoke are made before timing.
//
// It needs a display (scripts/test.sh's Xvfb, or xvfb-run).

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "WindowBench.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSystem.h"
#include "game/scenes/SceneList.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

void SceneFrameAtLevel(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  windowbench::DataFolder data("countersteer-bench-quality");
  engine::Preferences::SetInt("GAME_SETTINGS_QUALITY_LEVEL", level);
  {
    engine::World world;
    std::unique_ptr<engine::FrameBackend> window = windowbench::OpenGameWindow(world, state, true);
    if (!window) return;
    world.LoadSceneNow(21);
    game::AfterFirstScene(world);
    engine::RenderSystem& rs = world.GetOrCreateSystem<engine::RenderSystem>();
    auto frame = [&] {
      // The level the settings give at start-up, held against any scene that sets its own.
      rs.SetQualityLevel(level);
      windowbench::ShowFrame(world, *window, kFrame);
    };
    for (int i = 0; i < 64; ++i) frame();
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      frame();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["samples"] = engine::Quality::Samples(level);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!windowbench::HaveDisplay("the windowed frames are not measured")) return 0;
  // The low level first: the baseline the other two are read against.
  benchmark::RegisterBenchmark("BM_Scene21FrameAtQuality", SceneFrameAtLevel)
      ->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
