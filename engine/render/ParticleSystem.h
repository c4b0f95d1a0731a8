#pragma once
// Particle systems: point sprites born at a rate or on request, moving, ageing and fading out.
//
// Particles are simulated in Update with game time, drawn as camera-facing squares with the
// renderer's material (vertex colour carries each particle's colour). Positions are in world
// space, so moving the emitter leaves its particles behind.

#include <optional>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// A value drawn between two bounds each time a particle is born.
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax() = default;
  MinMax(float value) : min(value), max(value) {}  // NOLINT: a constant converts implicitly
  MinMax(float lo, float hi) : min(lo), max(hi) {}
  float Draw() const;
};

struct Particle {
  Vec3 position{0.0f};     // World, m
  Vec3 velocity{0.0f};     // m/s
  float startLifetime = 1.0f;   // s
  float remainingLifetime = 1.0f;
  float startSize = 1.0f;  // m
  Vec4 startColor{1.0f};
  float age() const { return startLifetime - remainingLifetime; }
};

// Explicit values for Emit; what is not set comes from the system's settings.
struct EmitParams {
  std::optional<Vec3> position;   // World
  std::optional<Vec3> velocity;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
  std::optional<Vec4> startColor;
};

enum class ParticleShape {
  Cone,    // Out of a disc of `radius`, within `angle` degrees of the emitter's forward
  Sphere,  // From inside a ball of `radius`, in every direction
  Point,   // From the emitter's position, along its forward
};

class ParticleSystem : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;          // s of one emission cycle
    bool loop = true;               // Starts the cycle again after `duration`
    bool playOnAwake = true;
    MinMax startLifetime{5.0f};     // s
    MinMax startSpeed{5.0f};        // m/s along the shape's direction
    MinMax startSize{1.0f};         // m
    Vec4 startColor{1.0f};
    float gravityModifier = 0.0f;   // Times 9.81 m/s^2 downward
    int maxParticles = 1000;        // Births beyond this many live particles (times the quality budget) are dropped
  } main;
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;     // Particles per second while playing
  } emission;
  struct ShapeModule {
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.0f;            // Degrees, cone
    float radius = 1.0f;            // m
  } shape;
  struct ColorOverLifetime {
    bool enabled = false;
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};   // Multiplies the start colour at the end of life
  } colorOverLifetime;
  struct SizeOverLifetime {
    bool enabled = false;
    float endScale = 0.0f;          // Times the start size at the end of life
  } sizeOverLifetime;

  ParticleSystem();

  void Play();
  void Stop(bool clear = false);    // Ends emission; the live particles age away unless cleared
  void Clear();
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emission.enabled; }
  // Births `count` particles now, from the shape (playing or not).
  void Emit(int count);
  void Emit(const EmitParams& params, int count);

  int particleCount() const { return static_cast<int>(particles_.size()); }
  // The live particles kept at most: maxParticles within the graphics quality's budget.
  int particleLimit() const;
  const std::vector<Particle>& particles() const { return particles_; }
  Vec4 CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

  // Advances the particles by `dt` seconds (Update does this with game time).
  void Simulate(float dt);

  void Awake() override;
  void Update() override;
  Bounds bounds() const override;
  void Collect(const CameraView& view, DrawList& out) override;

 private:
  void Birth(const EmitParams& params);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;          // s into the current cycle
  float emitCarry_ = 0.0f;          // Fraction of a particle owed by the rate
};

}  // namespace engine
