#pragma once
// Chooses the main menu's opening page: the event page when the player left an event started
// there, else the main page.

#include "engine/core/Object.h"

namespace game {

class CheckCameraPosition : public engine::Behaviour {
 public:
  // After the event system has selected its first control, before the pages' buttons start.
  int ExecutionOrder() const override { return 10; }
  void Start() override;
};

}  // namespace game
