// drivetest: drives the placeholder car headless through a named manoeuvre and prints its figures,
// one "name: value" line each, then the simulated seconds per wall second.
//
//   drivetest --scenario NAME [--car N] [--difficulty 0|1|2] [--assist on|off] [--setup FILE]
//             [--trace FILE] [--audio FILE] [--effects 0..10]
//
// --car N: player car N (0..5) in place of the placeholder car.
// --difficulty: the player's difficulty (default 1); --assist off: the drift assist switched off;
// --setup FILE: the car applies that setup text instead of its built-in one. The player's other
// settings (steer assistance, stability assist) keep their defaults.
// --audio FILE: the car's sounds as heard in the car, rendered offline, written to FILE (WAV), and
// one "audio: t=... rpm=... throttle=... pitch=... level_db=... skid=... fundamental_hz=...
// expected_hz=..." line per 0.5 s (expected: the engine's firing frequency times the engine
// loops' pitch), then audio_firing_hz; --effects: the player's effects level (default 10).
// launch (or accel): full throttle from rest, wheel straight, through the gears:
//          launch_heading_change_deg, accel_0_100_s, top_speed_kmh, gear_hang_s (the longest time
//          on the rev limiter in one gear before the next shift, the top gear aside)
// brake:   full brake from 100 km/h, from the moment the pedal goes down: brake_100_0_m
// skidpad: a closed-loop driver on a 40 m circle at a slowly rising speed; the best 3 s within
//          2 m of the circle and under 8 degrees of slide: skidpad_lateral_g, skidpad_speed_kmh,
//          skidpad_slide_deg
// corner-loads: a steady 0.8 g right-hander on the 40 m circle: corner_lateral_g,
//          outer_front_load_n, inner_front_load_n
// tap:     a 0.3 s full steering tap at 40 and at 70 km/h with the throttle held:
//          tap_heading_change_deg_40kmh, tap_heading_change_deg_70kmh, tap_heading_change_deg (the
//          larger)
// drift:   entry from 70 km/h with a flick and the handbrake, then a closed-loop counter-steering
//          driver for 20 s: drift_held_s (the longest slide of 10 to 60 degrees),
//          drift_mean_slide_deg, drift_spins
// A repeat run prints the same figures (sim_realtime_factor aside: the simulated seconds per wall
// second of the drive's steps, its car's spawn and start not counted). Without --audio the car's
// sounds are set but not mixed, as a window's sound device would mix them on its own thread.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include <fmt/core.h>

#include "AudioReport.h"
#include "DriveHarness.h"
#include "Scenarios.h"
#include "engine/core/CommandLine.h"
#include "engine/platform/Files.h"

namespace {

using drivetest::DriveHarness;
using drivetest::Figure;
using drivetest::Figures;

// A failure once the flags are understood: one line, exit code 2.
int Fail(const std::string& why) {
  std::fprintf(stderr, "drivetest: %s\n", engine::PrintableLine(why).c_str());
  return 2;
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "drivetest: %s\nusage: drivetest --scenario launch|accel|brake|skidpad|corner-loads|tap|drift "
               "[--car N] [--difficulty 0|1|2] [--assist on|off] [--setup FILE] [--trace FILE] [--audio FILE] "
               "[--effects 0..10]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const auto& scenarios = drivetest::Scenarios();
  std::map<std::string, std::string> options;  // Flag -> value
  for (int k = 1; k < argc; ++k) {
    std::string flag = argv[k];
    if (flag != "--scenario" && flag != "--trace" && flag != "--setup" && flag != "--difficulty" &&
        flag != "--assist" && flag != "--car" && flag != "--audio" && flag != "--effects") {
      return Usage(("unknown flag " + flag).c_str());
    }
    if (k + 1 >= argc) return Usage(("missing value for " + flag).c_str());
    options[flag] = argv[++k];
  }
  auto scenario = scenarios.find(options.count("--scenario") ? options["--scenario"] : "");
  if (scenario == scenarios.end()) return Usage("name a scenario");

  int playerCar = -1;
  if (options.count("--car")) {
    const std::string& text = options["--car"];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), playerCar);
    if (ec != std::errc() || end != text.data() + text.size() || playerCar < 0 || playerCar > 5) {
      return Usage(("--car takes a car number 0..5, not " + text).c_str());
    }
  }
  std::optional<std::string> setupText;
  if (options.count("--setup")) {
    setupText = engine::Files::ReadAll(options["--setup"], engine::Files::Links::Follow);
    if (!setupText) return Usage(("cannot read " + options["--setup"]).c_str());
  }
  const std::string* setup = setupText ? &*setupText : nullptr;
  int difficulty = 1;
  if (options.count("--difficulty")) {
    const std::string& v = options["--difficulty"];
    if (v != "0" && v != "1" && v != "2") return Usage(("--difficulty wants 0, 1 or 2, not " + v).c_str());
    difficulty = v[0] - '0';
  }
  bool assist = true;
  if (options.count("--assist")) {
    const std::string& v = options["--assist"];
    if (v != "on" && v != "off") return Usage(("--assist wants on or off, not " + v).c_str());
    assist = v == "on";
  }
  int effects = 10;
  if (options.count("--effects")) {
    const std::string& text = options["--effects"];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), effects);
    if (ec != std::errc() || end != text.data() + text.size() || effects < 0 || effects > 10) {
      return Usage(("--effects takes a level 0..10, not " + text).c_str());
    }
  }
  auto settings = [difficulty, effects](std::string_view key, int32_t defaultValue) {
    if (key == "GAME_SETTINGS_EFFECTS_VOLUME") return effects;
    return key == "GAME_SETTINGS_DIFFICULTY" ? difficulty : defaultValue;
  };
  const bool listening = options.count("--audio") > 0;
  DriveHarness harness(setup, assist, settings, playerCar, listening);
  if (options.count("--trace") && !harness.OpenTrace(options["--trace"])) {
    return Fail("cannot write the trace " + options["--trace"] + ": " + std::strerror(errno));
  }
  drivetest::AudioReport audio;
  if (listening && !audio.Attach(harness)) return Fail("the car has no sounds to render");
  Figures figures = scenario->second(harness);
  if (listening) {
    if (!audio.WriteWav(options["--audio"])) {
      return Fail("cannot write the sound " + options["--audio"]);
    }
    for (const std::string& line : audio.Lines()) fmt::print("{}\n", line);
    figures.push_back({"audio_firing_hz", static_cast<double>(audio.firingHz())});
  }
  if (!harness.CloseTrace()) return Fail("cannot write the trace " + options["--trace"] + ": " + std::strerror(errno));
  for (const Figure& f : figures) fmt::print("{}: {:.2f}\n", f.name, f.value);
  // The drive's own speed: its simulated time over its own wall time.
  fmt::print("sim_realtime_factor: {:.1f}\n", harness.realtimeFactor());
  return 0;
}
