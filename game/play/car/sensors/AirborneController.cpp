/*
 * Follows the overworld car through take-off, flight and landing. Update moves isAirborne between
 * its two states, starting the delayed muffle on the way up and ending it through OnLanding on the
 * way down, and stores the input. FixedUpdate turns that stored input into torque, but tests the
 * wheels and the vertical speed itself instead of relying on isAirborne, since frames and physics
 * steps need not coincide.
 */
#include "game/play/car/sensors/AirborneController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/platform/Platform.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerCar.h"
#include "game/play/car/PlayerManager.h"
#include "game/progression/WorldManager.h"
#include "game/vehicle/body/CarDynamics.h"

namespace game {

void AirborneController::Start() {
  if (engine::GameObject* camera = world().FindWithTag("MainCamera")) {
    lowPassFilter = camera->GetComponent<engine::AudioLowPassFilter>();
  }
  // The filter has to be looked up before this test, because the event branch needs it too.
  if (!WorldManager::playerManager) {
    if (engine::AudioLowPassFilter* filter = lowPassFilter.get()) filter->SetEnabled(false);
    SetEnabled(false);
    return;
  }
  FindPlayer();
  isAirborne = false;
  if (engine::AudioLowPassFilter* filter = lowPassFilter.get()) {
    filter->cutoffFrequency = kMuffleCutoff;
    filter->SetEnabled(false);
  }
}

// Update calls this again each frame while there is no player, so the car may appear after Start.
void AirborneController::FindPlayer() {
  PlayerManager* overworld = WorldManager::playerManager;
  player = overworld ? overworld->PlayerObject.get() : nullptr;
  if (engine::GameObject* car = player.get()) playerCarDynamics = car->GetComponent<CarDynamics>();
}

bool AirborneController::OnGround() const {
  const CarDynamics* dynamics = playerCarDynamics.get();
  // Without CarDynamics the car counts as grounded: no muffle, no airtime and no torque.
  return !dynamics || dynamics->AllWheelsOnGround();
}

float AirborneController::VerticalSpeed() const {
  engine::GameObject* car = player.get();
  engine::Rigidbody* body = PlayerCar::Body(car);
  // Measured along the car's own up axis, not the world's: falling at 10 m/s while rolled 90
  // degrees onto its side, the car reads about 0 here and gets no torque.
  return car && body ? car->transform().InverseTransformDirection(body->velocity()).y : 0.0f;
}

engine::Routine AirborneController::MuffleSoon() {
  co_await engine::WaitSeconds{kMuffleAfter};
  if (engine::AudioLowPassFilter* filter = lowPassFilter.get()) {
    // Others (the pause's slide) use the same filter at their own cutoff.
    filter->cutoffFrequency = kMuffleCutoff;
    filter->SetEnabled(true);
  }
}

void AirborneController::OnLanding() {
  // A hop shorter than kMuffleAfter lands with the wait still pending; unless stopped, it would
  // switch the muffle on with the car already down.
  StopRoutine(muffle_);
  if (engine::AudioLowPassFilter* filter = lowPassFilter.get()) filter->SetEnabled(false);
}

void AirborneController::UpdateAirborne() {
  if (ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback) return;
  if (IPlatform* platform = Platform::Get()) {
    platform->IncrementStat(GameStatNames::TimeAirborneInFreeRoam, engine::Time::deltaTime());
  }
}

void AirborneController::Update() {
  if (!player) {
    FindPlayer();
    if (!player) return;
  }
  bool onGround = OnGround();
  if (onGround && !isAirborne) {
    if (engine::AudioLowPassFilter* filter = lowPassFilter.get()) filter->SetEnabled(false);
  } else if (!onGround && !isAirborne) {
    isAirborne = true;
    muffle_ = StartRoutine(MuffleSoon());
  } else if (onGround && isAirborne) {
    OnLanding();
    isAirborne = false;
  }
  if (isAirborne) UpdateAirborne();
  left_ = engine::Input::GetKey(SDL_SCANCODE_LEFT);
  right_ = engine::Input::GetKey(SDL_SCANCODE_RIGHT);
  up_ = engine::Input::GetKey(SDL_SCANCODE_UP);
  down_ = engine::Input::GetKey(SDL_SCANCODE_DOWN);
  engine::Player& input = engine::Input::player(0);
  horizontal_ = input.GetAxis("Horizontal");
  vertical_ = input.GetAxis("Vertical");
}

void AirborneController::FixedUpdate() {
  engine::GameObject* car = player.get();
  engine::Rigidbody* body = PlayerCar::Body(car);
  if (!body || OnGround() || !(std::fabs(VerticalSpeed()) > kAirControlSpeed)) return;
  const engine::Vec3 forward(0.0f, 0.0f, 1.0f), rightAxis(1.0f, 0.0f, 0.0f);
  if (left_ || right_ || up_ || down_) {
    // Opposite keys cancel: left and right together give 1000 - 1000 = 0 N m. A held arrow key
    // also shuts out the axes for this step.
    if (left_) body->AddRelativeTorque(forward * ROLL_VALUE);
    if (right_) body->AddRelativeTorque(forward * -ROLL_VALUE);
    if (up_) body->AddRelativeTorque(rightAxis * PITCH_VALUE);
    if (down_) body->AddRelativeTorque(rightAxis * -PITCH_VALUE);
    return;
  }
  // The signs match the keys: horizontal 0.5 rolls with -500 N m, half of what the right key
  // gives. Deflections up to 0.1 are ignored, so a stick resting slightly off centre does not turn
  // the car.
  if (std::fabs(horizontal_) > 0.1f) body->AddRelativeTorque(forward * (-ROLL_VALUE * horizontal_));
  if (std::fabs(vertical_) > 0.1f) body->AddRelativeTorque(rightAxis * (PITCH_VALUE * vertical_));
}

}  // namespace game
