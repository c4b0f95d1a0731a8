/*
 * Writes one line to the log when the menu camera starts, naming the saved graphics quality; it
 * reads the setting and changes nothing.
 */
#include "game/frontend/menu/MenuCameraQualitySettings.h"

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"

namespace game {

std::string MenuCameraQualitySettings::QualityLine(int value) {
  switch (value) {
    case 0: return "ultra low settings";
    case 1: return "low settings";
    case 2: return "med settings";
    case 3: return "high settings";
    // Values outside 0 to 3, negative ones included, end here instead of failing.
    default: return "unknown quality setting";
  }
}

void MenuCameraQualitySettings::Start() {
  BrimbleDebug::Log(QualityLine(SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL, 2)));
}

}  // namespace game
