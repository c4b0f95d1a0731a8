/*
 * Each frame Update polls an open SDL device into arrays of buttons and axes, and the queries
 * answer from those until the next Update. Presses reported by LatchButtonDown between frames are
 * merged in, and comparing with the previous frame's buttons yields the down and up edges. A
 * device opened as a controller has SDL's fixed layout, dead zones and upward stick y; a plain
 * joystick keeps its own numbering and raw axes. Rumble is sent as soon as it is set, then renewed
 * from Update while a motor is on.
 */
#include "engine/input/Joystick.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How long one rumble request lasts on the pad; it is sent again while a motor runs, so a game
// that stops sending (a hang, a long load) stops shaking the pad within this time.
constexpr Uint32 kRumbleMilliseconds = 1000;
// Half the length of a request, so the next one arrives well before the last runs out and the
// motors do not stutter.
constexpr double kRumbleResendSeconds = 0.5;

float CutDeadZone(float v, float deadZone) {
  float size = std::fabs(v);
  if (size <= deadZone) return 0.0f;
  // What is left beyond the dead zone is stretched back to the full range, so the value starts
  // from 0 at the edge without a jump: with a zone of 0.2, 0.2 gives 0, 0.6 gives 0.5 and 1 gives
  // 1. A zone of 1 cannot divide by zero, since inputs up to 1 have already returned.
  float scaled = std::min(1.0f, (size - deadZone) / (1.0f - deadZone));
  return v < 0.0f ? -scaled : scaled;
}

Uint16 MotorLevel(float strength) {
  // Expects 0..1, which the setters ensure: 0.5 becomes 32768 and 1 becomes 65535.
  return static_cast<Uint16>(std::lround(static_cast<double>(strength) * 65535.0));
}

}  // namespace

Joystick::Joystick(SDL_GameController* controller, SDL_Joystick* joystick)
    : controller_(controller), joystick_(joystick) {
  id_ = SDL_JoystickInstanceID(joystick_);
  const char* hw = SDL_JoystickName(joystick_);
  // SDL may have no name for a device, and a string must not be built from null.
  hardwareName_ = hw ? hw : "";
  if (controller_) {
    const char* n = SDL_GameControllerName(controller_);
    name_ = n ? n : hardwareName_;
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick_), guid, sizeof guid);
    guid_ = guid;
    switch (SDL_GameControllerGetType(controller_)) {
      case SDL_CONTROLLER_TYPE_PS3:
      case SDL_CONTROLLER_TYPE_PS4:
      case SDL_CONTROLLER_TYPE_PS5:
        family_ = PadFamily::B;
        break;
      default:
        break;
    }
    // Controllers are indexed by SDL's button and axis enums, so the arrays have the full enum
    // size even if the pad lacks some of them.
    held_.assign(SDL_CONTROLLER_BUTTON_MAX, 0);
    axes_.assign(SDL_CONTROLLER_AXIS_MAX, 0.0f);
    // SDL leaves a pad's sensors off until asked, so one counts as present only if it could also
    // be switched on.
    hasAccel_ = SDL_GameControllerHasSensor(controller_, SDL_SENSOR_ACCEL) &&
                SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    hasGyro_ = SDL_GameControllerHasSensor(controller_, SDL_SENSOR_GYRO) &&
               SDL_GameControllerSetSensorEnabled(controller_, SDL_SENSOR_GYRO, SDL_TRUE) == 0;
  } else {
    name_ = hardwareName_;
    // SDL answers a negative count on an error; cast to size_t that would become an enormous size.
    held_.assign(static_cast<size_t>(std::max(0, SDL_JoystickNumButtons(joystick_))), 0);
    axes_.assign(static_cast<size_t>(std::max(0, SDL_JoystickNumAxes(joystick_))), 0.0f);
  }
  // All three button arrays must have the same length, because the edge queries check an index
  // against one count.
  previous_ = held_;
  latched_.assign(held_.size(), 0);
}

Joystick::~Joystick() {
  if (controller_) {
    // Closing the controller also closes the joystick inside it, so the handle is not closed a
    // second time.
    SDL_GameControllerClose(controller_);
  } else {
    SDL_JoystickClose(joystick_);
  }
}

void Joystick::Update(double now) {
  // Kept for SendRumble, which the setters may call between updates without a time at hand.
  now_ = now;
  // Has to be saved before the loop overwrites held_, or no button would ever show an edge.
  previous_ = held_;
  for (size_t i = 0; i < held_.size(); ++i) {
    int b = static_cast<int>(i);
    bool down = controller_ ? SDL_GameControllerGetButton(controller_, static_cast<SDL_GameControllerButton>(b))
                            : SDL_JoystickGetButton(joystick_, b);
    // A press and release between two frames still counts as one frame held.
    held_[i] = (down || latched_[i]) ? 1 : 0;
    latched_[i] = 0;
  }
  for (size_t i = 0; i < axes_.size(); ++i) {
    int a = static_cast<int>(i);
    if (!controller_) {
      // SDL's range is lopsided: -32768 / 32767 falls just below -1 and is cut back.
      axes_[i] = std::max(-1.0f, SDL_JoystickGetAxis(joystick_, a) / 32767.0f);
      continue;
    }
    auto axis = static_cast<SDL_GameControllerAxis>(a);
    float raw = SDL_GameControllerGetAxis(controller_, axis) / 32767.0f;
    // Cut before the y flip, so that a stick pushed fully up gives exactly 1.
    raw = std::clamp(raw, -1.0f, 1.0f);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
      axes_[i] = CutDeadZone(std::max(0.0f, raw), calibration.triggerDeadZone);
    } else {
      // SDL's stick y grows downwards; the game's grows upwards.
      if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) raw = -raw;
      axes_[i] = CutDeadZone(raw, calibration.stickDeadZone);
    }
  }
  if (hasAccel_) {
    float v[3] = {0, 0, 0};
    // A failed read keeps the last good value instead of dropping to zero.
    if (SDL_GameControllerGetSensorData(controller_, SDL_SENSOR_ACCEL, v, 3) == 0) accel_ = Vec3(v[0], v[1], v[2]);
  }
  if (hasGyro_) {
    float v[3] = {0, 0, 0};
    if (SDL_GameControllerGetSensorData(controller_, SDL_SENSOR_GYRO, v, 3) == 0) gyro_ = Vec3(v[0], v[1], v[2]);
  }
  if ((motors_[0] > 0.0f || motors_[1] > 0.0f) && now - lastRumbleSent_ >= kRumbleResendSeconds) SendRumble();
}

void Joystick::LatchButtonDown(int button) {
  if (button >= 0 && button < static_cast<int>(latched_.size())) latched_[static_cast<size_t>(button)] = 1;
}

bool Joystick::GetButton(int button) const {
  return button >= 0 && button < buttonCount() && held_[static_cast<size_t>(button)];
}

bool Joystick::GetButtonDown(int button) const {
  if (button < 0 || button >= buttonCount()) return false;
  // A latched tap reads held in one update and not in the next, so it yields a down and then an up
  // like a longer press.
  return held_[static_cast<size_t>(button)] && !previous_[static_cast<size_t>(button)];
}

bool Joystick::GetButtonUp(int button) const {
  if (button < 0 || button >= buttonCount()) return false;
  return !held_[static_cast<size_t>(button)] && previous_[static_cast<size_t>(button)];
}

bool Joystick::GetAnyButtonDown() const {
  for (int b = 0; b < buttonCount(); ++b) {
    if (GetButtonDown(b)) return true;
  }
  return false;
}

float Joystick::GetAxis(int axis) const {
  return axis >= 0 && axis < axisCount() ? axes_[static_cast<size_t>(axis)] : 0.0f;
}

bool Joystick::supportsVibration() const {
  return controller_ ? SDL_GameControllerHasRumble(controller_) : SDL_JoystickHasRumble(joystick_);
}

void Joystick::SetVibration(int motor, float strength) {
  if (motor < 0 || motor > 1) return;
  // NaN counts as off; anything beyond full is full, never wrapped round the 16-bit level.
  motors_[static_cast<size_t>(motor)] = std::isnan(strength) ? 0.0f : std::clamp(strength, 0.0f, 1.0f);
  SendRumble();
}

void Joystick::SetVibration(float left, float right) {
  motors_[0] = std::isnan(left) ? 0.0f : std::clamp(left, 0.0f, 1.0f);
  motors_[1] = std::isnan(right) ? 0.0f : std::clamp(right, 0.0f, 1.0f);
  SendRumble();
}

float Joystick::GetVibration(int motor) const {
  return motor >= 0 && motor <= 1 ? motors_[static_cast<size_t>(motor)] : 0.0f;
}

void Joystick::StopVibration() {
  motors_ = {0.0f, 0.0f};
  SendRumble();
}

void Joystick::SendRumble() {
  Uint16 low = MotorLevel(motors_[0]);
  Uint16 high = MotorLevel(motors_[1]);
  // Both levels at zero stop the motors, and a stop needs no duration or renewal.
  Uint32 duration = (low || high) ? kRumbleMilliseconds : 0;
  if (controller_) {
    SDL_GameControllerRumble(controller_, low, high, duration);
  } else {
    SDL_JoystickRumble(joystick_, low, high, duration);
  }
  // Any send restarts the wait: a strength set at 2.0 s is renewed by the first update at or after
  // 2.5 s.
  lastRumbleSent_ = now_;
}

}  // namespace engine
