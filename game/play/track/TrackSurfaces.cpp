#include "game/play/track/TrackSurfaces.h"

#include "game/scenes/DriveTestScene.h"

namespace game {

std::shared_ptr<engine::PhysicsMaterial> TrackSurfaces::Find(std::string_view name) {
  // The drive-test surface's materials are the ones the car's surface list is set up for.
  if (name == "Asphalt") return DriveTest::Asphalt();
  if (name == "Grass") return DriveTest::Grass();
  return nullptr;
}

void TrackSurfaces::Configure(CarDynamics& car) { DriveTest::ConfigureSurfaces(car); }

}  // namespace game
