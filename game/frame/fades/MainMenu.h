#pragma once
// Loads the overworld (scene 6) in the background as soon as it starts, and lets it replace the
// current scene when it is ready.

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace game {

class MainMenu : public engine::Behaviour {
 public:
  static constexpr int kOverworldScene = 6;

  void Start() override;

 private:
  engine::Routine LoadOverworld();
  std::shared_ptr<engine::AsyncOperation> async_;
};

}  // namespace game
