// The car effects' mesh rebuilds, each beside its baseline in the same run: filling a mesh with
// the same number of vertices and triangles from ready-made arrays (the upload cost every
// rebuild pays), so the figure above the baseline is the rebuild's own work.
//   - a full skid-mark ring (2048 marks in strips of 64) rebuilt into quads;
//   - a 100-point ribbon trail rebuilt into its strip.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/play/effects/Trail.h"
#include "game/vehicle/effects/Skidmarks.h"

namespace {

constexpr int kRing = 2048;
constexpr int kStrip = 64;
constexpr int kTrailPoints = 100;

// A mesh filled from arrays prepared once: vertices, normals, tangents, colours, uv, triangles.
void FillBaseline(benchmark::State& state, int vertices, int triangleIndices, bool tangents) {
  std::vector<engine::Vec3> v(static_cast<size_t>(vertices), engine::Vec3(1.0f));
  std::vector<engine::Vec3> n(static_cast<size_t>(vertices), engine::Vec3(0.0f, 1.0f, 0.0f));
  std::vector<engine::Vec4> t(static_cast<size_t>(vertices), engine::Vec4(1.0f));
  std::vector<engine::Vec4> c(static_cast<size_t>(vertices), engine::Vec4(0.5f));
  std::vector<engine::Vec2> uv(static_cast<size_t>(vertices), engine::Vec2(0.5f));
  std::vector<int> tri(static_cast<size_t>(triangleIndices));
  for (size_t k = 0; k < tri.size(); ++k) tri[k] = static_cast<int>(k % static_cast<size_t>(vertices));
  engine::Mesh mesh;
  for (auto _ : state) {
    mesh.Clear();
    mesh.SetVertices(v);
    mesh.SetNormals(n);
    if (tangents) mesh.SetTangents(t);
    mesh.SetColors(c);
    mesh.SetUV(uv);
    mesh.SetTriangles(tri);
    mesh.RecalculateBounds();
    benchmark::DoNotOptimize(mesh.vertexCount());
  }
}

struct FullRing {
  engine::World world;
  game::Skidmarks* marks = nullptr;
  FullRing() {
    world.MakeCurrent();
    engine::GameObject* o = world.CreateObject("Skidmarks");
    o->AddComponent<engine::MeshRenderer>();
    marks = o->AddComponent<game::Skidmarks>();
    marks->maxMarks = kRing;
    marks->InitSkidmarks();
    // One more ring's worth than it holds, so it has wrapped.
    int32_t last = -1;
    for (int k = 0; k < kRing + kRing / 2; ++k) {
      if (k % kStrip == 0) last = -1;
      float s = static_cast<float>(k) * 0.3f;
      last = marks->AddSkidMark({s, 0.0f, 0.5f * static_cast<float>(k % 7)}, {0.0f, 1.0f, 0.0f}, 0.6f, last);
    }
  }
};

void BM_SkidmarkRingRebuild(benchmark::State& state) {
  FullRing ring;
  engine::Mesh mesh;
  for (auto _ : state) {
    ring.marks->BuildMesh(mesh);
    benchmark::DoNotOptimize(mesh.vertexCount());
  }
  state.counters["vertices"] = static_cast<double>(mesh.vertexCount());
}
BENCHMARK(BM_SkidmarkRingRebuild);

void BM_SkidmarkRingBaseline(benchmark::State& state) {
  FullRing ring;
  engine::Mesh mesh;
  ring.marks->BuildMesh(mesh);
  FillBaseline(state, mesh.vertexCount(), static_cast<int>(mesh.triangles().size()), true);
  state.counters["vertices"] = static_cast<double>(mesh.vertexCount());
}
BENCHMARK(BM_SkidmarkRingBaseline);

struct LongTrail {
  engine::World world;
  game::Trail* trail = nullptr;
  LongTrail() {
    world.MakeCurrent();
    trail = world.CreateObject("Mover")->AddComponent<game::Trail>();
    trail->colors = {engine::Vec4(1.0f), engine::Vec4(0.5f), engine::Vec4(0.0f)};
    trail->widths = {1.0f, 0.5f, 0.1f};
    trail->points.resize(kTrailPoints);
    for (int k = 0; k < kTrailPoints; ++k) {
      trail->points[static_cast<size_t>(k)] =
          game::Trail::Point{-0.005 * k, 1.0f, {0.0f, 0.0f, -0.5f * static_cast<float>(k)}, engine::Identity()};
    }
    trail->pointCnt = kTrailPoints;
  }
};

void BM_TrailRebuild(benchmark::State& state) {
  LongTrail t;
  engine::Mesh mesh;
  for (auto _ : state) {
    t.trail->BuildMesh(mesh, 0.0);
    benchmark::DoNotOptimize(mesh.vertexCount());
  }
  state.counters["vertices"] = static_cast<double>(mesh.vertexCount());
}
BENCHMARK(BM_TrailRebuild);

void BM_TrailBaseline(benchmark::State& state) {
  LongTrail t;
  engine::Mesh mesh;
  t.trail->BuildMesh(mesh, 0.0);
  // The trail recomputes normals as well; so does its baseline.
  std::vector<engine::Vec3> v = mesh.vertices();
  std::vector<engine::Vec4> c = mesh.colors();
  std::vector<engine::Vec2> uv = mesh.uv();
  std::vector<int> tri = mesh.triangles();
  engine::Mesh fill;
  for (auto _ : state) {
    fill.Clear();
    fill.SetVertices(v);
    fill.SetColors(c);
    fill.SetUV(uv);
    fill.SetTriangles(tri);
    fill.RecalculateNormals();
    fill.RecalculateBounds();
    benchmark::DoNotOptimize(fill.vertexCount());
  }
  state.counters["vertices"] = static_cast<double>(fill.vertexCount());
}
BENCHMARK(BM_TrailBaseline);

}  // namespace

BENCHMARK_MAIN();
