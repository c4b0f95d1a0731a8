/*
 * Start spawns both particle systems switched off and sets the smoke's rate and limit from the
 * saved quality; Update then switches the two together from the car's motion. The car is looked up
 * in Start and, while it is missing, again on each Update. Spawning can fail, so both systems are
 * checked before use.
 */
#include "game/play/effects/Smoke.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/car/PlayerCar.h"
#include "game/play/effects/TyreEffectPrefabs.h"
#include "game/vehicle/body/CarDynamics.h"

namespace game {

namespace {

engine::ParticleSystem* Spawn(std::string_view path, engine::Transform& under) {
  engine::GameObject* o = engine::Prefabs::Instantiate(path, &under);
  if (!o) return nullptr;
  o->transform().SetLocalPosition(engine::Vec3(0.0f));
  engine::ParticleSystem* p = o->GetComponent<engine::ParticleSystem>();
  // Off until Update has judged the car's motion, so nothing is emitted on spawning.
  if (p) p->emission.enabled = false;
  return p;
}

}  // namespace

// For an unknown level `out` is left untouched, so callers must check the result before reading
// it.
bool Smoke::EmissionFor(int quality, Emission& out) {
  switch (quality) {
    case 0: out = {1.0f, 1}; return true;
    case 1: out = {5.0f, 200}; return true;
    case 2: out = {20.0f, 800}; return true;
    case 3: out = {30.0f, 1200}; return true;
    default: return false;
  }
}

bool Smoke::ShouldEmit(const engine::Vec3& localVelocity, bool allWheelsOnGround) {
  // The absolute value treats left and right slides alike; exactly 2 m/s does not emit yet.
  return std::fabs(localVelocity.x) > kSlideSpeed && allWheelsOnGround;
}

void Smoke::Start() {
  // Has to come before the spawns below, which find the prefabs by path.
  TyreEffectPrefabs::Register();
  bool night = world().Find("TheDarkKnightManager") != nullptr;
  smoke = Spawn(night ? TyreEffectPrefabs::kWhiteSmokeNight : TyreEffectPrefabs::kWhiteSmoke, transform());
  chunks = Spawn(TyreEffectPrefabs::kTireChunks, transform());
  FindPlayer();
  Emission e;
  // With no saved setting level 2 applies: 20 particles per second and at most 800 alive.
  int quality = SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL, kDefaultQuality);
  if (!EmissionFor(quality, e)) {
    BrimbleDebug::LogWarning("unknown quality setting");
    return;
  }
  // The quality's rate and limit stay in force.
  if (engine::ParticleSystem* s = smoke.get()) {
    s->emission.rateOverTime = e.rate;
    s->main.maxParticles = e.limit;
  }
}

bool Smoke::FindPlayer() {
  engine::GameObject* car = PlayerCar::ObjectOrDriveScene();
  if (!car) return false;
  player = car;
  playerCarDynamics = car->GetComponent<CarDynamics>();
  return true;
}

void Smoke::Update() {
  if (!player && !FindPlayer()) return;
  engine::GameObject* car = player.get();
  const engine::Rigidbody* body = car->GetComponent<engine::Rigidbody>();
  const CarDynamics* dynamics = playerCarDynamics.get();
  // In the car's own axes x is sideways whichever way it faces. Without a body the velocity is
  // zero, so emission stops.
  velocityCur = body ? car->transform().InverseTransformDirection(body->velocity()) : engine::Vec3(0.0f);
  bool on = ShouldEmit(velocityCur, dynamics && dynamics->AllWheelsOnGround());
  if (engine::ParticleSystem* s = smoke.get()) s->emission.enabled = on;
  if (engine::ParticleSystem* c = chunks.get()) c->emission.enabled = on;
}

}  // namespace game
