#pragma once
// One connected pad or joystick.
//
// Pads that SDL recognises (it has a game-controller mapping for them) read through the
// game-controller layout: buttons and axes by SDL_GameControllerButton and SDL_GameControllerAxis.
// Sticks read -1..1 with right and up positive and a dead zone cut out; triggers read 0..1. Other
// joysticks are listed and their buttons count for "any button went down", but no map binds them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine {

struct StickCalibration {
  float stickDeadZone = 0.15f;    // Part of a stick's travel around the centre that reads 0
  float triggerDeadZone = 0.05f;  // Part of a trigger's travel at rest that reads 0
};

// The two families of pad the game draws glyphs for: face buttons marked with letters (A) or
// with shapes (B). Pads SDL does not recognise count as A.
enum class PadFamily { A, B };

class Joystick {
 public:
  Joystick(_SDL_GameController* controller, _SDL_Joystick* joystick);
  ~Joystick();
  Joystick(const Joystick&) = delete;
  Joystick& operator=(const Joystick&) = delete;

  // Identity.
  int id() const { return id_; }                                    // SDL instance id
  const std::string& name() const { return name_; }                 // The controller's name
  const std::string& hardwareName() const { return hardwareName_; } // What the device reports
  const std::string& hardwareTypeGuid() const { return guid_; }     // Empty when not recognised
  bool isRecognized() const { return controller_ != nullptr; }
  bool isAssigned() const { return assigned_; }                     // To the one local player
  PadFamily family() const { return family_; }

  // Buttons (SDL_GameControllerButton for recognised pads, raw button numbers otherwise).
  int buttonCount() const { return static_cast<int>(held_.size()); }
  bool GetButton(int button) const;
  bool GetButtonDown(int button) const;   // Went down this frame
  bool GetButtonUp(int button) const;     // Went up this frame
  bool GetAnyButtonDown() const;
  // Axes (SDL_GameControllerAxis): sticks -1..1, up and right positive; triggers 0..1.
  int axisCount() const { return static_cast<int>(axes_.size()); }
  float GetAxis(int axis) const;

  // Rumble: motor 0 is the left (low-frequency) motor, 1 the right one. Strengths are clamped
  // to 0..1 before they reach the pad.
  bool supportsVibration() const;
  int vibrationMotorCount() const { return supportsVibration() ? 2 : 0; }
  void SetVibration(int motor, float strength);
  void SetVibration(float left, float right);
  float GetVibration(int motor) const;
  void StopVibration();

  // Motion sensors of the pad, when it has them.
  bool hasAccelerometer() const { return hasAccel_; }
  bool hasGyro() const { return hasGyro_; }
  Vec3 accelerometer() const { return accel_; }   // m/s^2, SDL's pad axes (x right, y up, z to the player)
  Vec3 gyro() const { return gyro_; }             // rad/s, same axes

  StickCalibration calibration;

 private:
  friend class InputSystem;
  void Update(double now);   // Reads the device once per frame
  void LatchButtonDown(int button);
  void SendRumble();

  _SDL_GameController* controller_;
  _SDL_Joystick* joystick_;
  int id_ = -1;
  std::string name_;
  std::string hardwareName_;
  std::string guid_;
  bool assigned_ = true;
  PadFamily family_ = PadFamily::A;
  std::vector<uint8_t> held_, previous_, latched_;
  std::vector<float> axes_;
  std::array<float, 2> motors_{0.0f, 0.0f};
  double lastRumbleSent_ = 0.0;
  double now_ = 0.0;   // Unscaled time of the last update
  bool hasAccel_ = false, hasGyro_ = false;
  Vec3 accel_{0.0f}, gyro_{0.0f};
};

}  // namespace engine
