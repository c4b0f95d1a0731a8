// A frame of the render-test scene: headless (the null renderer builds the frame, nothing is
// drawn) and in a window (the OpenGL device draws and shows it), against an empty world's frame
// as the baseline. The windowed case runs only where a window opens (scripts/test.sh's Xvfb).
//
// Lamps: a night road seen from the follow camera's height, with 0 (the baseline) and 8 spot and
// point lights, headless (what building the frame costs) and in a window (what lighting every
// pixel costs the software renderer).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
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

// A dark ground with rows of boxes under a camera 22 m up, and `lamps` lights over it: spots in
// pairs like headlights, every third one a point light.
void BuildLampScene(engine::World& world, int lamps) {
  using namespace engine;
  world.MakeCurrent();
  GameObject* camera = world.CreateObject("Main Camera");
  camera->AddComponent<Camera>()->backgroundColor = Vec4(0.02f, 0.03f, 0.08f, 1.0f);
  camera->transform().SetPosition({0.0f, 22.0f, -14.0f});
  camera->transform().LookAt({0.0f, 0.0f, 0.0f});
  world.CreateObject("Sun")->AddComponent<Light>()->transform().SetEulerAngles({55.0f, -30.0f, 0.0f});
  SceneLighting* dark = world.CreateObject("SceneLighting")->AddComponent<SceneLighting>();
  dark->ambientIntensity = 0.3f;
  dark->directionalIntensity = 0.25f;
  auto grey = std::make_shared<Material>("Road", Vec4(0.3f, 0.3f, 0.32f, 1.0f));
  CreatePrimitive(world, PrimitiveType::Plane, "Ground", grey)->transform().SetLocalScale({10.0f, 1.0f, 10.0f});
  for (int i = 0; i < 20; ++i) {
    GameObject* box = CreatePrimitive(world, PrimitiveType::Cube, "Box", grey);
    box->transform().SetPosition({i % 2 == 0 ? -8.0f : 8.0f, 0.5f, -20.0f + 4.0f * static_cast<float>(i / 2)});
  }
  for (int i = 0; i < lamps; ++i) {
    GameObject* o = world.CreateObject("Lamp");
    o->transform().SetPosition({-6.0f + 1.5f * static_cast<float>(i), 0.7f, -10.0f + 2.0f * static_cast<float>(i)});
    o->transform().SetEulerAngles({4.0f, 10.0f * static_cast<float>(i) - 35.0f, 0.0f});
    Light* l = o->AddComponent<Light>();
    l->type = i % 3 == 2 ? LightType::Point : LightType::Spot;
    l->range = 40.0f;
    l->spotAngle = 50.0f;
    l->intensity = 2.0f;
  }
}

void BM_LampsFrameHeadless(benchmark::State& state) {
  engine::World world;
  BuildLampScene(world, static_cast<int>(state.range(0)));
  for (auto _ : state) world.Tick(kFrame);
}
BENCHMARK(BM_LampsFrameHeadless)->Arg(0)->Arg(8);

void BM_LampsFrameWindowed(benchmark::State& state) {
  engine::World world;
  engine::WindowSettings settings;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<engine::FrameBackend> window = engine::MakeWindowBackend(settings, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  BuildLampScene(world, static_cast<int>(state.range(0)));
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
    // Two lamps: a night event's headlights.
    benchmark::RegisterBenchmark("BM_LampsFrameWindowed", BM_LampsFrameWindowed)
        ->Arg(0)
        ->Arg(2)
        ->Arg(8)
        ->Unit(benchmark::kMicrosecond);
  } else {
    std::fprintf(stderr, "no display: the windowed frame is not measured (run under xvfb-run)\n");
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
