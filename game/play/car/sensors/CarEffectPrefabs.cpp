/*
 * Builds three particle effects in code and hands them out by prefab path. Register ties each path
 * to its builder function; Place registers on demand, instantiates and then positions. Each
 * builder sets up its object between BeginBuild and EndBuild, so an early return added there must
 * not skip the closing call.
 */
#include "game/play/car/sensors/CarEffectPrefabs.h"

#include <memory>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace game {

namespace {

// Each call returns a new material, so a change to one effect's paint leaves the others alone.
// Transparent blending lets the alpha in the start and lifetime colours show.
std::shared_ptr<engine::Material> Glow(const char* name) {
  auto m = std::make_shared<engine::Material>(name);
  m->blendMode = engine::BlendMode::Transparent;
  m->lit = false;
  return m;
}

engine::GameObject* Splash(engine::World& world) {
  world.BeginBuild();
  engine::GameObject* o = world.CreateObject("WaterSplash");
  o->transform().SetEulerAngles({-90.0f, 0.0f, 0.0f});
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->main.duration = 0.2f;
  p->main.loop = false;
  p->main.startLifetime = engine::MinMax(0.8f, 1.4f);
  p->main.startSpeed = engine::MinMax(4.0f, 9.0f);
  p->main.startSize = engine::MinMax(0.4f, 0.9f);
  p->main.startColor = engine::Vec4(0.92f, 0.96f, 1.0f, 0.9f);
  p->main.gravityModifier = 1.0f;
  // 400 a second over 0.2 s makes about 80 drops; the last of them live at most 1.4 s, so the
  // splash is over about 1.6 s after it starts.
  p->emission.rateOverTime = 400.0f;
  p->shape.angle = 35.0f;
  p->shape.radius = 1.2f;
  p->colorOverLifetime.enabled = true;
  p->SetSharedMaterial(Glow("WaterSplash"));
  world.EndBuild();
  return o;
}

engine::GameObject* Sparks(engine::World& world) {
  world.BeginBuild();
  engine::GameObject* o = world.CreateObject("ScrapeSparks");
  auto* p = o->AddComponent<engine::ParticleSystem>();
  // Only the sensor's Emit calls make sparks.
  p->main.playOnAwake = false;
  p->emission.enabled = false;
  p->main.startLifetime = engine::MinMax(0.6f, 1.0f);
  p->main.startSpeed = engine::MinMax(3.0f, 7.0f);
  p->main.startSize = engine::MinMax(0.3f, 0.5f);
  p->main.startColor = engine::Vec4(1.0f, 0.75f, 0.25f, 1.0f);
  p->main.gravityModifier = 0.6f;
  p->shape.shape = engine::ParticleShape::Sphere;
  p->shape.radius = 0.2f;
  p->colorOverLifetime.enabled = true;
  // The colour runs from yellow to red, and the zero alpha fades the sparks out instead of letting
  // them vanish at full strength.
  p->colorOverLifetime.endColor = engine::Vec4(1.0f, 0.2f, 0.0f, 0.0f);
  p->SetSharedMaterial(Glow("ScrapeSparks"));
  world.EndBuild();
  return o;
}

engine::GameObject* Dust(engine::World& world) {
  world.BeginBuild();
  engine::GameObject* o = world.CreateObject("AmbientDust");
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->main.startLifetime = engine::MinMax(6.0f, 10.0f);
  p->main.startSpeed = engine::MinMax(0.1f, 0.5f);
  p->main.startSize = engine::MinMax(0.05f, 0.15f);
  p->main.startColor = engine::Vec4(0.9f, 0.85f, 0.7f, 0.35f);
  // With lives of 6 to 10 s, 8 on average, steady emission keeps about 20 * 8 = 160 motes in the
  // air.
  p->emission.rateOverTime = 20.0f;
  p->shape.shape = engine::ParticleShape::Sphere;
  p->shape.radius = 20.0f;
  p->colorOverLifetime.enabled = true;
  p->SetSharedMaterial(Glow("AmbientDust"));
  world.EndBuild();
  return o;
}

}  // namespace

void CarEffectPrefabs::Register() {
  engine::Prefabs::Register(kWaterSplash, Splash);
  engine::Prefabs::Register(kScrapeSparks, Sparks);
  engine::Prefabs::Register(kAmbientDust, Dust);
}

engine::GameObject* CarEffectPrefabs::Place(std::string_view path, const engine::Vec3& position,
                                            engine::Transform* parent) {
  if (!engine::Prefabs::Has(path)) Register();
  engine::GameObject* o = engine::Prefabs::Instantiate(path, parent);
  // Set after parenting and as a world position, so the parent's own offset is not added to it. A
  // failed Instantiate reaches the caller as null.
  if (o) o->transform().SetPosition(position);
  return o;
}

}  // namespace game
