/*
 * Names three layers; run it before CarRigBuilder, which looks up "Wheel" by name.
 */
#include "game/vehicle/body/CarLayers.h"

#include "engine/physics/Layers.h"

namespace game {

void CarLayers::NameLayers() {
  engine::Layers::SetName(kCar, "Car");
  engine::Layers::SetName(kWater, "Water");
  engine::Layers::SetName(kWheel, "Wheel");
}

}  // namespace game
