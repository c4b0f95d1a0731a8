/*
 * Puts the player car back at a reset point when a car's collider enters the volume.
 * OnTriggerEnter decides whether a reset can start and records the fall; ResetPlayer is a routine
 * that spreads the splash, the fade and the move over time. The two share `player`, which is set
 * on entry and read again once the screen is white.
 */
#include "game/play/track/rules/OutOfBoundsReset.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerCar.h"
#include "game/play/car/sensors/CarEffectPrefabs.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

namespace {
const engine::Vec4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);
}  // namespace

void OutOfBoundsReset::Start() {
  placeToPutPlayer = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  if (!placeToPutPlayer) BrimbleDebug::LogError("ERROR: NO OUT OF BOUNDS RESET POSITION");
}

void OutOfBoundsReset::OnTriggerEnter(engine::Collider& other) {
  // The wall collider is left out by name because it may carry the same tag.
  if (!other.CompareTag("Car") || other.name() == "ColliderWall") return;
  BrimbleDebug::Log("out of bounds");
  player = PlayerCar::Object();
  engine::GameObject* car = player.get();
  if (!car) {
    if (!warnedNoPlayer_) BrimbleDebug::LogWarning("No player car: the out-of-bounds reset cannot put it back");
    warnedNoPlayer_ = true;
  } else if (!placeToPutPlayer) {
    // Said once at start; a volume without its point cannot reset the car.
    if (!warnedNoPoint_) BrimbleDebug::LogWarning("No reset point: the car stays where it fell");
    warnedNoPoint_ = true;
  } else {
    engine::Rigidbody* body = PlayerCar::Body(car);
    // A kinematic body is not reset, while a car without a body is.
    if (!body || !body->isKinematic()) StartRoutine(ResetPlayer(other.transform().position()));
  }
  bool playback = ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback;
  // A replay shows a fall that has already happened, so it does not raise the statistic again.
  if (playSplashSound && !playback) {
    if (IPlatform* platform = Platform::Get()) platform->IncrementStat(GameStatNames::FellIntoWaterCount, 1);
  }
  // Sent for each counted entry, even when no reset could start.
  EventChallengeManager::Instance()->NotifyFellIntoWater();
}

// The position is taken by value because the routine outlives the trigger call that started it.
engine::Routine OutOfBoundsReset::ResetPlayer(engine::Vec3 splashAt) {
  if (playSplashSound) {
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_WATER_SPLASH);
    CarEffectPrefabs::Place(CarEffectPrefabs::kWaterSplash, splashAt);
  }
  AutoFade::FadeForFun(AutoFade::kNoScene, 1.0f, 0.0f, kWhite);
  co_await engine::WaitSeconds{1.0f};
  // Fetched after the wait, not before it, since the car may have gone during that second.
  engine::GameObject* car = player.get();
  if (car && placeToPutPlayer) {
    PlayerCar::PlaceUpright(*car, placeToPutPlayer->position() + engine::Vec3(0.0f, kLift, 0.0f));
  }
  // Both halves of the flash take its first time, so this one comes while the first is still
  // fading back, and is dropped: the flash is one second to white and one back.
  AutoFade::FadeForFun(AutoFade::kNoScene, 0.0f, 1.0f, kWhite);
}

}  // namespace game
