// trackcheck: checks the event tracks and drives them headless.
//
//   trackcheck --scene N [--data-dir DIR] [--log FILE]
//   trackcheck --all
//   trackcheck --map FILE [--out PNG]
//   trackcheck --silhouettes DIR
//
// --scene loads event scene N headless, checks its layout (on a road: along the centreline the
// closest waypoint only moves on and visits every index, the grid's nearest waypoint is 0, a
// lapped track's finish lies at waypoint 0, the finish line spans the road) and then an
// autopilot plays the event by the player's input actions: Play on the pre-game screen, through
// the countdown, round every lap to game over on a road; in an arena to each scoring element in
// turn, then round until the clock ends the run. Prints one "name: value" line each: kind,
// waypoints, gradient_max_pct (the steepest climb or fall; 10 % or more fails, 3 % on a
// circuit), laps, lap_time_s (the first lap), lap_N_s, total_time_s, run_time_s, wall_hits,
// wrong_way, resets, crashes, elements, tour_m (an arena's elements in straight lines from the
// start), reached, finished, game_over, points (the banked total),
// personal_best (the event's stored best after game over), and the failed checks as "fail: ..."
// lines. Exit code 0 when every check passed and the run reached game over, 1 otherwise. With
// TRACKCHECK_TRACE set, an arena run also prints the car's place and aim every 2 s on stderr.
//
// --all reads every event's track file and checks it without driving: radius, width and
// gradient, the road never passing near itself, the closest-waypoint rule, the grid and water
// reset points on the road, a one-run finish 100 m or more from the grid, speed traps crossed
// along world x, elements on the ground and clear of walls, drift lines of 4 to 10 dots, donut
// and spin pads 30 m across; per event one line with the road's length, a lap time estimated
// from its corners (the clock in an arena) and the count of each element type; missing files
// are listed as missing. Exit code 1 when a present file fails.
//
// --map draws the plan of a track file as a PNG (default: the file's name with ".png" in the
// current folder).
//
// --silhouettes draws the event list's track pictures into DIR, one "<code>.png" per picture code
// (the road, or an arena's barrier and what stands in it, white on clear, 256 pixels square),
// each from the track of the event the code belongs to; prints one "code: event" line each.
// Exit code 1 when a track cannot be read or a picture written.
//
// Exit code 2 on a bad flag or a scene without track data. The same build prints the same
// figures every run.

#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <unistd.h>

#include <fmt/format.h>

#include "TrackAudit.h"
#include "TrackMap.h"
#include "TrackRun.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "game/frame/platform/Leaderboard.h"
#include "game/frame/startup/StartupHooks.h"
#include "game/frontend/shared/TrackSilhouettes.h"
#include "game/play/track/TrackBuilder.h"

namespace {

int Usage(const std::string& why) {
  std::fprintf(stderr,
               "trackcheck: %s\nusage: trackcheck --scene N [--data-dir DIR] [--log FILE] | --all | --map FILE [--out PNG] | "
               "--silhouettes DIR\n",
               why.c_str());
  return 2;
}

// Builds a track (no looks) into a fresh world of its own.
struct Built {
  engine::World world;
  explicit Built(const game::TrackData& track) {
    world.MakeCurrent();
    world.BeginBuild();
    game::TrackBuilder::Build(world, track, false);
    world.EndBuild();
  }
};

int All() {
  int failed = 0, missing = 0;
  for (int b = 0; b < game::kLeaderboardCount; ++b) {
    auto board = static_cast<game::Leaderboard>(b);
    std::string name(game::LeaderboardValueName(board));
    std::filesystem::path file = game::TrackFileOf(board);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
      std::printf("%s: missing\n", name.c_str());
      ++missing;
      continue;
    }
    game::TrackError error;
    auto track = game::LoadTrackFile(file, error);
    if (!track) {
      std::printf("%s: fail: %s\n", name.c_str(), error.Text().c_str());
      ++failed;
      continue;
    }
    trackcheck::Audit audit;
    {
      Built built(*track);
      trackcheck::AuditTrack(built.world, *track, audit);
    }
    std::string counts;
    for (const auto& [type, count] : audit.counts) counts += fmt::format(" {}={}", type, count);
    std::printf("%s: scene %d %s length_m=%.0f lap_time_s=%.1f radius_m=%.1f width_m=%.1f-%.1f gradient_pct=%.1f "
                "waypoints=%d%s\n",
                name.c_str(), b + 7, game::KindName(track->kind), audit.length, audit.lapTime,
                audit.length > 0.0f ? audit.minRadius : 0.0f, audit.minWidth > 1e8f ? 0.0f : audit.minWidth,
                audit.maxWidth, audit.maxGradient * 100.0f, audit.waypoints, counts.c_str());
    for (const std::string& f : audit.failures) std::printf("%s: fail: %s\n", name.c_str(), f.c_str());
    if (!audit.failures.empty()) ++failed;
  }
  std::printf("tracks: %d, missing: %d, failed: %d\n", game::kLeaderboardCount - missing, missing, failed);
  return failed ? 1 : 0;
}

int Map(const std::string& file, std::string out) {
  game::TrackError error;
  auto track = game::LoadTrackFile(file, error);
  if (!track) {
    std::fprintf(stderr, "trackcheck: %s\n", error.Text().c_str());
    return 2;
  }
  if (out.empty()) out = std::filesystem::path(file).stem().string() + ".png";
  Built built(*track);
  if (!trackcheck::DrawMap(built.world, *track, out)) {
    std::fprintf(stderr, "trackcheck: cannot write %s\n", out.c_str());
    return 2;
  }
  std::printf("map: %s\n", out.c_str());
  return 0;
}

int Silhouettes(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) {
    std::fprintf(stderr, "trackcheck: cannot make the folder %s\n", folder.string().c_str());
    return 2;
  }
  int failed = 0;
  for (std::string_view code : game::TrackSilhouettes::AllCodes()) {
    game::Leaderboard board = game::TrackSilhouettes::SourceOf(code);
    std::string name(game::LeaderboardValueName(board));
    game::TrackError error;
    auto track = game::LoadTrackFile(game::TrackFileOf(board), error);
    if (!track) {
      std::printf("%.*s: fail: %s\n", static_cast<int>(code.size()), code.data(), error.Text().c_str());
      ++failed;
      continue;
    }
    std::filesystem::path out = folder / (std::string(code) + ".png");
    Built built(*track);
    if (!trackcheck::DrawSilhouette(built.world, *track, out.string(), game::TrackSilhouettes::kPictureSize)) {
      std::printf("%.*s: fail: cannot write %s\n", static_cast<int>(code.size()), code.data(), out.string().c_str());
      ++failed;
      continue;
    }
    std::printf("%.*s: %s\n", static_cast<int>(code.size()), code.data(), name.c_str());
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int k = 1; k < argc; ++k) {
    std::string flag = argv[k];
    if (flag == "--all") {
      options[flag] = "1";
      continue;
    }
    if (flag != "--scene" && flag != "--data-dir" && flag != "--log" && flag != "--map" && flag != "--out" &&
        flag != "--silhouettes") {
      return Usage("unknown flag " + flag);
    }
    if (k + 1 >= argc) return Usage("missing value for " + flag);
    options[flag] = argv[++k];
  }
  int modes = static_cast<int>(options.count("--scene") + options.count("--all") + options.count("--map") +
                               options.count("--silhouettes"));
  if (modes != 1) return Usage("one of --scene, --all, --map and --silhouettes is needed");
  if (options.count("--out") && !options.count("--map")) return Usage("--out goes with --map");
  int scene = 0;
  if (options.count("--scene")) {
    try {
      size_t used = 0;
      scene = std::stoi(options["--scene"], &used);
      if (used != options["--scene"].size()) return Usage("bad scene number " + options["--scene"]);
    } catch (const std::exception&) {
      return Usage("bad scene number " + options["--scene"]);
    }
  }
  if (options.count("--log") && !engine::Log::OpenFile(options["--log"])) return Usage("cannot write " + options["--log"]);
  engine::Log::SetEcho(false);
  engine::Application::SetDebugBuild(true);
  engine::Application::SetHeadless(true);
  engine::Clock::UseSteadyClock(false);
  if (options.count("--all")) return All();
  if (options.count("--map")) return Map(options["--map"], options.count("--out") ? options["--out"] : "");
  if (options.count("--silhouettes")) return Silhouettes(options["--silhouettes"]);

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
  std::string kind;
  int code = 0;
  {
    trackcheck::TrackRun run;
    std::string error;
    if (!run.Load(scene, error)) return Usage(error);
    kind = game::KindName(run.track().kind);
    run.CheckLayout(figures);
    run.Drive(figures, 900.0);
  }
  std::printf("kind: %s\n", kind.c_str());
  std::printf("waypoints: %d\n", figures.waypoints);
  std::printf("gradient_max_pct: %.1f\n", figures.maxGradient * 100.0);
  std::printf("laps: %zu\n", figures.laps.size());
  std::printf("lap_time_s: %.3f\n", figures.lapTime);
  for (size_t i = 0; i < figures.laps.size(); ++i) std::printf("lap_%zu_s: %.3f\n", i + 1, figures.laps[i]);
  std::printf("total_time_s: %.3f\n", std::accumulate(figures.laps.begin(), figures.laps.end(), 0.0));
  std::printf("run_time_s: %.3f\n", figures.runTime);
  std::printf("wall_hits: %d\n", figures.wallHits);
  std::printf("wrong_way: %d\n", figures.wrongWay);
  std::printf("resets: %d\n", figures.resets);
  std::printf("crashes: %d\n", figures.crashes);
  std::printf("elements: %d\n", figures.elements);
  std::printf("tour_m: %.0f\n", figures.tour);
  std::printf("reached: %d\n", figures.reached);
  for (const std::string& u : figures.unreached) std::printf("unreached: %s\n", u.c_str());
  std::printf("finished: %d\n", figures.finished ? 1 : 0);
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
