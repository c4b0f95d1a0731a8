#pragma once
// The ground materials a track may use, by name, and the car's list of them: a car knows every
// surface a track can name.

#include <memory>
#include <string_view>

#include "engine/physics/PhysicsMaterial.h"

namespace game {

class CarDynamics;

namespace TrackSurfaces {
// The material of a surface name ("Asphalt", "Grass"); nullptr for a name no car knows.
std::shared_ptr<engine::PhysicsMaterial> Find(std::string_view name);
// Gives the car's surface list every track surface.
void Configure(CarDynamics& car);
}  // namespace TrackSurfaces

}  // namespace game
