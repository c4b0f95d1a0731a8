#pragma once
// Menu objects that only console builds show or hide. On this platform the console-only exit and
// sign-in objects hide themselves, and the two exit-button switches leave their buttons alone.

#include "engine/core/Object.h"

namespace game {

class EnableOptionsExitUWP : public engine::Behaviour {
 public:
  void Awake() override;
};

class EnableSignInButtonOnConsole : public engine::Behaviour {
 public:
  // The console sign-in button's hand-over; unused here.
  engine::Ref<engine::GameObject> labelOne, labelTwo, toHijack, toSelect, optionalExitButton;
  void Awake() override;
};

class DisableExitButtonOnConsole : public engine::Behaviour {};
class DisableQuitToDesktopOnPS4 : public engine::Behaviour {};

}  // namespace game
