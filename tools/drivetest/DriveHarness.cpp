#include "DriveHarness.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "game/scenes/DriveTestScene.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/setup/Setup.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/VehicleServicesWiring.h"
#include "game/vehicle/wheel/Wheel.h"

namespace drivetest {

DriveHarness::DriveHarness(const std::string* setupText, bool driftAssist,
                           game::VehicleServicesWiring::Settings settings, int playerCar, bool listening) {
  world_.MakeCurrent();
  // The given or the default settings, without a save store.
  game::VehicleServicesWiring::Driven([this] { return pedals; }, std::move(settings));
  game::DriveTest::BuildSurface(world_, false);
  car = game::DriveTest::SpawnCar(playerCar);
  // Before the first frame: a sound that is not listened to need not be mixed.
  if (auto* audio = world_.FindSystem<engine::AudioSystem>()) audio->SetMixing(listening);
  body = car->GetComponent<engine::Rigidbody>();
  dynamics = car->GetComponent<game::CarDynamics>();
  drivetrain = car->GetComponent<game::Drivetrain>();
  controller = car->GetComponent<game::AxisCarController>();
  arcader = car->GetComponent<game::Arcader>();
  if (setupText) {
    if (game::Setup* setup = car->GetComponent<game::Setup>()) {
      // Applied before the car starts, in place of the built-in text.
      setup->filePath.clear();
      setup->ApplySetupText(*setupText);
    }
  }
  if (arcader && !driftAssist) {
    // After the car has started: its setup text may switch the assist on.
    Step();
    arcader->SetEnabled(false);
  }
}

DriveHarness::~DriveHarness() {
  if (trace_) std::fclose(trace_);
  game::VehicleServices::Reset();
}

bool DriveHarness::OpenTrace(const std::string& path) {
  trace_ = std::fopen(path.c_str(), "w");
  if (!trace_) return false;
  std::fprintf(trace_,
               "t,x,y,z,forward_ms,sideways_ms,yaw_rate,rpm,gear,throttle,brake,steering,handbrake,"
               "slip_fl,slip_fr,slip_rl,slip_rr,load_fl,load_fr,load_rl,load_rr\n");
  // The header reaches the file now, so a file that takes nothing fails here.
  return std::fflush(trace_) == 0;
}

bool DriveHarness::CloseTrace() {
  if (!trace_) return true;
  bool ok = std::ferror(trace_) == 0;
  ok = std::fclose(trace_) == 0 && ok;
  trace_ = nullptr;
  return ok;
}

void DriveHarness::RunFrames() {
  do {
    world_.Tick(1.0f / 64.0f);
    if (onFrame) onFrame();
  } while (world_.time().fixedStepsThisFrame == 0);
}

void DriveHarness::DriveStep() { RunFrames(); }

void DriveHarness::Step() {
  // The first step starts the car (its tyre tables, its setup): that is not driving.
  if (!started_) {
    RunFrames();
    started_ = true;
  } else {
    auto wallStart = std::chrono::steady_clock::now();
    double simStart = simTime();
    DriveStep();
    timedWall_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    timedSim_ += simTime() - simStart;
  }
  if (trace_) WriteTrace();
}

double DriveHarness::realtimeFactor() const { return timedWall_ > 0.0 ? timedSim_ / timedWall_ : 0.0; }

engine::Vec3 DriveHarness::localVelocity() const {
  return car->transform().InverseTransformDirection(body->velocity());
}

float DriveHarness::yawRate() const { return body->angularVelocity().y; }

engine::Vec3 DriveHarness::position() const { return car->transform().position(); }

float DriveHarness::heading() const {
  engine::Vec3 f = car->transform().forward();
  return std::atan2(f.x, f.z);
}

void DriveHarness::WriteTrace() {
  engine::Vec3 p = position();
  engine::Vec3 v = localVelocity();
  std::fprintf(trace_, "%.2f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.1f,%d,%.3f,%.3f,%.3f,%.3f", simTime(), p.x, p.y, p.z,
               v.z, v.x, yawRate(), drivetrain->rpm, drivetrain->gear, controller->throttle, controller->brake,
               controller->steering, controller->handbrakeInput);
  const auto& wheels = dynamics->axles->allWheels;
  for (const auto& w : wheels) std::fprintf(trace_, ",%.3f", w ? w->slipVelo : 0.0f);
  for (const auto& w : wheels) std::fprintf(trace_, ",%.1f", w ? w->normalForce : 0.0f);
  std::fprintf(trace_, "\n");
}

}  // namespace drivetest
