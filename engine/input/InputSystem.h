#pragma once
// The input service of a world: devices on SDL2 and the input-mapping layer above them.
//
// Devices: the keyboard (from the window's key events), game pads and joysticks (SDL's
// game-controller subsystem, which needs no window), touches (the window's finger events), and
// tilt. The service starts SDL's joystick, game-controller, sensor and haptic subsystems itself
// and pumps SDL's device events at the start of every frame, so pads work headless too. Linux
// has no device tilt sensor in SDL2: tilt comes from the first pad with an accelerometer, else
// from the arrow keys (a device tipped fully to that side), unless a script sets it.
//
// Every frame, before any game code runs (BeginFrame), in order:
//   1. the --input timeline applies what is due this frame (through the same paths as devices);
//   2. SDL device events are pumped and handled (pads connect and disconnect here);
//   3. keyboard, pad, touch and virtual-controller state is fixed for the frame;
//   4. controller connected and disconnected handlers run;
//   5. every player's actions are evaluated.

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL_scancode.h>

#include "engine/core/World.h"
#include "engine/input/CustomController.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/input/Player.h"
#include "engine/math/Math.h"

namespace engine {

using Key = SDL_Scancode;   // Keys by position: SDL_SCANCODE_LEFT, SDL_SCANCODE_ESCAPE, ...

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int64_t fingerId = 0;
  Vec2 position{0.0f};            // Pixels in the window, from the top left (normalised when no window)
  Vec2 normalizedPosition{0.0f};  // 0..1 across the window, from the top left
  TouchPhase phase = TouchPhase::Began;
};

struct ControllerStatusChanged {
  ControllerType type = ControllerType::Joystick;
  int controllerId = 0;
  std::string name;
};

class VirtualPad;

class InputSystem final : public System {
 public:
  InputSystem();
  ~InputSystem() override;

  void HandleEvent(World& world, const SDL_Event& event) override;
  void BeginFrame(World& world) override;

  // Keyboard (raw keys).
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;   // Went down this frame
  bool GetKeyUp(Key key) const;     // Went up this frame
  bool anyKey() const;
  bool anyKeyDown() const;
  // Mouse buttons (0 left, 1 right, 2 middle): went down this frame.
  bool GetMouseButtonDown(int button) const;

  // Pads and joysticks; pointers stay valid until the device's disconnect is handled.
  std::vector<Joystick*> joysticks() const;
  int joystickCount() const { return static_cast<int>(joysticks_.size()); }
  Joystick* FindJoystick(int id) const;
  bool devicesAvailable() const { return devicesStarted_; }  // SDL's pad subsystem is running

  // Touches on the screen this frame.
  int touchCount() const { return static_cast<int>(frameTouches_.size()); }
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& touches() const { return frameTouches_; }
  // Touch screens the system knows of (none without a window); scripted touches need none.
  int touchDeviceCount() const;

  // Device tilt in units of g, with the device's axes (x right, y up the screen, z out of it):
  // lying flat, face up, it reads (0, 0, -1).
  Vec3 acceleration() const { return acceleration_; }
  void SetScriptedAcceleration(std::optional<Vec3> acceleration) { scriptedAcceleration_ = acceleration; }

  // The input-mapping layer. The service starts with no actions and no maps: the game gives it
  // its own with UseLibrary, which replaces the library and reloads the player's maps.
  InputMapLibrary& library() { return library_; }
  void UseLibrary(InputMapLibrary library);
  Player& player(int id = 0);   // The game has one local player, 0; other ids answer player 0
  int playerCount() const { return 1; }
  CustomController& touchController() { return *touch_; }
  CustomController* FindCustomController(int id) const;

  // Controller connected and disconnected events, raised in BeginFrame; returns a handle.
  using ControllerHandler = std::function<void(const ControllerStatusChanged&)>;
  int AddControllerConnectedHandler(ControllerHandler handler);
  int AddControllerDisconnectedHandler(ControllerHandler handler);
  void RemoveHandler(int handle);

  // The scripted input timeline (--input).
  void SetScript(InputScript script);
  bool LoadScript(const std::string& file, std::string& error);
  bool scriptFinished() const;
  VirtualPad* scriptedPad() const { return scriptPad_.get(); }

 private:
  friend class Player;
  void ApplyScript(World& world);
  void PumpDevices(World& world);
  void OpenDevice(int deviceIndex, bool asController);
  void CloseDevice(int instanceId);
  void UpdateTouches();
  void UpdateAcceleration();
  void Dispatch(World& world, const SDL_Event& event);

  bool devicesStarted_ = false;
  uint32_t startedSubsystems_ = 0;

  // Keyboard: live state from events, and the state fixed for this frame.
  std::bitset<SDL_NUM_SCANCODES> keysHeld_, keysDownLatch_, keysUpLatch_;
  std::bitset<SDL_NUM_SCANCODES> frameHeld_, frameDown_, frameUp_;
  static constexpr int kMouseButtons = 3;
  std::bitset<kMouseButtons> mouseDownLatch_, frameMouseDown_;

  std::vector<std::unique_ptr<Joystick>> joysticks_;
  std::vector<Touch> touches_, frameTouches_;
  Vec3 acceleration_{0.0f, 0.0f, -1.0f};
  std::optional<Vec3> scriptedAcceleration_;

  InputMapLibrary library_;
  std::unique_ptr<CustomController> touch_;
  std::unique_ptr<Player> player_;

  struct Handler {
    int handle;
    bool connected;
    ControllerHandler fn;
  };
  std::vector<Handler> handlers_;
  int nextHandle_ = 1;
  std::vector<std::pair<bool, ControllerStatusChanged>> pendingStatus_;

  // The timeline's events by when they are due, frame lines and seconds lines apart (a frame
  // number and a time only meet at run time), each consumed from its front.
  InputScript script_;
  std::vector<std::pair<int64_t, size_t>> byFrame_;   // (frame, event)
  std::vector<std::pair<double, size_t>> bySeconds_;  // (seconds, event)
  size_t nextByFrame_ = 0, nextBySeconds_ = 0;
  std::vector<size_t> dueScript_;
  std::unique_ptr<VirtualPad> scriptPad_;
};

// Short calls for game code: the input service of the current world.
namespace Input {
InputSystem& system();
Player& player(int id = 0);
bool GetKey(Key key);
bool GetKeyDown(Key key);
bool GetKeyUp(Key key);
bool anyKeyDown();
bool GetMouseButtonDown(int button);
int touchCount();
int touchDeviceCount();
const Touch& GetTouch(int index);
Vec3 acceleration();
int joystickCount();
}  // namespace Input

}  // namespace engine
