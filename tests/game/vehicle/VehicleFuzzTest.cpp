// A minute of random driving: random pedals, steering, handbrake, clutch and shift presses, wheels
// leaving and meeting the ground on random surfaces at random loads. Nothing may turn non-finite,
// and every force handed on is finite.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CarFixture.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/control/AxisCarController.h"

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const engine::Vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }

// Stands in for the wheels' ground step: a flat ground under every wheel that is down, the tyre
// force each step pushed into the body at the wheel, a crude spin integration. Reports any
// non-finite road force.
class RandomGround : public engine::Behaviour {
 public:
  // Set by Drive before the first tick, because FixedUpdate dereferences it without a check. The
  // same holds for the surfaces list, which must not be empty once a wheel is down.
  testcar::Car<game::AxisCarController>* car = nullptr;
  // Counted instead of asserted here, so a bad force does not stop the step. Drive checks the
  // total at the end.
  int nonFiniteForces = 0;
  std::vector<engine::Collider*> surfaces;  // Ground colliders to stand on

  void FixedUpdate() override {
    float dt = engine::Time::fixedDeltaTime();
    for (game::Wheel* w : car->wheels) {
      // A 3% chance per wheel and step to flip the contact, so a wheel keeps its state for about
      // 33 steps on average.
      if (engine::Random::Value() < 0.03f) w->onGroundDown = !w->onGroundDown;
      w->velo = car->dynamics->velo * 3.6f;
      w->dampAbsRoadVelo = car->dynamics->dampAbsRoadVelo;
      w->wheelVelo = car->body->GetPointVelocity(w->transform().position());
      // The divisor for each impulse below: friction, drivetrain and road all turn into a change
      // of spin through it.
      w->totalRotationalInertia = w->rotationalInertia + w->drivetrainInertia;
      // Pedal and handbrake torque both count double. With a brake torque of 1500 N m, half pedal
      // gives 2 * 1500 * 0.5 = 1500 N m, and a full handbrake adds 2000 N m.
      w->totalFrictionTorque = w->wheelFrictionTorque + 2.0f * w->brakeFrictionTorque * w->brake +
                               2.0f * 1000.0f * w->handbrake;
      w->totalFrictionTorqueImpulse = w->totalFrictionTorque * dt;
      // The most spin that friction can take away in this step.
      w->frictionAngularDelta = w->totalFrictionTorqueImpulse / w->totalRotationalInertia;
      float spin = w->angularVelocity + w->lockingTorqueImpulse / w->totalRotationalInertia;
      if (w->onGroundDown) {
        // Drawn anew each step while the wheel is down, so the surface can change under a rolling
        // wheel without it leaving the ground.
        w->hitDown.collider = surfaces[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(surfaces.size())))];
        // One loaded step in fifty draws from 0 to 50000 N, which covers both a nearly weightless
        // wheel and a violent landing.
        float load = engine::Random::Value() < 0.02f ? engine::Random::Range(0.0f, 50000.0f)
                                                     : engine::Random::Range(2500.0f, 4500.0f);
        w->normalForce = load;
        engine::Vec3 f = w->RoadForce(load, engine::Vectors::up);
        if (!Finite(f)) ++nonFiniteForces;
        car->body->AddForceAtPosition(f, w->transform().position());
        // The road's reaction works against the spin, so it can only be taken off after RoadForce
        // has run for this step.
        spin -= w->roadTorqueImpulse / w->totalRotationalInertia;
      } else {
        // Without this an airborne wheel would keep the forces and slips of its last contact.
        w->Fx = w->Fy = w->roadTorqueImpulse = w->wheelImpulse = 0.0f;
        w->slipRatio = w->slipAngle = w->longitudinalSlip = w->lateralSlip = 0.0f;
        w->idealSlipRatio = w->idealSlipAngle = 0.0f;
      }
      // Friction may stop the wheel but not reverse it. With a delta of 0.8, a spin of 0.5 becomes
      // 0, not -0.3, and a spin of -5 becomes -4.2.
      w->angularVelocity =
          std::fabs(spin) <= w->frictionAngularDelta ? 0.0f : spin - engine::Sign(spin) * w->frictionAngularDelta;
    }
    // Written after the wheel loop, so the wheels read this speed in the next step. It is a
    // magnitude: reversing gives a positive value too.
    car->dynamics->velo = std::fabs(glm::dot(car->body->velocity(), car->root->transform().forward()));
    car->dynamics->factor = 0.8f;
  }
};

void Drive(bool automatic, uint32_t seed) {
  testcar::Car<game::AxisCarController> car;
  // The input loop and RandomGround draw from the same generator, so the seed fixes a run only
  // together with the order of the draws. One extra draw changes everything after it.
  engine::Random::Seed(seed);
  game::ScriptedDriver driver;
  // The driver is captured by reference, so the loop's changes reach the car on its next read. The
  // second function gives the same answer to each lookup, whatever name and default it gets.
  game::VehicleServicesWiring::Driven([&driver] { return driver; },
                                      [automatic](std::string_view, int32_t) { return automatic ? 1 : 0; });
  car.drivetrain->revLimiter = true;
  car.dynamics->enableForceFeedback = true;
  auto asphalt = engine::PhysicsMaterial::Make("Asphalt");
  auto grass = engine::PhysicsMaterial::Make("Grass");
  car.dynamics->physicMaterials = {{asphalt, 1.0f, 0.018f, 1.0f, true, true, false, game::SurfaceType::track},
                                   {grass, 0.5f, 0.05f, 0.7f, true, false, false, game::SurfaceType::grass}};
  auto* rig = car.root->AddComponent<RandomGround>();
  rig->car = &car;
  // The third ground has no material, so it matches neither entry of the table above.
  for (auto material : {asphalt, grass, std::shared_ptr<engine::PhysicsMaterial>()}) {
    engine::GameObject* ground = car.world.CreateObject("Ground");
    ground->transform().SetPosition({0.0f, -1000.0f, 0.0f});  // Far below: only its material is used
    auto* collider = ground->AddComponent<engine::BoxCollider>();
    collider->SetSharedMaterial(material);
    rig->surfaces.push_back(collider);
  }
  // The wheels sit at the car's corners, level with its centre of mass.
  const engine::Vec3 corners[4] = {{-0.75f, 0, 1.3f}, {0.75f, 0, 1.3f}, {-0.75f, 0, -1.3f}, {0.75f, 0, -1.3f}};
  for (int k = 0; k < 4; ++k) car.wheels[k]->transform().SetLocalPosition(corners[k]);

  const int frames = 60 * 64;  // 60 s of 1/64 s frames
  for (int frame = 0; frame < frames; ++frame) {
    // Hold each random choice for a while, as a player would.
    if (engine::Random::Value() < 0.05f) driver.throttle = engine::Random::Value() < 0.3f ? 0.0f : engine::Random::Value();
    // Redrawn in about one frame of twenty, so a value holds for roughly 0.3 s. 85% of the redraws
    // release the brake, otherwise the car would hardly get moving.
    if (engine::Random::Value() < 0.05f) driver.brake = engine::Random::Value() < 0.85f ? 0.0f : engine::Random::Value();
    if (engine::Random::Value() < 0.08f) driver.steer = engine::Random::Range(-1.0f, 1.0f);
    if (engine::Random::Value() < 0.02f) driver.handbrake = engine::Random::Value() < 0.7f ? 0.0f : 1.0f;
    if (engine::Random::Value() < 0.02f) driver.clutch = engine::Random::Value() < 0.7f ? 0.0f : engine::Random::Value();
    // Redrawn each frame, unlike the pedals, so a press mostly lasts a single frame. About 38 of
    // each come up in a run.
    driver.shiftUp = engine::Random::Value() < 0.01f;
    driver.shiftDown = engine::Random::Value() < 0.01f;
    if (engine::Random::Value() < 0.001f) car.controller->brake = 1000000.0f;  // A reset holding the car
    if (engine::Random::Value() < 0.01f) {  // A knock sideways
      car.body->AddForce(car.root->transform().right() * engine::Random::Range(-6.0f, 6.0f), engine::ForceMode::VelocityChange);
    }
    car.world.Tick(testsupport::kFrame);

    const game::AxisCarController& c = *car.controller;
    const float controllerValues[] = {c.throttle, c.brake, c.steering, c.deltaSteering, c.maxSteer, c.maxThrottle,
                                      c.steeringVelo, c.velo};
    for (float v : controllerValues) ASSERT_TRUE(Finite(v)) << "controller, frame " << frame;
    // A frame of 1/64 s is shorter than the 0.02 s fixed step, so some frames run no step. The
    // huge brake value set above may still stand after such a frame, so the range only holds once
    // a step has run.
    if (car.world.time().fixedStepsThisFrame > 0) {
      ASSERT_GE(c.brake, 0.0f);
      ASSERT_LE(c.brake, 1.0f);
    }
    const game::Drivetrain& d = *car.drivetrain;
    const float drivetrainValues[] = {d.rpm, d.engineAngularVelo, d.torque, d.netTorque, d.netTorqueImpulse,
                                      d.clutchDragImpulse, d.differentialSpeed, d.wheelImpulse, d.slipRatio,
                                      d.idealSlipRatio, d.clutch->clutch_position, d.idlethrottle, d.throttle};
    // A failed ASSERT leaves Drive at once, so the first bad frame ends this run, while the test
    // body still goes on to the next one.
    for (float v : drivetrainValues) ASSERT_TRUE(Finite(v)) << "drivetrain, frame " << frame;
    for (const game::Wheel* w : car.wheels) {
      const float wheelValues[] = {w->Fx, w->Fy, w->Mz, w->slipRatio, w->slipAngle, w->longitudinalSlip,
                                   w->lateralSlip, w->angularVelocity, w->differentialSlipRatio, w->tanSlipAngle,
                                   w->wheelImpulse, w->roadTorqueImpulse, w->lockingTorqueImpulse, w->brake,
                                   w->drivetrainInertia, w->idealSlipRatio, w->idealSlipAngle};
      for (float v : wheelValues) ASSERT_TRUE(Finite(v)) << "wheel, frame " << frame;
      // Checked in frames without a fixed step too: the controller's oversized brake must not
      // reach a wheel.
      ASSERT_LE(w->brake, 1.0f);
    }
    ASSERT_TRUE(Finite(car.body->velocity()) && Finite(car.body->angularVelocity())) << "frame " << frame;
  }
  EXPECT_EQ(rig->nonFiniteForces, 0);
  EXPECT_TRUE(Finite(car.root->transform().position()));
  // 3840 frames make 60 s, and fixed time may trail by part of a step. This shows that the physics
  // really ran for the whole minute.
  EXPECT_GT(car.world.time().fixedTime, 59.9);
}

}  // namespace

TEST(VehicleFuzz, AMinuteOfRandomDrivingStaysFinite) {
  Drive(true, 20261227u);
  Drive(false, 424242u);
}
