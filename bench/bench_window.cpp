// The game's first frame in a window, from opening the window to the frame shown, as the
// player waits for it at start: the boot scene, the GUI's fonts built, shaders compiled, meshes
// and textures uploaded. Against the same first frame once the program has built its fonts and
// the driver its shaders (a second window in the same process), as the baseline.
//
// The boot scene's first frame draws no 3D picture, so what the first drawn picture costs (its
// shaders, the multisampled buffer at the default quality) comes with the first frame of a 3D
// scene: BM_WindowFirstDriveFrame opens the window on the drive-test scene instead.
//
// Each case runs once per process start (what it measures happens once per process), so run
// the program fresh for each figure (--benchmark_filter=BM_WindowFirstFrame/ and so on); it needs
// a display (scripts/test.sh's Xvfb, or xvfb-run).

#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "WindowBench.h"
#include "engine/core/World.h"
#include "game/scenes/DriveTestScene.h"
#include "game/scenes/SceneList.h"

namespace {

// Opens a window, loads the scene and shows its first frame, as `countersteer` does.
void FirstFrame(benchmark::State& state, int scene) {
  windowbench::DataFolder data("countersteer-bench-window");
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    engine::World world;
    std::unique_ptr<engine::FrameBackend> window = windowbench::OpenGameWindow(world, state);
    if (!window) return;
    world.LoadSceneNow(scene);
    game::AfterFirstScene(world);
    windowbench::ShowFrame(world, *window, window->FrameSeconds());
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void BM_WindowFirstFrame(benchmark::State& state) { FirstFrame(state, 0); }
void BM_WindowFirstFrameWarm(benchmark::State& state) { FirstFrame(state, 0); }
void BM_WindowFirstDriveFrame(benchmark::State& state) { FirstFrame(state, game::DriveTest::kSceneNumber); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!windowbench::HaveDisplay("the window's first frame is not measured")) return 0;
  // In this order: the cold case first, in a fresh process.
  benchmark::RegisterBenchmark("BM_WindowFirstFrame", BM_WindowFirstFrame)
      ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WindowFirstFrameWarm", BM_WindowFirstFrameWarm)
      ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_WindowFirstDriveFrame", BM_WindowFirstDriveFrame)
      ->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
