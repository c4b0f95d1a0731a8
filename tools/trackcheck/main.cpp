// trackcheck: loads an event scene headless and checks its track, then drives it.
//
//   trackcheck --scene N [--data-dir DIR] [--log FILE]
//
// Checks that along the centreline the closest waypoint only moves on and visits every index,
// that the grid's nearest waypoint is waypoint 0, that a lapped track's finish line lies nearer
// waypoint 0 than the last waypoint, that the finish line spans the road and that no gradient
// reaches 10 % (3 % on a circuit); then an autopilot plays the event by the player's input
// actions: Play on the pre-game screen, through the countdown, round every lap to game over.
// Prints one "name: value" line each: waypoints, gradient_max_pct (the steepest climb or fall),
// laps, lap_time_s (the first lap), lap_N_s, total_time_s, wall_hits, game_over, points (the
// banked total), personal_best (the event's stored best after game over), and the failed
// checks as "fail: ..." lines. Exit code 0 when every check passed and the run reached game
// over, 1 otherwise, 2 on a bad flag or a scene without track data. The same build prints the
// same figures every run.

#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <unistd.h>
#include <string>

#include <fmt/format.h>

#include "TrackRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/frame/startup/StartupHooks.h"

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr, "trackcheck: %s\nusage: trackcheck --scene N [--data-dir DIR] [--log FILE]\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int k = 1; k < argc; ++k) {
    std::string flag = argv[k];
    if (flag != "--scene" && flag != "--data-dir" && flag != "--log") return Usage("unknown flag " + flag);
    if (k + 1 >= argc) return Usage("missing value for " + flag);
    options[flag] = argv[++k];
  }
  if (!options.count("--scene")) return Usage("--scene is needed");
  int scene = 0;
  try {
    size_t used = 0;
    scene = std::stoi(options["--scene"], &used);
    if (used != options["--scene"].size()) return Usage("bad scene number " + options["--scene"]);
  } catch (const std::exception&) {
    return Usage("bad scene number " + options["--scene"]);
  }
  if (options.count("--log") && !engine::Log::OpenFile(options["--log"])) return Usage("cannot write " + options["--log"]);
  engine::Log::SetEcho(false);
  engine::Application::SetDebugBuild(true);
  engine::Application::SetHeadless(true);
  engine::Clock::UseSteadyClock(false);
  std::filesystem::path data;
  if (options.count("--data-dir")) {
    data = options["--data-dir"];
  } else {
    data = std::filesystem::temp_directory_path() / fmt::format("trackcheck-{}", ::getpid());
  }
  if (!engine::Application::SetPersistentDataPath(data)) return Usage("cannot use the data folder " + data.string());
  engine::Preferences::Use(engine::MakeMemoryPreferences());
  engine::AudioSystem::SetUseDevice(false);
  game::StartupHooks::AtRegistration();

  trackcheck::Figures figures;
  int code = 0;
  {
    trackcheck::TrackRun run;
    std::string error;
    if (!run.Load(scene, error)) return Usage(error);
    run.CheckLayout(figures);
    run.Drive(figures, 900.0);
  }
  std::printf("waypoints: %d\n", figures.waypoints);
  std::printf("gradient_max_pct: %.1f\n", figures.maxGradient * 100.0);
  std::printf("laps: %zu\n", figures.laps.size());
  std::printf("lap_time_s: %.3f\n", figures.lapTime);
  for (size_t i = 0; i < figures.laps.size(); ++i) std::printf("lap_%zu_s: %.3f\n", i + 1, figures.laps[i]);
  std::printf("total_time_s: %.3f\n", std::accumulate(figures.laps.begin(), figures.laps.end(), 0.0));
  std::printf("wall_hits: %d\n", figures.wallHits);
  std::printf("game_over: %d\n", figures.gameOver ? 1 : 0);
  std::printf("points: %d\n", figures.points);
  std::printf("personal_best: %d\n", figures.personalBest);
  for (const std::string& f : figures.failures) std::printf("fail: %s\n", f.c_str());
  if (!figures.failures.empty() || !figures.gameOver) code = 1;
  if (!options.count("--data-dir")) {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  engine::Log::CloseFile();
  return code;
}
