#pragma once
// Pad rumble: the left (low-frequency) and right motors of the player's pads.
//
// Callers never talk to pads. They either ask for a strength for this frame (the car's slide
// rumble does so every frame) or start a timed pulse (hits, rewards, unlocks). Requests within a
// frame combine by maximum. Once per frame, after every Update, the service sends the strongest
// request of each motor, times the player's vibration setting, to the first pad that can
// vibrate (any further pad gets 0), then clears the requests, pad or no pad, so a pad connected
// later never receives an old peak. While paused every pad that can vibrate is stopped each
// frame; pulses and requests still run. A scene load resumes.
//
// The service is a scene object that the first scene carries (the entry scene's service group);
// a later copy removes itself. Callers use the static calls, which find the instance among the
// loaded objects and do nothing when there is none.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class VibrationSingleton : public engine::Behaviour {
 public:
  // The instance; when none is known, the first among the loaded objects, which is then kept
  // across scene changes, its requests zeroed and initialised. Never creates one.
  static VibrationSingleton* instance();

  // Reads the vibration setting again (the settings row calls it after a change).
  static void Init();
  // Per-frame requests: the motor's request becomes the larger of it and `strength`.
  static void SetLeftMotorStrength(float strength);
  static void SetRightMotorStrength(float strength);
  // Timed pulses: at least `strength` on the motor every frame until `seconds` of game time
  // have passed (counted from 0 in the frame of the call).
  static void VibrateLeftMotor(float seconds, float strength);
  static void VibrateRightMotor(float seconds, float strength);
  static void Pause();
  static void UnPause();
  // Stops every pad, both requests and every running pulse at once.
  static void ClearVibration();
  static void ResetMotorValues();
  // For 3 s of game time, both requests zeroed every frame (after the Updates); the game starts
  // it nowhere yet.
  engine::Routine LoadingGuard();

  struct Pulse {
    bool left = false;
    float seconds = 0.0f;
    float strength = 0.0f;
    float elapsed = 0.0f;   // s of game time since the frame of the call
    int64_t startFrame = 0;
  };

  bool isPaused = false;
  float VibrationStrength = 1.0f;   // The setting (0..10) / 10
  float LeftMotorStrength = 0.0f;   // The strongest request of this frame, per motor
  float RightMotorStrength = 0.0f;
  std::vector<Pulse> pulses;        // Running pulses

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnApplicationQuit() override;

 private:
  void Adopt();
  void ReadStrength();
  void Request(bool left, float strength);
  void StartPulse(bool left, float seconds, float strength);
  void Clear();
  int sceneHandler_ = 0;
};

// The rumble object of the first scene's service group.
engine::GameObject* BuildVibrationObject(engine::World& world, engine::Transform* parent = nullptr);

}  // namespace game
