// drivetest: drives the placeholder car headless through a named manoeuvre and prints its figures,
// one "name: value" line each, then the simulated seconds per wall second.
//
//   drivetest --scenario accel|brake|skidpad|drift [--car N] [--setup FILE] [--trace FILE]
//
// --car N: player car N (0..5) in place of the placeholder car.
// --setup FILE: the car applies that setup text instead of its built-in one.
// accel:   full throttle from rest: accel_0_100_s, top_speed_kmh
// brake:   full brake from 100 km/h, from the moment the pedal goes down: brake_100_0_m
// skidpad: a steady circle at rising speed: skidpad_lateral_g (the highest lateral grip held for 1 s)
// drift:   a handbrake turn into a slide held on throttle and counter-steer: drift_held_s,
//          drift_max_sideways_ms; with a drift assist on the car, the same drift again with the
//          assist switched off: drift_held_s_assist_off, drift_max_sideways_ms_assist_off
// A repeat run prints the same figures (sim_realtime_factor aside).

#include <charconv>
#include <chrono>
#include <cmath>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "DriveHarness.h"
#include "engine/core/CommandLine.h"
#include "engine/platform/Files.h"

namespace {

using drivetest::DriveHarness;

constexpr float kKmh = 1.0f / 3.6f;
constexpr float kG = 9.81f;

struct Figure {
  std::string name;
  double value;
};
using Figures = std::vector<Figure>;

// Runs until `done` or `limit` s of game time.
void RunUntil(DriveHarness& h, double limit, const std::function<bool()>& done) {
  double end = h.simTime() + limit;
  while (h.simTime() < end && !done()) h.Step();
}

void Settle(DriveHarness& h) { RunUntil(h, 1.0, [] { return false; }); }

Figures Accel(DriveHarness& h) {
  Settle(h);
  h.pedals.throttle = 1.0f;
  double start = h.simTime();
  double t100 = -1.0;
  float top = 0.0f;
  double topAt = start;
  RunUntil(h, 180.0, [&] {
    float v = h.forwardSpeed();
    if (t100 < 0.0 && v >= 100.0f * kKmh) t100 = h.simTime() - start;
    if (v > top + 0.05f * kKmh) {
      top = v;
      topAt = h.simTime();
    }
    // Top speed: no gain worth a twentieth of a km/h for 10 s.
    return h.simTime() - topAt > 10.0;
  });
  return {{"accel_0_100_s", t100}, {"top_speed_kmh", top / kKmh}};
}

Figures Brake(DriveHarness& h) {
  Settle(h);
  h.pedals.throttle = 1.0f;
  RunUntil(h, 60.0, [&] { return h.forwardSpeed() >= 100.0f * kKmh; });
  // From the moment the pedal goes down at 100 km/h to a standstill.
  h.pedals.throttle = 0.0f;
  h.pedals.brake = 1.0f;
  engine::Vec3 from = h.position();
  RunUntil(h, 30.0, [&] { return h.forwardSpeed() <= 0.05f; });
  engine::Vec3 d = h.position() - from;
  return {{"brake_100_0_m", std::sqrt(d.x * d.x + d.z * d.z)}};
}

// Holds a speed with the throttle (and the brake above it).
void HoldSpeed(DriveHarness& h, float target) {
  float e = target - h.forwardSpeed();
  h.pedals.throttle = std::clamp(0.3f + 0.25f * e, 0.0f, 1.0f);
  h.pedals.brake = e < -2.0f ? std::clamp(-0.1f * e, 0.0f, 1.0f) : 0.0f;
}

Figures Skidpad(DriveHarness& h) {
  Settle(h);
  // A circle at a steering held constant; the speed creeps up until the tyres give up.
  float target = 30.0f * kKmh;
  std::deque<float> window;
  double best = 0.0;
  RunUntil(h, 120.0, [&] {
    h.pedals.steer = 0.35f;
    HoldSpeed(h, target);
    target += 0.4f * kKmh * 0.02f;  // 0.4 km/h per second
    float lateral = std::fabs(h.forwardSpeed() * h.yawRate());
    window.push_back(lateral);
    if (window.size() > 50) window.pop_front();
    if (window.size() == 50) {
      float low = *std::min_element(window.begin(), window.end());
      best = std::max(best, static_cast<double>(low));
    }
    // Past the limit the car slides wide: the yaw rate collapses, or it spins.
    return target > 200.0f * kKmh;
  });
  return {{"skidpad_lateral_g", best / kG}};
}

Figures Drift(DriveHarness& h) {
  Settle(h);
  // Like a driver who slides on purpose: traction and stability control off, second gear held.
  h.controller->TCS = false;
  h.controller->ESP = false;
  h.drivetrain->automatic = false;
  h.drivetrain->Shift(h.drivetrain->first + 1);
  h.pedals.throttle = 1.0f;
  RunUntil(h, 30.0, [&] { return h.forwardSpeed() >= 60.0f * kKmh; });
  // The entry: steering in and the handbrake pulled for a moment.
  double entry = h.simTime();
  RunUntil(h, 0.6, [&] {
    h.pedals.steer = 0.8f;
    h.pedals.handbrake = 1.0f;
    h.pedals.throttle = 0.5f;
    return false;
  });
  h.pedals.handbrake = 0.0f;
  // The hold: counter-steer against the slide and the yaw, the throttle keeps the rear sliding.
  double held = 0.0, run = 0.0;
  float maxSideways = 0.0f;
  const float target = 0.4f;  // rad of slide to hold
  RunUntil(h, 20.0, [&] {
    engine::Vec3 v = h.localVelocity();
    float speed = std::sqrt(v.x * v.x + v.z * v.z);
    float slide = std::atan2(v.x, std::max(std::fabs(v.z), 0.1f));  // + : sliding to the right
    h.pedals.steer = std::clamp(1.5f * slide - 0.3f * h.yawRate(), -1.0f, 1.0f);
    h.pedals.throttle =
        std::clamp(0.7f + 2.0f * (target - std::fabs(slide)), 0.0f, 1.0f);
    // A slide, not a spin: between 10 and 60 degrees, still rolling forward.
    bool sliding = std::fabs(slide) > 0.17f && std::fabs(slide) < 1.05f && speed > 20.0f * kKmh && v.z > 0.0f;
    if (sliding) {
      run += 0.02;
      held = std::max(held, run);
      maxSideways = std::max(maxSideways, std::fabs(v.x));
    } else {
      run = 0.0;
      if (h.simTime() - entry > 1.5) return true;  // The slide is over
    }
    return false;
  });
  return {{"drift_held_s", held}, {"drift_max_sideways_ms", maxSideways}};
}

// A failure once the flags are understood: one line, exit code 2.
int Fail(const std::string& why) {
  std::fprintf(stderr, "drivetest: %s\n", engine::PrintableLine(why).c_str());
  return 2;
}

int Usage(const char* why) {
  std::fprintf(stderr,
               "drivetest: %s\nusage: drivetest --scenario accel|brake|skidpad|drift [--car N] [--setup FILE] [--trace "
               "FILE]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, std::function<Figures(DriveHarness&)>> scenarios = {
      {"accel", Accel}, {"brake", Brake}, {"skidpad", Skidpad}, {"drift", Drift}};
  std::map<std::string, std::string> options;  // Flag -> value
  for (int k = 1; k < argc; ++k) {
    std::string flag = argv[k];
    if (flag != "--scenario" && flag != "--trace" && flag != "--setup" && flag != "--car") return Usage(("unknown flag " + flag).c_str());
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
  DriveHarness harness(setup, true, playerCar);
  if (options.count("--trace") && !harness.OpenTrace(options["--trace"])) {
    return Fail("cannot write the trace " + options["--trace"] + ": " + std::strerror(errno));
  }
  auto wallStart = std::chrono::steady_clock::now();
  Figures figures = scenario->second(harness);
  if (scenario->first == "drift" && harness.arcader && harness.arcader->enabled()) {
    // The same drift without the drift assist, for comparison.
    DriveHarness without(setup, false, playerCar);
    for (const Figure& f : Drift(without)) figures.push_back({f.name + "_assist_off", f.value});
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  if (!harness.CloseTrace()) return Fail("cannot write the trace " + options["--trace"] + ": " + std::strerror(errno));
  for (const Figure& f : figures) fmt::print("{}: {:.2f}\n", f.name, f.value);
  fmt::print("sim_realtime_factor: {:.1f}\n", wall > 0.0 ? harness.simTime() / wall : 0.0);
  return 0;
}
