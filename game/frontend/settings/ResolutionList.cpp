/*
 * Holds a constant table of display sizes with a range-checked lookup, and a component that has
 * SettingsManager handle the fullscreen setting when it wakes.
 */
#include "game/frontend/settings/ResolutionList.h"

#include "game/frame/settings/SettingsManager.h"

namespace game {

const std::vector<engine::DisplayMode>& ResolutionList::GetList() {
  static const std::vector<engine::DisplayMode> list = {
      {0, 0},       {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},  {1280, 960},  {1280, 1024},
      {1360, 768},  {1366, 768},  {1400, 1050}, {1440, 1050}, {1440, 900},  {1600, 900},  {1600, 1024},
      {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1080}, {2560, 1440}};
  return list;
}

engine::DisplayMode ResolutionList::GetResolution(int index) {
  const auto& list = GetList();
  // The negative test has to precede the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(list.size())) return {};
  return list[static_cast<size_t>(index)];
}

void CheckIfFullScreen::Awake() { SettingsManager::SetFullscreen(); }

}  // namespace game
