// The first drift circuit: building its scene (reading the track data, smoothing the road,
// making its ground, walls, waypoints and frame, spawning the car) and one headless frame of a
// run on it, each against the drive-test scene (a flat surface and the same car) in the same run.
// Among all event scenes with a track: building the largest (the most road and items), and a
// frame of the busiest (the most elements and volumes) beside a frame of an event scene with no
// track at all (the frame, screens and car only).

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
#include "game/frame/platform/Leaderboard.h"
#include "game/play/track/TrackData.h"
#include "game/scenes/EventScene.h"
#include "game/scenes/GameScenes.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;
// An event scene with no track: the first drift circuit's frame, screens and car on an empty
// stage.
constexpr int kEmptyEvent = 900;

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
    world.scenes().Register(kEmptyEvent, "EmptyEvent", [](engine::World& w) {
      game::EventScene::BuildFrame(w, game::Leaderboard::Drift_Track_1, nullptr, false);
    });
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

// The event scenes with a track: the one with the most road plus items, and the one with the
// most items.
struct Extremes {
  int largest = 21, busiest = 21;
};

const Extremes& FindExtremes() {
  static const Extremes found = [] {
    Extremes e;
    float mostSize = -1.0f;
    size_t mostItems = 0;
    for (int b = 0; b < game::kLeaderboardCount; ++b) {
      game::TrackError error;
      auto track = game::LoadTrackFile(game::TrackFileOf(static_cast<game::Leaderboard>(b)), error);
      if (!track) continue;
      size_t items = track->elements.size() + track->volumes.size();
      float size = track->road.length() + 10.0f * static_cast<float>(items);
      if (size > mostSize) {
        mostSize = size;
        e.largest = b + 7;
      }
      if (items > mostItems) {
        mostItems = items;
        e.busiest = b + 7;
      }
    }
    return e;
  }();
  return found;
}

void BM_BuildLargestEvent(benchmark::State& state) {
  Services();
  int number = FindExtremes().largest;
  state.SetLabel("scene " + std::to_string(number));
  for (auto _ : state) {
    Scene scene(number);
    benchmark::DoNotOptimize(scene.world.objectCount());
  }
}
BENCHMARK(BM_BuildLargestEvent)->Unit(benchmark::kMillisecond);

void BM_FrameBusiestEvent(benchmark::State& state) {
  state.SetLabel("scene " + std::to_string(FindExtremes().busiest));
  Frames(state, FindExtremes().busiest);
}
BENCHMARK(BM_FrameBusiestEvent)->Unit(benchmark::kMicrosecond);

// The baseline: the event frame, its screens and the car on an empty stage.
void BM_FrameEmptyEventBaseline(benchmark::State& state) {
  Services();
  Frames(state, kEmptyEvent);
}
BENCHMARK(BM_FrameEmptyEventBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
