// The engine's hot paths, each beside a baseline in the same run:
// - a headless frame of the drive-test scene as the game runs it (sound into the loopback,
//   input, the game's services, the car, the follow camera), against an empty world's frame;
//   BM_DriveTestFrameHeadlessUnmixed is the same frame without the loopback's mixing (the
//   sound set as usual), which a window's sound device does on its own thread;
// - handle reads (Ref::get) against reading a raw pointer;
// - world pose queries at the end of a parent chain against the same query on a root object;
// - the frame loop's phases over many small components against an empty world's frame.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/App.h"
#include "engine/core/Application.h"
#include "engine/core/CommandLine.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Preferences.h"
#include "game/scenes/DriveTestScene.h"
#include "game/scenes/SceneList.h"

namespace {

constexpr float kFrame = 1.0f / 64.0f;

void BM_EmptyWorldFrame(benchmark::State& state) {
  engine::World world;
  for (auto _ : state) world.Tick(kFrame);
}
BENCHMARK(BM_EmptyWorldFrame);

// The game as `countersteer --headless --scene drive-test` sets it up, in a fresh data folder.
struct HeadlessGame {
  std::filesystem::path dataDir;
  std::unique_ptr<engine::World> world;
  engine::HeadlessBackend backend;

  explicit HeadlessGame(bool mixing = true) {
    dataDir = std::filesystem::temp_directory_path() / "countersteer-bench-engine";
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    engine::Application::SetHeadless(true);
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Preferences::Use(engine::MakeMemoryPreferences());
    world = std::make_unique<engine::World>();
    engine::AudioSystem::SetUseDevice(false);
    world->GetOrCreateSystem<engine::AudioSystem>().SetMixing(mixing);
    world->GetOrCreateSystem<engine::InputSystem>();
    engine::Options options;
    options.headless = true;
    game::Install(*world, options);
    world->LoadSceneNow(game::DriveTest::kSceneNumber);
    game::AfterFirstScene(*world);
    // Past the car's start and its first second on the surface.
    for (int i = 0; i < 128; ++i) Frame();
  }
  ~HeadlessGame() {
    world.reset();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  void Frame() {
    backend.PollEvents(*world);
    world->Tick(backend.FrameSeconds());
    backend.Present(*world);
  }
  // Out of line, so a profiler can count the measured frames apart from the warm-up ones
  // (valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*').
  [[gnu::noinline]] void MeasuredFrame() { Frame(); }
};

void BM_DriveTestFrameHeadless(benchmark::State& state) {
  HeadlessGame game;
  for (auto _ : state) game.MeasuredFrame();
}
BENCHMARK(BM_DriveTestFrameHeadless)->Unit(benchmark::kMicrosecond);

void BM_DriveTestFrameHeadlessUnmixed(benchmark::State& state) {
  HeadlessGame game(false);
  for (auto _ : state) game.MeasuredFrame();
}
BENCHMARK(BM_DriveTestFrameHeadlessUnmixed)->Unit(benchmark::kMicrosecond);

class Probe : public engine::Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

void BM_RawPointerRead(benchmark::State& state) {
  engine::World world;
  Probe* probe = world.CreateObject("Probe")->AddComponent<Probe>();
  Probe* volatile raw = probe;
  for (auto _ : state) benchmark::DoNotOptimize(raw->updates);
}
BENCHMARK(BM_RawPointerRead);

void BM_RefGet(benchmark::State& state) {
  engine::World world;
  engine::Ref<Probe> ref(world.CreateObject("Probe")->AddComponent<Probe>());
  benchmark::DoNotOptimize(ref);
  for (auto _ : state) benchmark::DoNotOptimize(ref->updates);
}
BENCHMARK(BM_RefGet);

// A chain of `depth` objects, each offset and turned from its parent, as a car's wheel sits
// under its axle under the car.
engine::Transform* MakeChain(engine::World& world, int depth) {
  engine::Transform* at = nullptr;
  for (int i = 0; i < depth; ++i) {
    engine::GameObject* o = world.CreateObject("Link", at);
    o->transform().SetLocalPosition(engine::Vec3(0.5f, 0.1f, 1.0f));
    o->transform().SetLocalEulerAngles(engine::Vec3(0.0f, 10.0f, 2.0f));
    at = &o->transform();
  }
  return at;
}

void BM_WorldPoseOfRoot(benchmark::State& state) {
  engine::World world;
  engine::Transform* t = MakeChain(world, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(t->position());
    benchmark::DoNotOptimize(t->rotation());
  }
}
BENCHMARK(BM_WorldPoseOfRoot);

void BM_WorldPoseAtDepth(benchmark::State& state) {
  engine::World world;
  engine::Transform* t = MakeChain(world, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(t->position());
    benchmark::DoNotOptimize(t->rotation());
  }
}
BENCHMARK(BM_WorldPoseAtDepth)->Arg(4)->Arg(8);

// The leaf's world pose read after its root moved: the price of a pose that has to be brought
// up to date.
void BM_WorldPoseAfterRootMoves(benchmark::State& state) {
  engine::World world;
  engine::Transform* t = MakeChain(world, 4);
  engine::Transform* root = t->root();
  float x = 0.0f;
  for (auto _ : state) {
    x += 0.001f;
    root->SetLocalPosition(engine::Vec3(x, 0.0f, 0.0f));
    benchmark::DoNotOptimize(t->position());
  }
}
BENCHMARK(BM_WorldPoseAfterRootMoves);

// One frame over `count` objects with a component each, half of them on inactive objects and
// a quarter disabled: the phases skip those without calling them.
void BM_FrameOfComponents(benchmark::State& state) {
  engine::World world;
  int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* o = world.CreateObject("Probe");
    Probe* p = o->AddComponent<Probe>();
    if (i % 2 == 1) o->SetActive(false);
    if (i % 4 == 2) p->SetEnabled(false);
  }
  world.Tick(kFrame);
  for (auto _ : state) world.Tick(kFrame);
}
BENCHMARK(BM_FrameOfComponents)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
