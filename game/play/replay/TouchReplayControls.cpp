/*
 * Turns button clicks into per-frame answers in two stages. Listeners added in Start only set the
 * private flags; Update then copies them to the public fields, flips the two latches and clears
 * the flags. The static queries read those public fields from the controls started last, so an
 * answer holds from one Update to the next.
 */
#include "game/play/replay/TouchReplayControls.h"

#include "game/GameServices.h"

namespace game {

namespace {
// The last controls started in this world.
const WorldLocal<engine::Ref<TouchReplayControls>> instance;

const TouchReplayControls* Current() { return instance.get(); }

}  // namespace

bool TouchReplayControls::getPlayPause() { return Current() && Current()->playPausePressed; }
bool TouchReplayControls::getChangeCamera() { return Current() && Current()->changeCameraPressed; }
bool TouchReplayControls::getBack() { return Current() && Current()->backPressed; }
bool TouchReplayControls::getHide() { return Current() && (Current()->hidePressed || Current()->showPressed); }
bool TouchReplayControls::getRewind() { return Current() && Current()->rewindHeld; }
float TouchReplayControls::getFastForward() { return Current() && Current()->fastForwardHeld ? 1.0f : 0.0f; }

void TouchReplayControls::Start() {
  instance = this;
  // The listener holds a Ref, not a bare pointer, and checks it on each click, since the button
  // may outlive these controls.
  auto hook = [this](engine::Button* button, bool TouchReplayControls::*was) {
    if (!button) return;
    button->onClick.AddListener([ref = engine::Ref<TouchReplayControls>(this), was] {
      if (TouchReplayControls* self = ref.get()) self->*was = true;
    });
  };
  hook(playPause.get(), &TouchReplayControls::playPauseWas_);
  hook(changeCamera.get(), &TouchReplayControls::changeCameraWas_);
  hook(back.get(), &TouchReplayControls::backWas_);
  hook(hide.get(), &TouchReplayControls::hideWas_);
  hook(rewind.get(), &TouchReplayControls::rewindWas_);
  hook(fastForward.get(), &TouchReplayControls::fastForwardWas_);
  if (engine::GameObject* region = show.get()) hook(region->GetComponent<engine::Button>(), &TouchReplayControls::showWas_);
}

void TouchReplayControls::Update() {
  playPausePressed = playPauseWas_;
  changeCameraPressed = changeCameraWas_;
  backPressed = backWas_;
  hidePressed = hideWas_;
  showPressed = showWas_;
  if (rewindWas_) {
    rewindHeld = !rewindHeld;
    if (rewindHeld) fastForwardHeld = false;
  }
  // Handled after rewind, so fast-forward wins when both were pressed in one frame: rewind goes
  // on, then fast-forward goes on and clears it.
  if (fastForwardWas_) {
    fastForwardHeld = !fastForwardHeld;
    if (fastForwardHeld) rewindHeld = false;
  }
  playPauseWas_ = changeCameraWas_ = backWas_ = hideWas_ = showWas_ = rewindWas_ = fastForwardWas_ = false;
  // Hiding the overlay lays the show region over the screen; showing it takes the region away.
  if (engine::GameObject* region = show.get()) {
    if (hidePressed) region->SetActive(true);
    if (showPressed) region->SetActive(false);
  }
}

void TouchReplayControls::OnDestroy() {
  // Later controls may have replaced this one already; their registration must survive.
  if (instance.get() == this) instance.reset();
}

}  // namespace game
