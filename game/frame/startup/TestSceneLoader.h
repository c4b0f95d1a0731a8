#pragma once
// Debug-build scene hot keys: "1" DriftTrack1, "2" Menu, "3" MenuWorld, "0" EmptyTest, each then
// a clean-up; "C" the clean-up alone. One persistent instance; a later copy removes itself.

#include <functional>

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class TestSceneLoader : public engine::Behaviour {
 public:
  // Whether a key went down this frame ('0'..'9', 'C'); when set, it stands in for the keyboard
  // of the world's input service.
  static inline const WorldLocal<std::function<bool(char key)>> keyWentDown;
  static TestSceneLoader* instance() { return _instance.get(); }

  void Start() override;
  void Update() override;
  static void Cleanup();
  static int cleanupCount() { return cleanups_; }

 private:
  bool KeyWentDown(char key);
  static inline const WorldLocal<engine::Ref<TestSceneLoader>> _instance;
  static inline const WorldLocal<int> cleanups_;
};

}  // namespace game
