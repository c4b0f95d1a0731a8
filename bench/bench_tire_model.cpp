// The tyre's per-step cost: one ideal-slip lookup and three formula evaluations per wheel, with
// the rational arctangent in place of atan. Baselines in the same run: the library's atan, and
// the same formula evaluations without the rest of the step.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/World.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/wheel/TireParameters.h"
#include "game/vehicle/wheel/Wheel.h"

namespace {

struct TyreRig {
  engine::World world;
  engine::GameObject* car = world.CreateObject("Car");
  game::CarDynamics* dynamics = car->AddComponent<game::CarDynamics>();
  game::Wheel* wheel = world.CreateObject("Wheel", &car->transform())->AddComponent<game::Wheel>();
  TyreRig() {
    wheel->cardynamics = dynamics;
    dynamics->enableForceFeedback = true;
    game::CarDynamics::LoadTiresData(*wheel, game::CarDynamics::Tires::competition_front);
    wheel->radiusLoaded = 0.34f;
    wheel->dampAbsRoadVelo = 8.0f;
  }
};

void BM_StdAtan(benchmark::State& state) {
  float x = 0.1f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(std::atan(x));
    x += 0.001f;
  }
}
BENCHMARK(BM_StdAtan);

void BM_PseudoAtan(benchmark::State& state) {
  float x = 0.1f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::PseudoAtan(x));
    x += 0.001f;
  }
}
BENCHMARK(BM_PseudoAtan);

// Baseline: the three formulas alone.
void BM_ThreeFormulas(benchmark::State& state) {
  TyreRig rig;
  float slip = 0.01f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rig.wheel->CalcLongitudinalForce(4.0f, slip));
    benchmark::DoNotOptimize(rig.wheel->CalcLateralForce(4.0f, slip * 100.0f, 1.0f));
    benchmark::DoNotOptimize(rig.wheel->CalcAligningForce(4.0f, slip * 100.0f, 1.0f));
    slip = slip > 0.3f ? 0.01f : slip + 0.001f;
  }
}
BENCHMARK(BM_ThreeFormulas);

// One wheel's tyre step, as the wheel runs it while on the ground.
void BM_RoadForce(benchmark::State& state) {
  TyreRig rig;
  float lateral = 0.0f;
  for (auto _ : state) {
    rig.wheel->wheelVelo = {lateral, 0.0f, 20.0f};
    rig.wheel->angularVelocity = 21.0f / 0.34f;
    benchmark::DoNotOptimize(rig.wheel->RoadForce(4000.0f, engine::Vectors::up));
    lateral = lateral > 5.0f ? -5.0f : lateral + 0.01f;
  }
}
BENCHMARK(BM_RoadForce);

// Loading a tyre type: 20 loads of 800 formula evaluations each.
void BM_LoadTiresData(benchmark::State& state) {
  TyreRig rig;
  for (auto _ : state) game::CarDynamics::LoadTiresData(*rig.wheel, game::CarDynamics::Tires::sport_rear);
}
BENCHMARK(BM_LoadTiresData);

}  // namespace

BENCHMARK_MAIN();
