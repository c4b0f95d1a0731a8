// Feeds the car-setup text reader with arbitrary bytes: applying any text to a whole car must
// end with the loading flag down and the gear array within its bounds, and a key the writer sets
// must read back. Then the drive-test car starts on the same text on the test surface and drives
// a second with the throttle down and the wheel turned, so a text that makes the car's start-up
// or its step loop for ever is found (by the fuzzer's per-input time-out).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/body/AerodynamicResistance.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/control/ForceFeedback.h"
#include "game/vehicle/body/FuelTank.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/setup/SetupText.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "game/vehicle/wheel/Wheel.h"
#include "game/vehicle/body/Wing.h"

namespace {

struct FuzzCar {
  engine::World world;
  game::Setup* setup = nullptr;
  game::Drivetrain* drivetrain = nullptr;
  FuzzCar() {
    game::VehicleServicesWiring::Headless();
    world.BeginBuild();
    engine::GameObject* root = world.CreateObject("FuzzCar");
    root->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    root->AddComponent<game::CarDynamics>()->controller = game::CarDynamics::Controller::axis;
    auto* axles = root->AddComponent<game::Axles>();
    game::Wheel* wheels[4];
    for (int k = 0; k < 4; ++k) {
      wheels[k] = world.CreateObject("wheel" + std::to_string(k), &root->transform())->AddComponent<game::Wheel>();
      wheels[k]->wheelPos = static_cast<game::WheelPos>(k);
      wheels[k]->SetEnabled(false);
    }
    axles->frontAxle.leftWheel = wheels[0];
    axles->frontAxle.rightWheel = wheels[1];
    axles->rearAxle.leftWheel = wheels[2];
    axles->rearAxle.rightWheel = wheels[3];
    axles->otherAxles.resize(1);
    drivetrain = root->AddComponent<game::Drivetrain>();
    root->AddComponent<game::AxisCarController>();
    root->AddComponent<game::ForceFeedback>();
    root->AddComponent<game::Arcader>();
    root->AddComponent<game::AerodynamicResistance>();
    world.CreateObject("wing", &root->transform())->AddComponent<game::Wing>();
    world.CreateObject("tank", &root->transform())->AddComponent<game::FuelTank>();
    setup = root->AddComponent<game::Setup>();
    world.EndBuild();
    setup->filePath = "fuzz.txt";
  }
};

// The drive-test car on its surface in a world of its own, started on `text` and driven for
// `steps` physics steps.
void DriveOn(const std::string& text, int steps) {
  engine::World world;
  world.MakeCurrent();
  game::ScriptedDriver driver;
  driver.throttle = 1.0f;
  driver.steer = 0.5f;
  game::VehicleServicesWiring::Driven([&driver] { return driver; });
  game::DriveTest::BuildSurface(world, false);
  engine::GameObject* root = game::DriveTest::SpawnCar();
  auto* setup = root->GetComponent<game::Setup>();
  auto* drivetrain = root->GetComponent<game::Drivetrain>();
  if (!setup || !drivetrain) std::abort();
  setup->filePath.clear();
  setup->ApplySetupText(text);
  for (int k = 0; k < steps; ++k) {
    do {
      world.Tick(1.0f / 64.0f);
    } while (world.time().fixedStepsThisFrame == 0);
  }
  // The engine's set-up (its peak scans and idle search) ran on the text.
  if (!drivetrain->setUpDone()) std::abort();
  // Nothing keeps asking the driver, which ends here.
  game::VehicleServicesWiring::Headless();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  engine::Log::SetEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzCar car;
  std::string text(reinterpret_cast<const char*>(data), size);
  car.setup->ApplySetupText(text);
  if (car.setup->loadingSetup || car.drivetrain->gearRatios.size() > 22) std::abort();

  game::SetupText::SaveValue(text, "fuzzKey", "7", "fuzzSection");
  if (game::SetupText::Trim(game::SetupText::LoadValue(text, "fuzzKey", "fuzzSection")) != "7") std::abort();

  DriveOn(std::string(reinterpret_cast<const char*>(data), size), 50);
  return 0;
}
