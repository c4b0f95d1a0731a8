#pragma once
// The car-setup text's component. The drivetrain waits for it: while an enabled Setup is still
// loading its text, the engine's figures are not computed. Reading and applying the text come
// with the setup text's own code.

#include <string>

#include "engine/core/Object.h"

namespace game {

class Setup : public engine::Behaviour {
 public:
  bool loadingSetup = false;  // True from creation until the text has been applied
};

}  // namespace game
