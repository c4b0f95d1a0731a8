/*
 * Sorts collisions by tag, layer and speed and passes them on as sparks, rumble, sounds and
 * crashes. OnCollisionEnter deals with the tagged trackside objects first and returns, so that
 * only other hits get as far as sparks, speed rumble and scoring; OnCollisionStay handles lasting
 * contact. Both emit through the one particle system that Awake attaches, and crashes are counted
 * only where EventPoints finds a PointsManager.
 */
#include "game/play/car/sensors/PlayerCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/car/PlayerCar.h"
#include "game/play/car/sensors/CarEffectPrefabs.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelManager.h"
#include "game/progression/WorldManager.h"

namespace game {

namespace {

bool OnLayer(const engine::GameObject* o, const char* layer) {
  return o && engine::Layers::FromName(layer) >= 0 && o->layer == engine::Layers::FromName(layer);
}

// An event runs (not the overworld).
PointsManager* EventPoints() {
  if (WorldManager::playerManager) return nullptr;
  LevelManager* level = GameEntryPoint::levelManager;
  return level ? level->pointsManager.get() : nullptr;
}

}  // namespace

void PlayerCollider::Awake() {
  engine::GameObject* effect = CarEffectPrefabs::Place(CarEffectPrefabs::kScrapeSparks, transform().position(),
                                                       &transform());
  if (effect) sparks = effect->GetComponent<engine::ParticleSystem>();
  skipFrames = 0;
}

void PlayerCollider::LoadAmbientDust() {
  CarEffectPrefabs::Place(CarEffectPrefabs::kAmbientDust, transform().position() + engine::Vec3(0.0f, 25.0f, 0.0f),
                          &transform());
}

void PlayerCollider::EmitSparks(const engine::Collision& collision, int count) {
  engine::ParticleSystem* emitter = sparks.get();
  if (!emitter || count <= 0) return;
  // With no contact point the emitter stays where Awake or the last hit left it on the car.
  if (!collision.contacts.empty()) emitter->transform().SetPosition(collision.contacts.front().point);
  emitter->Emit(count);
}

void PlayerCollider::OnCollisionEnter(const engine::Collision& collision) {
  const engine::GameObject* other = collision.gameObject;
  float speed = glm::length(collision.relativeVelocity);
  if (other && (other->CompareTag("BonusBlock") || other->CompareTag("ClippingPoint") ||
                other->CompareTag("TracksideTire"))) {
    if (other->CompareTag("TracksideTire") && speed > kTyreSpeed) {
      AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_CLIPPINGPOINT);
      return;
    }
    if (other->CompareTag("ClippingPoint")) return;
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BOOM);
    // The rumble goes by the other body's own speed: without a body there is none to go by.
    if (!collision.rigidbody) {
      if (!warnedNoBody_) BrimbleDebug::LogWarning("{0} has no body: no rumble for hitting it", other->name);
      warnedNoBody_ = true;
      return;
    }
    float otherSpeed = glm::length(collision.rigidbody->velocity());
    // Strength is the second argument: a body moving slower than 15 m/s gives 0.5, one at 15 or
    // more gives 0.2.
    if (otherSpeed < 15.0f) {
      VibrationSingleton::VibrateRightMotor(0.3f, 0.5f);
    } else {
      VibrationSingleton::VibrateRightMotor(0.6f, 0.2f);
    }
    return;
  }
  if (speed > 1.0f) {
    // At 8 m/s there are no sparks, at 15 five and at 25 ten. The rumble already starts above 1
    // m/s: with MAX_MAGNITUDE at 50, 8 m/s gives f = 0.16 and strength 0.256.
    EmitSparks(collision, speed > 20.0f ? 10 : (speed > 10.0f ? 5 : 0));
    float f = std::clamp(speed / MAX_MAGNITUDE, 0.0f, 1.0f);
    // Strength 1.6 f may pass 1: the rumble output keeps each motor within 0..1.
    VibrationSingleton::VibrateLeftMotor(f, 1.6f * f);
    VibrationSingleton::VibrateRightMotor(f, 1.6f * f);
  }
  PointsManager* points = EventPoints();
  // Objects on IgnoreCollisions have already sparked and rumbled above; they are spared only the
  // crash.
  if (!points || !(speed > kCrashSpeed) || OnLayer(other, "IgnoreCollisions")) return;
  for (const engine::ContactPoint& contact : collision.contacts) {
    const engine::GameObject* own = contact.thisCollider ? contact.thisCollider->gameObject() : nullptr;
    const engine::GameObject* theirs = contact.otherCollider ? contact.otherCollider->gameObject() : nullptr;
    if (!own) continue;
    // A contact without another collider cannot be recognised as the event's ground, so it counts
    // against the body.
    bool body = own->name == "Collider" && !(theirs && theirs->CompareTag("EventGround"));
    // A second threshold on x alone: relative velocity (20, 0, 15) has length 25 and passes the
    // crash speed, yet 20 on x is below 24, so the cabin wall counts nothing where the body
    // collider would.
    bool wall = own->name == "ColliderWall" && std::fabs(collision.relativeVelocity.x) > kWallCrashSpeed;
    if (body || wall) points->Crash();
  }
}

void PlayerCollider::OnCollisionStay(const engine::Collision& collision) {
  ++skipFrames;
  if (skipFrames < NUM_FRAMES_TO_SKIP) return;
  if (OnLayer(collision.gameObject, "IgnoreCollisions") || OnLayer(collision.gameObject, "ClippingPoint")) return;
  // Reset only after the layer test: a call for an ignored layer leaves the counter at its limit,
  // so the next call for something else passes at once. All touching objects share this one
  // counter.
  skipFrames = 0;
  engine::GameObject* car = PlayerCar::Object();
  engine::Rigidbody* body = PlayerCar::Body(car);
  if (!car || !body) return;
  // Speed along the car's own z axis, so scraping in reverse sparks too, but a purely sideways
  // slide does not.
  float forward = car->transform().InverseTransformDirection(body->velocity()).z;
  if (std::fabs(forward) > 5.0f) EmitSparks(collision, 1);
}

void PlayerColliderGround::OnCollisionEnter(const engine::Collision& /*collision*/) { BrimbleDebug::Log("hit ground"); }

}  // namespace game
