#pragma once
// The review prompt. Its start-up hook runs after the first scene has loaded; the launch metrics
// and the prompt itself come with the review flow.

namespace game {

class BrimbleReviews {
 public:
  static void Initialize();  // Start-up hook, after the first scene
  static bool IsInitialized() { return initialized_; }

 private:
  static bool initialized_;
};

}  // namespace game
