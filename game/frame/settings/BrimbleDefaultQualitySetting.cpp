/*
 * Picks the quality index used when none is saved and logs the choice: API level 23 gives 0, level
 * 24 gives 1.
 */
#include "game/frame/settings/BrimbleDefaultQualitySetting.h"

#include "engine/core/Application.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

int BrimbleDefaultQualitySetting::getDefaultQualitySetting() {
  int level = engine::Application::apiLevel();
  bool low = level < 24;
  BrimbleDebug::Log("Android Version: " + std::to_string(level) + " , Low settings: " + (low ? "True" : "False"));
  return level > 23 ? 1 : 0;
}

}  // namespace game
