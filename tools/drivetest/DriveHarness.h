#pragma once
// The drive-test tool's rig: a headless world with the test surface and the placeholder car,
// driven by inputs the manoeuvres set, stepped one physics step at a time.

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/VehicleServicesWiring.h"

namespace drivetest {

class DriveHarness {
 public:
  // With `setupText`, the car applies that setup text instead of its built-in one; with
  // `driftAssist` false its drift assist is switched off; `settings` answers the player's int
  // settings (the difficulty, the aids), empty: their defaults; `playerCar` 0..5 drives that
  // player car in place of the placeholder car; with `listening` false the car's sounds are set
  // as usual but not mixed (nothing hears them).
  explicit DriveHarness(const std::string* setupText = nullptr, bool driftAssist = true,
                        game::VehicleServicesWiring::Settings settings = nullptr, int playerCar = -1,
                        bool listening = true);
  ~DriveHarness();

  // Runs frames of 1/64 s until one more physics step has run.
  void Step();
  // Simulated seconds per wall second over the steps after the car's first (the car's spawn and
  // start are not counted, nor is the trace written); 0 before any such step.
  double realtimeFactor() const;
  // Writes one CSV line per step from now on; false when the file cannot be written.
  bool OpenTrace(const std::string& path);
  // Closes the trace; false when a line of it was not written.
  bool CloseTrace();

  double simTime() const { return world_.time().fixedTime; }
  engine::Vec3 localVelocity() const;     // m/s in the car's axes: x sideways, z forward
  float forwardSpeed() const { return localVelocity().z; }
  float yawRate() const;                  // rad/s, positive turning right
  engine::Vec3 position() const;
  float heading() const;                  // rad about the up axis, 0 facing +z, positive to the right

  game::ScriptedDriver pedals;  // What the manoeuvre does with the pedals and the wheel
  std::function<void()> onFrame;  // Called after every frame the steps run
  engine::World& world() { return world_; }
  engine::GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  game::CarDynamics* dynamics = nullptr;
  game::Drivetrain* drivetrain = nullptr;
  game::AxisCarController* controller = nullptr;
  game::Arcader* arcader = nullptr;  // The drift assist, when the car has one

 private:
  void WriteTrace();
  // Frames of 1/64 s until one more physics step has run.
  void RunFrames();
  // A counted step's frames, kept out of line so an instruction profile (callgrind) reads the
  // cost of a driving step.
  [[gnu::noinline]] void DriveStep();
  engine::World world_;
  std::FILE* trace_ = nullptr;
  bool started_ = false;
  double timedWall_ = 0.0;  // s of wall time in the counted steps
  double timedSim_ = 0.0;   // s of game time they simulated
};

}  // namespace drivetest
