#pragma once
// Decides between touch and pad from the latest activity: a button pressed on the first pad
// switches to the pad (the touch controls hide), a finger on the screen switches back (the saved
// set shows again). The kind lasts the whole run, so a scene starts with the kind of the last
// activity. A run on a machine without a touch screen starts with the pad's kind, so keyboard
// and pad players see no touch buttons until they touch the screen.

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class TouchControlToggler : public engine::Behaviour {
 public:
  enum class ControlScheme { Touch = 0, Controller = 1 };

  static ControlScheme Initial();
  static inline const WorldLocal<ControlScheme> scheme{&TouchControlToggler::Initial};

  void Start() override;
  void Update() override;

 private:
  static void Apply();
};

}  // namespace game
