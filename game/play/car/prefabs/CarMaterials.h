#pragma once
// The car paints: the nine shared materials "Materials/" + colour + "Legacy" that the car manager
// and the colour component load by path, and the livery paints the car models are drawn with
// (whose per-renderer copies the car manager swaps for the shared ones by name). White answers
// both as "whiteLegacy" and as "WhiteLegacy".

#include <memory>
#include <string_view>

#include "engine/render/Material.h"

namespace game {

namespace CarMaterials {
// Registers the nine shared paints under their paths (again after Materials::Clear).
void Register();
// The livery paint of one of the nine names ("white", "Blue", ... "Yellow"); white for any other.
std::shared_ptr<engine::Material> LiveryPaint(std::string_view name);
}  // namespace CarMaterials

}  // namespace game
