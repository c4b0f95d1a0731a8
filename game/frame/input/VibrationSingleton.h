#pragma once
// Pad rumble. For now the requests are kept (the last per-frame strength of each motor and every
// timed pulse) and nothing reaches the pads; the output, its strength setting and the pulses'
// timing come with the rumble service itself.

#include <vector>

#include "game/GameServices.h"

namespace game {

class VibrationSingleton {
 public:
  // The world's requests (see GameServices): a new world starts with none, un-paused.
  static VibrationSingleton& Instance();

  void SetLeftMotorStrength(float strength);
  void SetRightMotorStrength(float strength);
  void VibrateLeftMotor(float seconds, float strength);
  void VibrateRightMotor(float seconds, float strength);
  void Pause() { isPaused = true; }
  void UnPause() { isPaused = false; }
  void ClearVibration();

  struct Pulse {
    bool left;
    float seconds;
    float strength;
  };
  bool isPaused = false;
  float leftStrength = 0.0f;   // The largest request of the frame
  float rightStrength = 0.0f;
  std::vector<Pulse> pulses;
};

}  // namespace game
