/*
 * Keeps live particles in one vector: births them, moves and ages them, and turns them into
 * camera-facing squares. Update hands game time to Simulate, which first moves the survivors and
 * then converts the emission rate into whole births; those and direct Emit calls all pass through
 * Birth, which enforces the limit and samples the shape. Collect rebuilds the squares for each
 * camera pass, with size and colour worked out from age at that moment instead of being stored.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;  // m/s^2
}

// Equal bounds skip the generator, so a constant setting uses up no random number.
float MinMax::Draw() const { return min == max ? min : Random::Range(min, max); }

ParticleSystem::ParticleSystem() {
  // Soft sprites look best blended; games set their own material.
  auto material = std::make_shared<Material>("Default-Particle");
  material->blendMode = BlendMode::Transparent;
  material->lit = false;
  SetSharedMaterial(std::move(material));
}

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Calling this while already playing keeps the cycle and the owed fraction; only a start from
  // stopped resets them.
  if (!playing_) {
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

int ParticleSystem::particleLimit() const {
  const RenderSystem* rs = world().FindSystem<RenderSystem>();
  // Without a render system the highest level applies, which leaves maxParticles unreduced.
  return Quality::ParticleLimit(main.maxParticles, rs ? rs->qualityLevel() : Quality::kHighest);
}

void ParticleSystem::Emit(int count) { Emit(EmitParams{}, count); }

void ParticleSystem::Emit(const EmitParams& params, int count) {
  for (int i = 0; i < count; ++i) Birth(params);
}

void ParticleSystem::Birth(const EmitParams& params) {
  // Checked for every particle, so a burst that reaches the limit is cut short and the rest
  // dropped.
  if (particleCount() >= particleLimit()) return;
  const Transform& t = transform();
  Vec3 localPos(0.0f), localDir(0.0f, 0.0f, 1.0f);
  switch (shape.shape) {
    case ParticleShape::Cone: {
      float a = Random::Range(0.0f, 2.0f * glm::pi<float>());
      // The square root spreads births evenly over the disc: a quarter of the draws land within
      // half the radius, which holds a quarter of the area.
      float r = shape.radius * std::sqrt(Random::Value());
      localPos = Vec3(r * std::cos(a), r * std::sin(a), 0.0f);
      // Reusing the angle of the position makes particles lean outward from the disc's centre.
      float spread = Clamp(shape.angle, 0.0f, 90.0f) * Deg2Rad * std::sqrt(Random::Value());
      localDir = Vec3(std::sin(spread) * std::cos(a), std::sin(spread) * std::sin(a), std::cos(spread));
      break;
    }
    case ParticleShape::Sphere: {
      Vec3 d;
      // Redraws points outside the unit ball, keeping the density even, and points too near the
      // centre to give a direction.
      do {
        d = Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
      } while (SqrMagnitude(d) > 1.0f || SqrMagnitude(d) < 1e-6f);
      localPos = d * shape.radius;
      localDir = Normalized(d);
      break;
    }
    case ParticleShape::Point:
      break;
  }
  Particle p;
  p.position = params.position ? *params.position : t.TransformPoint(localPos);
  p.velocity = params.velocity ? *params.velocity : t.TransformDirection(localDir) * main.startSpeed.Draw();
  // The floor keeps the divisions by startLifetime in CurrentColor and CurrentSize finite.
  p.startLifetime = std::max(params.startLifetime ? *params.startLifetime : main.startLifetime.Draw(), 1e-4f);
  p.remainingLifetime = p.startLifetime;
  p.startSize = params.startSize ? *params.startSize : main.startSize.Draw();
  p.startColor = params.startColor ? *params.startColor : main.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(world().time().deltaTime); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  Vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
  // Survivors slide forward in order over expired ones: if the second of three dies, the third
  // moves to slot 1 and the size becomes 2.
  size_t kept = 0;
  for (Particle& p : particles_) {
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0.0f) continue;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  if (!playing_) return;
  cycleTime_ += dt;
  if (cycleTime_ > main.duration && !main.loop) {
    playing_ = false;
    return;
  }
  // A looping system with zero duration skips the wrap, since fmod by zero gives NaN.
  if (main.loop && main.duration > 0.0f) cycleTime_ = std::fmod(cycleTime_, main.duration);
  if (!emission.enabled || emission.rateOverTime <= 0.0f) return;
  // At 10 per second and 0.016 s steps, 0.16 is owed each step; the seventh reaches 1.12, births
  // one and carries 0.12.
  emitCarry_ += emission.rateOverTime * dt;
  int births = static_cast<int>(emitCarry_);
  emitCarry_ -= static_cast<float>(births);
  Emit(births);
}

Vec4 ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime.enabled) return p.startColor;
  float t = Clamp01(p.age() / p.startLifetime);
  return p.startColor * glm::mix(Vec4(1.0f), colorOverLifetime.endColor, t);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime.enabled) return p.startSize;
  float t = Clamp01(p.age() / p.startLifetime);
  return p.startSize * glm::mix(1.0f, sizeOverLifetime.endScale, t);
}

Bounds ParticleSystem::bounds() const {
  if (particles_.empty()) return Renderer::bounds();
  Bounds b{particles_[0].position, particles_[0].position};
  for (const Particle& p : particles_) {
    float h = CurrentSize(p) * 0.5f;
    b.Encapsulate(p.position - Vec3(h));
    b.Encapsulate(p.position + Vec3(h));
  }
  return b;
}

void ParticleSystem::Collect(const CameraView& view, DrawList& out) {
  if (particles_.empty()) return;
  size_t n = particles_.size();
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec4> colors;
  std::vector<Vec2> uv;
  std::vector<int> triangles;
  vertices.reserve(n * 4);
  normals.reserve(n * 4);
  colors.reserve(n * 4);
  uv.reserve(n * 4);
  triangles.reserve(n * 6);
  for (const Particle& p : particles_) {
    float h = CurrentSize(p) * 0.5f;
    Vec3 r = view.right * h, u = view.up * h;
    Vec4 c = CurrentColor(p);
    // The third particle starts at vertex 8, giving triangles 8, 9, 10 and 8, 10, 11.
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u});
    for (int k = 0; k < 4; ++k) {
      normals.push_back(-view.forward);
      colors.push_back(c);
    }
    uv.insert(uv.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
    triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  const std::shared_ptr<Mesh>& mesh = ScratchMesh(view.passIndex);
  mesh->Clear();
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetColors(std::move(colors));
  mesh->SetUV(std::move(uv));
  // Must follow SetVertices, because indices outside the current vertices are refused.
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateBounds();
  // The identity matrix serves because the vertices are already in world space.
  AddDrawItems(mesh, Mat4(1.0f), view, out);
}

}  // namespace engine
