#pragma once
// The touch buttons of a replay being watched, asked once a frame. No scene has touch replay
// controls yet, so every query answers false or 0.

namespace game {

struct TouchReplayControls {
  static bool getPlayPause() { return false; }
  static bool getChangeCamera() { return false; }
  static bool getBack() { return false; }
  static bool getHide() { return false; }
  static bool getRewind() { return false; }
  static float getFastForward() { return 0.0f; }
};

}  // namespace game
