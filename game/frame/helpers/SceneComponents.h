#pragma once
// Small components that scenes carry.

#include "engine/core/Object.h"

namespace game {

// Turns its object about the world's up axis, 100 degrees per second of game time.
class SpinObject : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;
  void Update() override;
};

// Hides its object when it first starts; showing it again later keeps it shown.
class StartInActive : public engine::Behaviour {
 public:
  void Start() override;
};

// Markers without behaviour of their own. Nothing in the game creates them yet; the menu and
// overworld scenes will carry them.
class ApplicationFocusManager : public engine::Behaviour {};
class MainMenuManager : public engine::Behaviour {};
class MenuNavigator : public engine::Behaviour {};

}  // namespace game
