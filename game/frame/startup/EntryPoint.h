#pragma once
// The start of the game. Boot scene 0 (LoadEntryPoint) hands over at once to the entry scene 1,
// whose EntryPoint creates the long-lived platform and event-challenge services, waits (at most
// about 3 s of frame time) for the save to load, switches on the scene's group of service
// objects and loads the main menu, scene 40.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class EntryPoint : public engine::Behaviour {
 public:
  static constexpr int kMainMenuScene = 40;
  static constexpr int kTargetFrameRate = 200;
  static constexpr float kSaveWaitLimit = 3.0f;  // s of frame time

  engine::Ref<engine::GameObject> singletons;  // The scene's service objects, switched on last

  void Awake() override;

  float timer() const { return timer_; }
  // Nothing in the game reads this yet; the analytics start comes with the tracking service.
  bool trackingAllowed() const { return trackingAllowed_; }

 private:
  engine::Routine WaitForSaveLoad();
  engine::Routine InitTrackingAfterGdprInit();
  float timer_ = 0.0f;
  bool trackingAllowed_ = true;
};

// Boot scene 0: loads the entry scene directly.
class LoadEntryPoint : public engine::Behaviour {
 public:
  static constexpr int kEntryScene = 1;
  void Awake() override;
};

}  // namespace game
