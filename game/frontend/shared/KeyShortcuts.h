#pragma once
// Key shortcuts of the front end: Return continues to the overworld (a faded change to scene 6),
// Escape ends the game.

#include "engine/core/Object.h"

namespace game {

class ReturnKeyContinue : public engine::Behaviour {
 public:
  void Update() override;
};

class Exit : public engine::Behaviour {
 public:
  void Update() override;
};

}  // namespace game
