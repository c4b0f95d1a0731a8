/*
 * Builds the tyre particle objects in code and offers three of them by resource path. Register
 * hands over builder functions rather than finished objects, and each builder takes the world it
 * is to fill. They start from Emitter, which gives an object with a silent particle system, and
 * then set that system's ranges, shape and material. The smokes share one soft texture, while the
 * chunks go without a texture.
 */
#include "game/play/effects/TyreEffectPrefabs.h"

#include <cmath>
#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

namespace game {

namespace {

// A round puff: opaque in the middle, fading to nothing at the rim.
std::shared_ptr<engine::Texture> Puff() {
  // Built on the first call and then shared by each soft material, so a change to this texture
  // shows in all the smokes.
  static const std::shared_ptr<engine::Texture> texture = [] {
    constexpr int kSize = 32;
    auto t = std::make_shared<engine::Texture>(kSize, kSize, engine::Vec4(1.0f, 1.0f, 1.0f, 0.0f));
    t->name = "SmokePuff";
    t->wrapMode = engine::TextureWrap::Clamp;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        // The 0.5 samples at the texel's centre and the rest maps it into -1..1: x = 0 gives
        // -0.96875 and x = 31 gives 0.96875, so the disc is symmetrical. Alpha is about 0.998
        // beside the middle and 0 from r = 1 outward, which leaves the corners empty.
        float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
        float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = r >= 1.0f ? 0.0f : 1.0f - r * r;
        t->SetPixel(x, y, engine::Vec4(1.0f, 1.0f, 1.0f, a));
      }
    }
    return t;
  }();
  return texture;
}

std::shared_ptr<engine::Material> Look(const char* name, engine::Vec4 colour, bool soft) {
  auto m = std::make_shared<engine::Material>(name, colour);
  m->blendMode = engine::BlendMode::Transparent;
  m->lit = false;
  if (soft) m->mainTexture = Puff();
  return m;
}

engine::GameObject* Emitter(engine::World& world, const char* name) {
  world.BeginBuild();
  engine::GameObject* o = world.CreateObject(name);
  auto* p = o->AddComponent<engine::ParticleSystem>();
  // Switched off before EndBuild, so the object does not leave its build with emission on.
  p->emission.enabled = false;
  world.EndBuild();
  return o;
}

engine::GameObject* SmokeCloud(engine::World& world, const char* name, engine::Vec4 colour) {
  engine::GameObject* o = Emitter(world, name);
  auto* p = o->GetComponent<engine::ParticleSystem>();
  p->main.startLifetime = engine::MinMax(1.8f, 2.8f);
  p->main.startSpeed = engine::MinMax(0.5f, 1.5f);
  p->main.startSize = engine::MinMax(1.2f, 2.0f);
  p->main.startColor = colour;
  p->main.maxParticles = 800;
  p->shape.shape = engine::ParticleShape::Sphere;
  p->shape.radius = 0.6f;
  p->sizeOverLifetime.enabled = true;
  p->sizeOverLifetime.endScale = 2.0f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.endColor = engine::Vec4(1.0f, 1.0f, 1.0f, 0.0f);
  p->SetSharedMaterial(Look(name, engine::Vec4(1.0f), true));
  return o;
}

engine::GameObject* TireChunks(engine::World& world) {
  engine::GameObject* o = Emitter(world, "TireChunks");
  auto* p = o->GetComponent<engine::ParticleSystem>();
  // Only sets the rate; emission itself stays off as Emitter left it.
  p->emission.rateOverTime = 12.0f;
  p->main.startLifetime = engine::MinMax(0.4f, 0.8f);
  p->main.startSpeed = engine::MinMax(2.0f, 4.0f);
  p->main.startSize = engine::MinMax(0.06f, 0.12f);
  p->main.startColor = engine::Vec4(0.06f, 0.06f, 0.06f, 1.0f);
  p->main.gravityModifier = 1.0f;
  p->main.maxParticles = 100;
  p->shape.shape = engine::ParticleShape::Cone;
  p->shape.angle = 40.0f;
  p->shape.radius = 0.4f;
  p->SetSharedMaterial(Look("TireChunks", engine::Vec4(1.0f), false));
  return o;
}

}  // namespace

// Keeps SmokeCloud's shape, growth and fade but overrides lifetime, size, particle cap and
// material, so these lines must follow that call. Changes to the other settings in SmokeCloud
// reach these puffs too.
engine::GameObject* TyreEffectPrefabs::BuildSkidSmoke(engine::World& world) {
  engine::GameObject* o = SmokeCloud(world, "SkidSmoke", engine::Vec4(1.0f));
  auto* p = o->GetComponent<engine::ParticleSystem>();
  p->main.startLifetime = engine::MinMax(0.5f, 1.0f);
  p->main.startSize = engine::MinMax(6.0f, 8.0f);  // Scales the puffs' size from the slip
  p->main.maxParticles = 400;
  p->SetSharedMaterial(Look("SkidSmoke", engine::Vec4(1.0f, 1.0f, 1.0f, 0.3f), true));
  return o;
}

void TyreEffectPrefabs::Register() {
  if (!engine::Prefabs::Has(kWhiteSmoke)) {
    engine::Prefabs::Register(kWhiteSmoke, [](engine::World& world) {
      return SmokeCloud(world, "WhiteSmoke", engine::Vec4(0.95f, 0.95f, 0.95f, 0.6f));
    });
  }
  if (!engine::Prefabs::Has(kWhiteSmokeNight)) {
    engine::Prefabs::Register(kWhiteSmokeNight, [](engine::World& world) {
      return SmokeCloud(world, "WhiteSmokeNight", engine::Vec4(0.45f, 0.47f, 0.55f, 0.4f));
    });
  }
  // TireChunks already has the builder's signature, while the smokes need a lambda to supply their
  // name and colour.
  if (!engine::Prefabs::Has(kTireChunks)) engine::Prefabs::Register(kTireChunks, TireChunks);
}

}  // namespace game
