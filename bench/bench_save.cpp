// The save blob's write at 200 and 1000 keys, as the main thread sees it: written there (the
// blob made, stored in the per-key store with its commit, escaped and written as the cloud copy
// with its syncs), against handed to the save's writer thread (the records copied and queued;
// the writer's own work is waited for outside the timed part). max_stall_us is the longest
// single call of the run. A SQLite store and a cloud folder in a temporary folder.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "game/frame/platform/PlatformMobile.h"
#include "game/frame/save/CloudSave.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/save/SaveWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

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
  double longest = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    std::string text = game::SaveGame::ConvertDictionaryToByteArray(store.keys);
    engine::Preferences::SetString(game::PlatformMobile::kGameSaveKey, text);
    bool ok = engine::Preferences::Save();
    std::string cloud = game::SaveGame::EscapeForCloud(text);
    ok = game::CloudSave::Write(store.cloud, game::PlatformMobile::kCloudVariable, cloud, nullptr) && ok;
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    if (!ok) state.SkipWithError("the write failed");
  }
  state.counters["max_stall_us"] = longest * 1e6;
}
BENCHMARK(BM_BlobWriteOnTheMainThread)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_BlobWriteHandedToTheWriter(benchmark::State& state) {
  Store store(static_cast<int>(state.range(0)));
  game::SaveWriter writer;
  double longest = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    game::SaveWriter::Job job;
    job.entries = store.keys.entries();
    job.writeLocal = job.writeCloud = true;
    job.cloud = store.cloud;
    writer.Submit(std::move(job));
    longest = std::max(longest, std::chrono::duration<double>(Clock::now() - start).count());
    state.PauseTiming();
    for (const auto& r : writer.Collect(true)) {
      if (!r.localOk || !r.cloudOk) state.SkipWithError("the write failed");
    }
    state.ResumeTiming();
  }
  state.counters["max_stall_us"] = longest * 1e6;
}
BENCHMARK(BM_BlobWriteHandedToTheWriter)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
