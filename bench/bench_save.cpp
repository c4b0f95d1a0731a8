// The save blob's write at 200 and 1000 keys, as the main thread sees it: written there (the
// blob made, stored in the per-key store with its commit, escaped and written as the cloud copy
// with its syncs), against handed to the save's writer thread (the records copied and queued;
// the writer's own work is waited for outside the timed part). max_stall_us is the longest
// single call of the run on the wall clock (on a busy machine that takes in the time the thread
// was not running), max_stall_cpu_us the longest on the thread's own clock. A SQLite store and a
// cloud folder in a temporary folder.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <time.h>

#include <benchmark/benchmark.h>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "game/frame/platform/PlatformMobile.h"
#include "game/frame/save/CloudSave.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/save/SaveWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds of CPU time this thread has used.
double ThreadSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The longest single call on both clocks.
struct Longest {
  double wall = 0.0, cpu = 0.0;
  Clock::time_point start;
  double cpuStart = 0.0;
  void Begin() {
    start = Clock::now();
    cpuStart = ThreadSeconds();
  }
  void End() {
    wall = std::max(wall, std::chrono::duration<double>(Clock::now() - start).count());
    cpu = std::max(cpu, ThreadSeconds() - cpuStart);
  }
  void Report(benchmark::State& state) const {
    state.counters["max_stall_us"] = wall * 1e6;
    state.counters["max_stall_cpu_us"] = cpu * 1e6;
  }
};

struct Store {
  std::filesystem::path folder;
  game::SaveDictionary keys;
  game::CloudSave::Target cloud;
  explicit Store(int count) {
    char name[] = "/tmp/bench_save.XXXXXX";
    folder = ::mkdtemp(name);
    engine::Preferences::Use(engine::MakeSqlitePreferences(folder / "prefs.sqlite3"));
    for (int k = 0; k < count; ++k) {
      std::string key = "WORLD_" + std::to_string(k % 5 + 1) + "_MISSION_KEY_" + std::to_string(k);
      if (k % 10 == 9) {
        keys.Set(key, 0.5f * static_cast<float>(k));
      } else {
        keys.Set(key, int32_t{k});
      }
    }
    cloud.folder = folder / "cloud";
    cloud.tempSuffix = engine::Files::PerProcessTempSuffix();
  }
  ~Store() {
    engine::Preferences::Use(engine::MakeMemoryPreferences());
    std::filesystem::remove_all(folder);
  }
};

void BM_BlobWriteOnTheMainThread(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  Longest longest;
  for (auto _ : state) {
    longest.Begin();
    std::string text = game::SaveGame::ConvertDictionaryToByteArray(store.keys);
    engine::Preferences::SetString(game::PlatformMobile::kGameSaveKey, text);
    bool ok = engine::Preferences::Save();
    std::string cloud = game::SaveGame::EscapeForCloud(text);
    ok = game::CloudSave::Write(store.cloud, game::PlatformMobile::kCloudVariable, cloud, nullptr) && ok;
    longest.End();
    if (!ok) state.SkipWithError("the write failed");
  }
  longest.Report(state);
}
BENCHMARK(BM_BlobWriteOnTheMainThread)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BlobWriteHandedToTheWriter(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  game::SaveWriter writer;
  Longest longest;
  for (auto _ : state) {
    longest.Begin();
    game::SaveWriter::Job job;
    job.entries = store.keys.entries();
    job.writeLocal = job.writeCloud = true;
    job.cloud = store.cloud;
    writer.Submit(std::move(job));
    longest.End();
    state.PauseTiming();
    for (const auto& r : writer.Collect(true)) {
      if (!r.localOk || !r.cloudOk) state.SkipWithError("the write failed");
    }
    state.ResumeTiming();
  }
  longest.Report(state);
}
// The timed part is a few microseconds of a write of milliseconds: a fixed count of writes.
BENCHMARK(BM_BlobWriteHandedToTheWriter)->Arg(200)->Arg(1000)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
