/*
 * Assembles one car in its own world and keeps raw pointers to its parts, which the world's
 * objects hold. The constructor installs the headless services first, then creates the root, the
 * four wheels, the wing and the tank between BeginBuild and EndBuild. The services read `settings`
 * through the fixture, so a test can fill the map after construction, as long as it does so before
 * the text is applied. The destructor resets the services, which ends their use of this fixture.
 */
#pragma once
// A car with every part the setup text can reach, built in one batch and never stepped unless a
// test ticks it: the tests apply texts and read the parts' fields. The player's settings come
// from a table the test fills.

#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/body/AerodynamicResistance.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/control/ForceFeedback.h"
#include "game/vehicle/body/FuelTank.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "game/vehicle/wheel/Wheel.h"
#include "game/vehicle/body/Wing.h"

namespace testcar {

struct SetupCar {
  engine::World world;
  engine::GameObject* root = nullptr;
  engine::Rigidbody* body = nullptr;
  game::CarDynamics* dynamics = nullptr;
  game::Axles* axles = nullptr;
  game::Drivetrain* drivetrain = nullptr;
  game::AxisCarController* controller = nullptr;
  game::ForceFeedback* forceFeedback = nullptr;
  game::Arcader* arcader = nullptr;
  game::AerodynamicResistance* aero = nullptr;
  game::Wing* wing = nullptr;
  game::FuelTank* tank = nullptr;
  game::Setup* setup = nullptr;
  game::Wheel* wheels[4] = {};
  // The transparent comparator lets the lookup below call find with a string_view, without
  // building a std::string first.
  std::map<std::string, int, std::less<>> settings;  // The player's settings; missing: default

  // Without a setup, `setup` stays null and the car keeps the values it was built with.
  explicit SetupCar(bool withSetup = true) {
    // The lambda holds `this` and searches the map on each call, so later changes to `settings`
    // are seen. The fixture must therefore stay at its address: a copied or moved one would leave
    // the lookup on the old object.
    game::VehicleServicesWiring::Headless([this](std::string_view key, int32_t def) {
      auto it = settings.find(key);
      return it == settings.end() ? def : it->second;
    });
    world.BeginBuild();
    root = world.CreateObject("SetupCar");
    body = root->AddComponent<engine::Rigidbody>();
    body->SetMass(1200.0f);
    body->SetUseGravity(false);
    root->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
    dynamics = root->AddComponent<game::CarDynamics>();
    dynamics->controller = game::CarDynamics::Controller::axis;
    axles = root->AddComponent<game::Axles>();
    const char* names[4] = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
    // The index is also the WheelPos value, so the names must stay in that enum's order: 0 and 1
    // go to the front axle below, 2 and 3 to the rear.
    for (int k = 0; k < 4; ++k) {
      engine::GameObject* object = world.CreateObject(names[k], &root->transform());
      wheels[k] = object->AddComponent<game::Wheel>();
      wheels[k]->wheelPos = static_cast<game::WheelPos>(k);
      wheels[k]->SetEnabled(false);
    }
    axles->frontAxle.leftWheel = wheels[0];
    axles->frontAxle.rightWheel = wheels[1];
    axles->rearAxle.leftWheel = wheels[2];
    axles->rearAxle.rightWheel = wheels[3];  // The axles fill their wheel lists in Awake
    drivetrain = root->AddComponent<game::Drivetrain>();
    controller = root->AddComponent<game::AxisCarController>();
    forceFeedback = root->AddComponent<game::ForceFeedback>();
    arcader = root->AddComponent<game::Arcader>();
    aero = root->AddComponent<game::AerodynamicResistance>();
    wing = world.CreateObject("wing", &root->transform())->AddComponent<game::Wing>();
    tank = world.CreateObject("tank", &root->transform())->AddComponent<game::FuelTank>();
    if (withSetup) setup = root->AddComponent<game::Setup>();
    world.EndBuild();
  }
  ~SetupCar() { game::VehicleServices::Reset(); }
};

}  // namespace testcar
