/*
 * Turns a colour index into a material path: 3 gives "Materials/NoirLegacy", 8 gives
 * "Materials/WhiteLegacy".
 */
#include "game/frontend/garage/CarColorStrings.h"

namespace game {

std::string CarColorStrings::MaterialPath(int index) {
  const char* name = carColors[static_cast<size_t>(IsColor(index) ? index : 0)];
  return std::string("Materials/") + name + "Legacy";
}

}  // namespace game
