#pragma once
// The common base of the run's player-car and score managers.

namespace game {

class Manager {
 public:
  virtual ~Manager() = default;
};

}  // namespace game
