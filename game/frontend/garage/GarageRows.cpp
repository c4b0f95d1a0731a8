/*
 * Builds the garage's option rows in a column and, in a separate call, the car models. The rows
 * are linked to each other before the build is closed. The models get their names from
 * CarSelectOptions::kModelNames, which is the tie between the two halves.
 */
#include "game/frontend/garage/GarageRows.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/ui/OptionRowBuilder.h"
#include "game/frontend/garage/CarSelectOptions.h"
#include "game/frontend/garage/ColorSelectOptions.h"
#include "game/frontend/garage/LiverySelectOptions.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/car/prefabs/PlayerCarPrefabs.h"

namespace game {

engine::GameObject* BuildCarSelectRows(engine::World& world, engine::Transform* content) {
  world.BeginBuild();
  engine::Transform* rows = &FittedLayout(world, content, "GarageRows", {780.0f, 250.0f})->transform();
  // The car row first: its start step may correct the saved car, which the livery row then reads.
  CarSelectOptions* car = BuildOptionRow<CarSelectOptions>(world, rows, "CarRow", {0.0f, 90.0f});
  LiverySelectOptions* livery = BuildOptionRow<LiverySelectOptions>(world, rows, "LiveryRow", {0.0f, 0.0f});
  BuildOptionRow<ColorSelectOptions>(world, rows, "ColorRow", {0.0f, -90.0f});
  // Gives the car row its way to the livery row, whose names and index depend on the chosen car.
  car->liveryOptions = livery;
  world.EndBuild();
  return car->parentObject.get();
}

void BuildGarageModels(engine::World& world, engine::Transform* parent) {
  for (int car = 0; car < PlayerManager::kNumCars; ++car) {
    engine::GameObject* model =
        PlayerCarPrefabs::BuildModelOnly(world, car, CarSelectOptions::kModelNames[static_cast<size_t>(car)]);
    // A car without a model is passed over; the cars after it are still built.
    if (!model) continue;
    if (parent) model->transform().SetParent(parent, false);
    PlayerManager::ApplyBasePaints(model);
  }
}

}  // namespace game
