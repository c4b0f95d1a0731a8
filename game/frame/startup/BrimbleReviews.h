#pragma once
// The review prompt. Its start-up hook runs after the first scene has loaded; the launch metrics
// and the prompt itself come with the review flow.

#include "game/GameServices.h"

namespace game {

class BrimbleReviews {
 public:
  static void Initialize();  // Start-up hook, after the first scene
  static bool IsInitialized() { return initialized_; }

 private:
  static inline const WorldLocal<bool> initialized_;
};

}  // namespace game
