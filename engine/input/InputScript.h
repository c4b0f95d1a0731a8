#pragma once
// Scripted input: a timeline of key presses, pad buttons, action values, touches and tilt that
// replaces the player (`--input FILE`; the tests use it too). It drives the same paths as the
// devices: keys and touches become the window's key and finger events, pad lines move a virtual
// SDL pad (attached on its first line), tilt replaces the device's acceleration, and action lines
// set an action of player 0 directly (counted only while an enabled map holds the action).
//
// One event per line; blank lines and everything after "#" are ignored:
//
//     WHEN  TARGET  VALUE...
//
// WHEN is a frame number (`120`: the frame whose frame count is 120, the first frame is 1) or a
// time in seconds with an "s" (`1.5s`: the first frame whose unscaled time has reached 1.5 s;
// with the fixed 1/64 s frame that is frame 96). Lines may come in any order; lines due in the
// same frame apply in file order. TARGET and VALUE:
//
//     key:NAME      0|1         a key by its SDL name: key:Left, key:Space, key:Escape, key:W
//     pad:BUTTON    0|1         a pad button by its SDL name: pad:a, pad:start, pad:leftshoulder
//     pad:AXIS      -1..1       a pad axis: pad:leftx (right positive), pad:lefty (up positive),
//                               pad:righttrigger (0..1)
//     pad           connect|disconnect
//     touch:N       X Y | up    finger N (0..9) down or moved to X, Y (0..1 across the window), or lifted
//     tilt          X Y Z       device acceleration in g (lying flat: 0 0 -1)
//     ACTION        -1..1       an action of player 0: Throttle 1, "Next Song" 1 (quotes for spaces)
//
// A malformed line is refused with its line number and nothing of the file is used.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputMapLibrary;

struct ScriptEvent {
  enum class Kind { Key, PadButton, PadAxis, PadConnect, PadDisconnect, TouchMove, TouchUp, Tilt, Action };
  int line = 0;
  bool bySeconds = false;
  int64_t frame = 0;      // When !bySeconds
  double seconds = 0.0;   // When bySeconds
  Kind kind = Kind::Action;
  std::string name;       // Action name
  int index = 0;          // Scancode, pad button or axis, finger
  float values[3] = {0.0f, 0.0f, 0.0f};
};

struct InputScript {
  std::vector<ScriptEvent> events;

  // Parses a timeline. When `actions` is given, action names must be among them. On failure
  // returns nothing and sets `error` to "line N: reason".
  static std::optional<InputScript> Parse(std::string_view text, const InputMapLibrary* actions, std::string& error);
};

}  // namespace engine
