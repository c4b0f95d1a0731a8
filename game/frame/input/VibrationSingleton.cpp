#include "game/frame/input/VibrationSingleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/GameServices.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

namespace {

const WorldLocal<engine::Ref<VibrationSingleton>> theInstance;

constexpr int kDefaultVibration = 10;
constexpr float kLoadingGuardSeconds = 3.0f;

float Sane(float strength) { return std::isnan(strength) ? 0.0f : strength; }

// The pads of player 0 that can vibrate, in order; none without a world's input service.
std::vector<engine::Joystick*> VibratingPads(engine::World& world) {
  std::vector<engine::Joystick*> pads;
  auto* input = world.FindSystem<engine::InputSystem>();
  if (!input) return pads;
  for (engine::Joystick* j : input->player(0).joysticks()) {
    if (j->supportsVibration()) pads.push_back(j);
  }
  return pads;
}

}  // namespace

VibrationSingleton* VibrationSingleton::instance() {
  if (VibrationSingleton* known = theInstance.get()) return known;
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  VibrationSingleton* found = world->FindObjectOfType<VibrationSingleton>();
  if (!found) return nullptr;
  found->Adopt();
  return found;
}

void VibrationSingleton::Adopt() {
  theInstance = this;
  world().DontDestroyOnLoad(gameObject());
  LeftMotorStrength = 0.0f;
  RightMotorStrength = 0.0f;
  ReadStrength();
}

void VibrationSingleton::Awake() {
  if (theInstance.get() == this) return;  // Found before it woke
  if (theInstance) {
    // A later scene's own rumble object gives way to the first.
    world().Destroy(gameObject());
    return;
  }
  Adopt();
}

void VibrationSingleton::OnEnable() {
  // Every scene load while enabled resumes the rumble.
  if (sceneHandler_ == 0) {
    engine::Ref<VibrationSingleton> self(this);
    sceneHandler_ = world().AddSceneLoadedHandler([self](const engine::ActiveScene&) {
      if (VibrationSingleton* v = self.get(); v && theInstance.get() == v) v->isPaused = false;
    });
  }
}

void VibrationSingleton::OnDisable() {
  if (sceneHandler_ != 0) world().RemoveSceneLoadedHandler(sceneHandler_);
  sceneHandler_ = 0;
}

void VibrationSingleton::ReadStrength() {
  // The setting may come from the cloud copy: anything outside 0..10 is held to it.
  int level = std::clamp(SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_VIBRATION, kDefaultVibration), 0, 10);
  VibrationStrength = static_cast<float>(level) / 10.0f;
  BrimbleDebug::Log("VibrationSingleton Initialized. VibrationStrength: {0}", VibrationStrength);
}

void VibrationSingleton::Request(bool left, float strength) {
  float& request = left ? LeftMotorStrength : RightMotorStrength;
  request = std::max(request, Sane(strength));
}

void VibrationSingleton::StartPulse(bool left, float seconds, float strength) {
  Pulse pulse{left, Sane(seconds), Sane(strength), 0.0f, world().time().frameCount};
  // The pulse counts from the frame of the call, so it raises the request at once.
  if (pulse.elapsed < pulse.seconds) Request(left, pulse.strength);
  pulses.push_back(pulse);
}

void VibrationSingleton::Clear() {
  for (engine::Joystick* pad : VibratingPads(world())) pad->StopVibration();
  LeftMotorStrength = 0.0f;
  RightMotorStrength = 0.0f;
  pulses.clear();
}

void VibrationSingleton::LateUpdate() {
  if (theInstance.get() != this) return;
  // Pulses first: a running pulse raises this frame's requests.
  const int64_t frame = world().time().frameCount;
  const float dt = engine::Time::deltaTime();
  std::erase_if(pulses, [&](Pulse& p) {
    if (p.startFrame != frame) p.elapsed += dt;
    if (p.elapsed >= p.seconds) return true;
    Request(p.left, p.strength);
    return false;
  });

  std::vector<engine::Joystick*> pads = VibratingPads(world());
  if (isPaused) {
    for (engine::Joystick* pad : pads) pad->StopVibration();
  } else {
    // The first pad gets this frame's strengths; the requests are then spent, so any further
    // pad gets 0.
    for (engine::Joystick* pad : pads) {
      pad->SetVibration(LeftMotorStrength * VibrationStrength, RightMotorStrength * VibrationStrength);
      LeftMotorStrength = 0.0f;
      RightMotorStrength = 0.0f;
    }
  }
  // Spent even when no pad took them: a pad connected later starts from nothing.
  LeftMotorStrength = 0.0f;
  RightMotorStrength = 0.0f;
}

void VibrationSingleton::OnApplicationQuit() {
  LeftMotorStrength = 0.0f;
  RightMotorStrength = 0.0f;
  Clear();
}

engine::Routine VibrationSingleton::LoadingGuard() {
  float t = 0.0f;
  while (t < kLoadingGuardSeconds) {
    LeftMotorStrength = 0.0f;
    RightMotorStrength = 0.0f;
    co_await engine::NextFrame{};
    t += engine::Time::deltaTime();
  }
}

// --- The static calls ---

void VibrationSingleton::Init() {
  if (VibrationSingleton* v = instance()) v->ReadStrength();
}
void VibrationSingleton::SetLeftMotorStrength(float strength) {
  if (VibrationSingleton* v = instance()) v->Request(true, strength);
}
void VibrationSingleton::SetRightMotorStrength(float strength) {
  if (VibrationSingleton* v = instance()) v->Request(false, strength);
}
void VibrationSingleton::VibrateLeftMotor(float seconds, float strength) {
  if (VibrationSingleton* v = instance()) v->StartPulse(true, seconds, strength);
}
void VibrationSingleton::VibrateRightMotor(float seconds, float strength) {
  if (VibrationSingleton* v = instance()) v->StartPulse(false, seconds, strength);
}
void VibrationSingleton::Pause() {
  if (VibrationSingleton* v = instance()) {
    v->isPaused = true;
    v->Clear();
  }
}
void VibrationSingleton::UnPause() {
  if (VibrationSingleton* v = instance()) v->isPaused = false;
}
void VibrationSingleton::ClearVibration() {
  if (VibrationSingleton* v = instance()) v->Clear();
}
void VibrationSingleton::ResetMotorValues() {
  if (VibrationSingleton* v = instance()) {
    v->LeftMotorStrength = 0.0f;
    v->RightMotorStrength = 0.0f;
  }
}

engine::GameObject* BuildVibrationObject(engine::World& world, engine::Transform* parent) {
  engine::GameObject* object = world.CreateObject("VibrationSingleton", parent);
  object->AddComponent<VibrationSingleton>();
  return object;
}

}  // namespace game
