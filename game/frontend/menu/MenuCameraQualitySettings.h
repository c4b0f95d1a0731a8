#pragma once
// The main menu camera's quality look: names the saved graphics quality in the log.

#include <string>

#include "engine/core/Object.h"

namespace game {

class MenuCameraQualitySettings : public engine::Behaviour {
 public:
  // The log line for a saved quality value: "ultra low settings" (0) to "high settings" (3).
  static std::string QualityLine(int value);
  void Start() override;
};

}  // namespace game
