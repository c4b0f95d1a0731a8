#pragma once
// Two small course pieces: a volume below the course that puts fallen blocks and tyres to sleep,
// and a landing that rings a bell when anything lands on it.

#include <cstdint>

#include "engine/core/Object.h"

namespace game {

class DestroyBlocksBelow : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

class BoxLanding : public engine::Behaviour {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  int32_t soundIndex = 1;
};

}  // namespace game
