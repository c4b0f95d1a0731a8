#pragma once
// The touch buttons of a replay being watched, on the replay overlay, asked once a frame. Play/
// pause, change camera and back answer true on the frame they were pressed; hide answers true on
// the frame the hide button or the show region (which covers the screen while the overlay is
// hidden) was pressed. The engine's buttons report presses, not holds, so rewind and fast-forward
// are latches: a press starts them, the next press stops them. With no touch controls in the
// scene every query answers false or 0.

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace game {

class TouchReplayControls : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> playPause, changeCamera, back, hide;
  engine::Ref<engine::GameObject> show;  // The full-screen region, a button too
  engine::Ref<engine::Button> fastForward, rewind;

  static bool getPlayPause();
  static bool getChangeCamera();
  static bool getBack();
  static bool getHide();
  static bool getRewind();
  static float getFastForward();

  int ExecutionOrder() const override { return -300; }  // Before the replay manager reads it
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // This frame's answers.
  bool playPausePressed = false, changeCameraPressed = false, backPressed = false, hidePressed = false,
       showPressed = false;
  bool rewindHeld = false, fastForwardHeld = false;

 private:
  // Presses since the last frame.
  bool playPauseWas_ = false, changeCameraWas_ = false, backWas_ = false, hideWas_ = false, showWas_ = false;
  bool rewindWas_ = false, fastForwardWas_ = false;
};

}  // namespace game
