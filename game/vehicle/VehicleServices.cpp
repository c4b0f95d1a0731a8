/*
 * Supplies the default functions behind VehicleServices and keeps one set of them per world. The
 * defaults look up their world, input service, car or manager at the moment of each call and
 * capture nothing, so they hold no pointer that could outlive a scene. Plain axis, mouse, screen
 * width and getInt are left empty here, and the struct's accessors supply the answer for those.
 */
#include "game/vehicle/VehicleServices.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameServices.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerCar.h"

namespace game {

namespace {

// Input player 0 of the current world's input service, when it has one.
engine::Player* PlayerZero() {
  // Both the world and its input service may be absent; callers then get null and answer 0 or
  // false.
  engine::World* world = engine::World::CurrentOrNull();
  engine::InputSystem* input = world ? world->FindSystem<engine::InputSystem>() : nullptr;
  return input ? &input->player(0) : nullptr;
}

VehicleServices Defaults() {
  VehicleServices s;
  s.actionValue = [](std::string_view action) {
    engine::Player* player = PlayerZero();
    return player ? player->GetAxisRaw(action) : 0.0f;
  };
  s.actionPressedThisFrame = [](std::string_view action) {
    engine::Player* player = PlayerZero();
    return player && player->GetButtonDown(action);
  };
  s.actionAxis = [](std::string_view action) {
    engine::Player* player = PlayerZero();
    return player ? player->GetAxis(action) : 0.0f;
  };
  using Arrow = VehicleServices::Arrow;
  // Reads the keys by scancode, past the action mapping, so rebinding an action doesn't change
  // these.
  s.arrowKey = [](Arrow key) {
    engine::World* world = engine::World::CurrentOrNull();
    engine::InputSystem* input = world ? world->FindSystem<engine::InputSystem>() : nullptr;
    if (!input) return false;
    switch (key) {
      case Arrow::Left: return input->GetKey(SDL_SCANCODE_LEFT);
      case Arrow::Right: return input->GetKey(SDL_SCANCODE_RIGHT);
      case Arrow::Up: return input->GetKey(SDL_SCANCODE_UP);
      case Arrow::Down: return input->GetKey(SDL_SCANCODE_DOWN);
    }
    // Reached just for a value outside the four enumerators.
    return false;
  };
  s.playSoundEffect = [](int effect) { AudioSingleton::PlaySoundEffect(effect); };
  s.effectsVolume = [] { return SettingsManager::GetEffectsVolume(); };
  // Turning the world velocity into the car's axes and taking z gives a signed speed: a car facing
  // world x and moving along it at 20 m/s reads 20, in reverse -20, and a pure sideways slide
  // reads 0. The null check is on the body alone, so PlayerCar::Body has to return null when there
  // is no car.
  s.playerCarForwardSpeed = [] {
    engine::GameObject* car = PlayerCar::ObjectOrDriveScene();
    engine::Rigidbody* body = PlayerCar::Body(car);
    if (!body) return 0.0f;
    return car->transform().InverseTransformDirection(body->velocity()).z;
  };
  s.replayIsPlayback = [] {
    return ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback;
  };
  // The result tells whether recorded inputs were supplied; the five fields are passed one by one,
  // in the order the replay manager takes them.
  s.overrideInputForPlayback = [](ReplayInputs& out) {
    return ReplayManager::Instance().OverrideInputForPlayback(out.throttle, out.brake, out.steering, out.handbrake,
                                                             out.gear);
  };
  s.updatePlayerInputs = [](CarController* car, float throttle, float steering, float brake, float handbrake,
                            int32_t gear) {
    ReplayManager::Instance().UpdatePlayerInputs(car, throttle, steering, brake, handbrake, gear);
  };
  return s;
}

// The world's ties, the defaults in a new world.
const WorldLocal<VehicleServices> services{Defaults};

}  // namespace

VehicleServices& VehicleServices::Get() { return *services; }

VehicleServices& VehicleServices::Of(engine::World& world) { return services.in(world); }

// Assigns over the current world's set in place, so references handed out earlier stay valid and
// see the defaults; other worlds' sets are untouched.
void VehicleServices::Reset() { Get() = Defaults(); }

// The defaults leave getInt empty, so normally the save store answers; a test that sets getInt
// takes over all reads made through this method.
int32_t VehicleServices::GetInt(std::string_view key, int32_t defaultValue) const {
  if (getInt) return getInt(key, defaultValue);
  return SaveGame::GetInt(key, defaultValue);
}

}  // namespace game
