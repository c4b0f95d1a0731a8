#pragma once
// Debug-build scene hot keys: "1" DriftTrack1, "2" Menu, "3" MenuWorld, "0" EmptyTest, each then
// a clean-up; "C" the clean-up alone. One persistent instance; a later copy removes itself.

#include <functional>

#include "engine/core/Object.h"

namespace game {

class TestSceneLoader : public engine::Behaviour {
 public:
  // Whether a key went down this frame ('0'..'9', 'C'). Nothing is pressed until the keyboard is
  // wired here.
  static std::function<bool(char key)> keyWentDown;
  static TestSceneLoader* instance() { return _instance.get(); }

  void Start() override;
  void Update() override;
  static void Cleanup();
  static int cleanupCount() { return cleanups_; }

 private:
  static engine::Ref<TestSceneLoader> _instance;
  static int cleanups_;
};

}  // namespace game
