// The first drift circuit: building its scene (reading the track data, smoothing the road,
// making its ground, walls, waypoints and frame, spawning the car) and one headless frame of a
// run on it, each against the drive-test scene (a flat surface and the same car) in the same run.

#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/play/GameStates.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/scenes/DriveTestScene.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

void Services() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::Application::SetHeadless(true);
  engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "countersteer-bench-event");
  engine::Preferences::Use(engine::MakeMemoryPreferences());
  engine::AudioSystem::SetUseDevice(false);
  // Quiet: the event scene is entered without the start-up's save load, which warns per key.
  engine::Log::SetEcho(false);
}

struct Scene {
  engine::World world;
  explicit Scene(int number) {
    world.MakeCurrent();
    game::InstallControls(world);
    game::RegisterGameScenes(world.scenes());
    world.scenes().Register(game::DriveTest::kSceneNumber, game::DriveTest::kSceneName, game::DriveTest::Build);
    world.LoadSceneNow(number);
    world.Tick(kFrame);
  }
};

void BM_BuildDriftTrack1(benchmark::State& state) {
  Services();
  for (auto _ : state) {
    Scene scene(21);
    benchmark::DoNotOptimize(scene.world.objectCount());
  }
}
BENCHMARK(BM_BuildDriftTrack1)->Unit(benchmark::kMillisecond);

void BM_BuildDriveTestBaseline(benchmark::State& state) {
  Services();
  for (auto _ : state) {
    Scene scene(game::DriveTest::kSceneNumber);
    benchmark::DoNotOptimize(scene.world.objectCount());
  }
}
BENCHMARK(BM_BuildDriveTestBaseline)->Unit(benchmark::kMillisecond);

// A frame of a run: the car released and on the throttle.
void Frames(benchmark::State& state, int number) {
  Services();
  Scene scene(number);
  game::GameStates::currentState = game::GameStates::RUNNING;
  engine::Input::player(0).SetScriptedValue("Throttle", 0.6f);
  for (int k = 0; k < 64; ++k) scene.world.Tick(kFrame);
  for (auto _ : state) scene.world.Tick(kFrame);
  game::GameStates::currentState = game::GameStates::PREGAME;
}

void BM_FrameDriftTrack1(benchmark::State& state) { Frames(state, 21); }
BENCHMARK(BM_FrameDriftTrack1)->Unit(benchmark::kMicrosecond);

void BM_FrameDriveTestBaseline(benchmark::State& state) { Frames(state, game::DriveTest::kSceneNumber); }
BENCHMARK(BM_FrameDriveTestBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
