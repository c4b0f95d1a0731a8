#pragma once
// The car's ties to the services around it: the player's input actions, the mouse, the settings
// store, the sound effects and the replay recorder. Each tie is one function that a test may
// replace. By default the actions come from input player 0 of the world's input service, the
// settings from the save store, the sound effects from the sound service, the effects volume from
// the settings store, the player car from the running scene, and the recorder is the replay
// manager; the plain mouse and axis input are not wired yet and answer "nothing".

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class World;
}  // namespace engine

namespace game {

class CarController;

struct ReplayInputs {
  float throttle = 0.0f, brake = 0.0f, steering = 0.0f, handbrake = 0.0f;
  int32_t gear = 0;
};

struct VehicleServices {
  // Input player 0: the raw value of a named action, and whether its button went down this frame.
  std::function<float(std::string_view action)> actionValue;
  std::function<bool(std::string_view action)> actionPressedThisFrame;
  // Input player 0: the processed value of a named action (eased in and out like a stick).
  std::function<float(std::string_view action)> actionAxis;
  // The raw keyboard arrow keys, held this frame.
  enum class Arrow { Left, Right, Up, Down };
  std::function<bool(Arrow key)> arrowKey;
  // Plain input (no mapping): a raw axis by name, the mouse buttons (0 left, 1 right, 2 middle),
  // the pointer's x in pixels and the screen's width in pixels.
  std::function<float(std::string_view axis)> rawAxis;
  std::function<bool(int button)> mouseButton;
  std::function<float()> mouseX;
  std::function<float()> screenWidth;
  // An int setting with its default; unwired: the save store.
  std::function<int32_t(std::string_view key, int32_t defaultValue)> getInt;
  // Sound effect by number; skipped without a sound service.
  std::function<void(int effect)> playSoundEffect;
  // The player's effects volume, 0..1; unwired: full volume.
  std::function<float()> effectsVolume;
  // The player car's speed along its own forward axis, m/s (the overworld's car, else the running
  // event's, else the drive-only scene's); 0 without one.
  std::function<float()> playerCarForwardSpeed;
  // The replay recorder: whether it plays back, the recorded inputs, and the hand-over of the
  // inputs a car used in this physics step. Default: the replay manager's instance.
  std::function<bool()> replayIsPlayback;
  std::function<bool(ReplayInputs& out)> overrideInputForPlayback;
  std::function<void(CarController* car, float throttle, float steering, float brake, float handbrake, int32_t gear)>
      updatePlayerInputs;

  // The current world's ties (see GameServices); a new world starts with the defaults.
  static VehicleServices& Get();
  // A given world's ties. A car keeps its own world's at set-up: the ties live as long as the
  // world, and a test that rewires them changes them in place.
  static VehicleServices& Of(engine::World& world);
  // Back to the defaults.
  static void Reset();

  // What the car reads, with the unwired answers.
  float ActionValue(std::string_view action) const { return actionValue ? actionValue(action) : 0.0f; }
  bool ActionPressed(std::string_view action) const {
    return actionPressedThisFrame ? actionPressedThisFrame(action) : false;
  }
  float ActionAxis(std::string_view action) const { return actionAxis ? actionAxis(action) : 0.0f; }
  bool ArrowKey(Arrow key) const { return arrowKey ? arrowKey(key) : false; }
  float RawAxis(std::string_view axis) const { return rawAxis ? rawAxis(axis) : 0.0f; }
  bool MouseButton(int button) const { return mouseButton ? mouseButton(button) : false; }
  float MouseX() const { return mouseX ? mouseX() : 0.0f; }
  float ScreenWidth() const { return screenWidth ? screenWidth() : 0.0f; }
  int32_t GetInt(std::string_view key, int32_t defaultValue) const;
  void PlaySoundEffect(int effect) const {
    if (playSoundEffect) playSoundEffect(effect);
  }
  float EffectsVolume() const { return effectsVolume ? effectsVolume() : 1.0f; }
  float PlayerCarForwardSpeed() const { return playerCarForwardSpeed ? playerCarForwardSpeed() : 0.0f; }
  bool ReplayIsPlayback() const { return replayIsPlayback ? replayIsPlayback() : false; }
  bool OverrideInputForPlayback(ReplayInputs& out) const {
    return overrideInputForPlayback ? overrideInputForPlayback(out) : false;
  }
  void UpdatePlayerInputs(CarController* car, float throttle, float steering, float brake, float handbrake,
                          int32_t gear) const {
    if (updatePlayerInputs) updatePlayerInputs(car, throttle, steering, brake, handbrake, gear);
  }
};

}  // namespace game
