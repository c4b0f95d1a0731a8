// Ray casts against a track-sized static mesh, and one world step of a car-sized body with four
// ground rays: the baselines the vehicle code is measured against.

#include <cmath>
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Rolling ground of cells x cells squares, two triangles each (500 x 500 over 1 km: 500,000).
std::shared_ptr<CollisionMesh> TrackMesh(int cells, float size) {
  auto mesh = std::make_shared<CollisionMesh>();
  float step = size / cells;
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float px = -size / 2 + x * step, pz = -size / 2 + z * step;
      mesh->vertices.push_back({px, 0.5f * std::sin(px * 0.05f) * std::cos(pz * 0.07f), pz});
    }
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      int i = z * (cells + 1) + x;
      mesh->triangles.insert(mesh->triangles.end(), {i, i + cells + 1, i + 1, i + 1, i + cells + 1, i + cells + 2});
    }
  }
  return mesh;
}

struct TrackScene {
  World world;
  TrackScene() {
    world.CreateObject("Track")->AddComponent<MeshCollider>()->SetSharedMesh(TrackMesh(500, 1000.0f));
    world.GetOrCreateSystem<PhysicsWorld>().Flush();   // Builds the mesh's tree outside the timing
  }
};

TrackScene& Track() {
  static TrackScene scene;
  return scene;
}

void BM_RaycastTrackMesh(benchmark::State& state) {
  TrackScene& scene = Track();
  scene.world.MakeCurrent();
  PhysicsWorld& physics = scene.world.GetOrCreateSystem<PhysicsWorld>();
  RaycastHit hit;
  float x = 0.0f;
  for (auto _ : state) {
    x = std::fmod(x + 1.37f, 800.0f);
    bool got = physics.Raycast({x - 400.0f, 2.0f, 0.3f * x - 100.0f}, {0, -1, 0}, hit, 3.0f);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(hit.distance);
  }
}
BENCHMARK(BM_RaycastTrackMesh);

// One fixed step of a 1200 kg car body held up by four spring rays, as a raycast car does.
void BM_StepCarWithFourRays(benchmark::State& state) {
  World world;
  world.CreateObject("Track")->AddComponent<MeshCollider>()->SetSharedMesh(TrackMesh(200, 400.0f));
  GameObject* car = world.CreateObject("Car");
  car->transform().SetPosition({0, 1.0f, 0});
  car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.2f});
  Rigidbody* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1200.0f);
  PhysicsWorld& physics = world.GetOrCreateSystem<PhysicsWorld>();
  physics.Flush();
  const Vec3 corners[4] = {{-0.8f, -0.3f, 1.4f}, {0.8f, -0.3f, 1.4f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}};
  RaycastHit hit;
  for (auto _ : state) {
    for (const Vec3& c : corners) {
      Vec3 from = car->transform().TransformPoint(c);
      Vec3 down = -car->transform().up();
      if (physics.Raycast(from, down, hit, 0.8f)) {
        float compression = 0.8f - hit.distance;
        float along = glm::dot(rb->GetPointVelocity(hit.point), down);
        rb->AddForceAtPosition(-down * (40000.0f * compression + 3000.0f * along), from);
      }
    }
    rb->SetCenterOfMass({0.0f, -0.2f, 0.05f});
    physics.FixedStep(world, 0.02f);
  }
  benchmark::DoNotOptimize(car->transform().position());
}
BENCHMARK(BM_StepCarWithFourRays);

}  // namespace

BENCHMARK_MAIN();
