#pragma once
// The graphics quality a fresh install starts with, from the operating system's API level.

namespace game {

class BrimbleDefaultQualitySetting {
 public:
  // 1 above API level 23, else 0.
  static int getDefaultQualitySetting();
};

}  // namespace game
