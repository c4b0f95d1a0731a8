// A frame of the render-test scene: headless (the null renderer builds the frame, nothing is
// drawn) and in a window (the OpenGL device draws and shows it), against an empty world's frame
// as the baseline. The windowed case runs only where a window opens (scripts/test.sh's Xvfb).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "game/scenes/SceneList.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

void LoadRenderTest(engine::World& world) {
  game::RegisterScenes(world.scenes());
  world.LoadSceneNow(world.scenes().Resolve("render-test")->number);
  // Warm up: trails and particles reach their steady size.
  for (int i = 0; i < 128; ++i) world.Tick(kFrame);
}

void BM_EmptyWorldFrame(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) world.Tick(kFrame);
}
BENCHMARK(BM_EmptyWorldFrame);

void BM_RenderTestFrameHeadless(benchmark::State& state) {
  engine::World world;
  LoadRenderTest(world);
  engine::HeadlessBackend backend;
  for (auto _ : state) {
    backend.PollEvents(world);
    world.Tick(kFrame);
    backend.Present(world);
  }
}
BENCHMARK(BM_RenderTestFrameHeadless);

void BM_RenderTestFrameWindowed(benchmark::State& state) {
  engine::World world;
  engine::WindowSettings settings;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<engine::FrameBackend> window = engine::MakeWindowBackend(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  LoadRenderTest(world);
  // The first frames compile shaders and upload meshes and the font atlas.
  for (int i = 0; i < 8; ++i) {
    window->PollEvents(world);
    world.Tick(kFrame);
    window->Present(world);
  }
  for (auto _ : state) {
    window->PollEvents(world);
    world.Tick(kFrame);
    window->Present(world);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (std::getenv("DISPLAY")) {
    benchmark::RegisterBenchmark("BM_RenderTestFrameWindowed", BM_RenderTestFrameWindowed)->Unit(benchmark::kMicrosecond);
  } else {
    std::fprintf(stderr, "no display: the windowed frame is not measured (run under xvfb-run)\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
