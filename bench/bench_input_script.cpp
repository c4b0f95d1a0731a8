// A 10 s headless run of the frame loop replaying a scripted input timeline (--input): an empty
// timeline as the baseline, then one of a million lines in shuffled order, spread over 100 s of
// frames and seconds, so a tenth of it is replayed during the run and the rest is still waiting
// at its end. Each run reads the timeline's text, as the program does at start.

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/App.h"
#include "engine/core/CommandLine.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

std::string Timeline(int lines) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(lines));
  const char* keys[] = {"W", "A", "S", "D", "Space", "Left", "Right", "Up"};
  for (int i = 0; i < lines; ++i) {
    // Spread evenly over 100 s (6400 frames); every other line in seconds.
    int64_t frame = 1 + static_cast<int64_t>(i) * 6400 / std::max(lines, 1);
    std::string when = i % 2 ? std::to_string(frame) : std::to_string(static_cast<double>(frame) / 64.0) + "s";
    out.push_back(when + " key:" + keys[i % 8] + " " + ((i / 8) % 2 ? "0" : "1"));
  }
  std::mt19937 random(7);
  std::shuffle(out.begin(), out.end(), random);
  std::string text;
  for (const std::string& line : out) text += line + "\n";
  return text;
}

void BM_HeadlessTenSecondsWithTimeline(benchmark::State& state) {
  const std::string text = Timeline(static_cast<int>(state.range(0)));
  Options options;
  options.headless = true;
  options.seconds = 10.0;
  int64_t pending = 0;
  for (auto _ : state) {
    World world;
    InputSystem& input = world.GetOrCreateSystem<InputSystem>();
    std::string error;
    auto script = InputScript::Parse(text, nullptr, error);
    if (!script) {
      state.SkipWithError(error.c_str());
      return;
    }
    input.SetScript(std::move(*script));
    HeadlessBackend backend;
    benchmark::DoNotOptimize(RunFrames(world, backend, options));
    pending = input.scriptFinished() ? 0 : 1;
  }
  state.counters["still_pending"] = static_cast<double>(pending);
}
BENCHMARK(BM_HeadlessTenSecondsWithTimeline)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
