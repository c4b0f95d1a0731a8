// The drive layout and the differential between the powered wheels.

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

// One wheel in contact is enough, and with no powered wheels the answer is false, which keeps the
// automatic gearbox from shifting either way.
bool Drivetrain::OnGround() const {
  for (const auto& ref : poweredWheels) {
    if (const Wheel* w = ref.get(); w && w->onGroundDown) return true;
  }
  return false;
}

// Rebuilds the set of driven wheels from scratch: clears every wheel's drive state, collects the
// wheels of the chosen axles, then marks them and sets each one's share.
void Drivetrain::SetTransmission(Transmissions t) {
  transmission = t;
  Axles* a = axles.get();
  if (a) {
    for (const auto& ref : a->allWheels) {
      if (Wheel* w = ref.get()) {
        // RunDifferential writes these two only for powered wheels, so a wheel leaving the drive
        // would otherwise keep its last values.
        w->lockingTorqueImpulse = 0.0f;
        w->drivetrainInertia = 0.0f;
        w->isPowered = false;
      }
    }
  }
  poweredWheels.clear();
  if (a) {
    auto take = [this](const Axle& axle) {
      for (const auto& ref : axle.wheels) poweredWheels.push_back(ref);
    };
    // One axle drives, the others roll.
    auto only = [&](Axle& driven) {
      a->frontAxle.powered = &driven == &a->frontAxle;
      a->rearAxle.powered = &driven == &a->rearAxle;
      for (Axle& other : a->otherAxles) other.powered = false;
      take(driven);
    };
    switch (t) {
      case Transmissions::RWD:
        only(a->rearAxle);
        break;
      case Transmissions::FWD:
        only(a->frontAxle);
        break;
      case Transmissions::AWD:
        a->frontAxle.powered = a->rearAxle.powered = true;
        for (Axle& other : a->otherAxles) other.powered = true;
        poweredWheels = a->allWheels;
        break;
      case Transmissions::XWD:
        // XWD reads the axles' own powered flags, where the other layouts overwrite them.
        if (a->frontAxle.powered) take(a->frontAxle);
        if (a->rearAxle.powered) take(a->rearAxle);
        for (const Axle& other : a->otherAxles) {
          if (other.powered) take(other);
        }
        break;
    }
  }
  for (const auto& ref : poweredWheels) {
    if (Wheel* w = ref.get()) w->isPowered = true;
  }
  if (poweredWheels.empty()) {
    drivetrainFraction = 0.0f;
    WarnNoPoweredWheels();
  } else {
    drivetrainFraction = 1.0f / static_cast<float>(poweredWheels.size());
  }
}

// The totals are fields, so they start from zero on each call; the tyre speed is weighted by
// drivetrainFraction and comes out as a mean, while the returned spin is a plain sum.
float Drivetrain::SumPoweredWheels() {
  wheelImpulse = 0.0f;
  rotationalInertia = 0.0f;
  wheelTireVelo = 0.0f;
  float W = 0.0f;
  for (const auto& ref : poweredWheels) {
    const Wheel* w = ref.get();
    if (!w) continue;
    wheelImpulse += w->wheelImpulse;
    rotationalInertia += w->rotationalInertia;
    W += w->angularVelocity;
    wheelTireVelo += w->wheelTireVelo * drivetrainFraction;
  }
  return W;
}

void Drivetrain::RunDifferential(float avg, float Id) {
  float dt = engine::Time::fixedDeltaTime();
  slipRatio = idealSlipRatio = 0.0f;
  float position = clutch->GetClutchPosition();
  for (const auto& ref : poweredWheels) {
    Wheel* w = ref.get();
    if (!w) continue;
    // Neutral has ratio 0 and would divide by zero here. With 6000 rpm and a ratio of 16.2 the cap
    // is about 38.8 rad/s.
    if (revLimiter && ratio != 0.0f) {
      w->angularVelocity = std::min(w->angularVelocity, maxRPM / (std::fabs(ratio) * angularVelo2RPM));
    }
    // The lock pulls each wheel towards the mean speed of the powered wheels.
    lockingTorqueImpulse = (avg - w->angularVelocity) * differentialLockCoefficient * dt;
    w->lockingTorqueImpulse = lockingTorqueImpulse;
    // Every wheel gets the same shift, so speed differences survive: with avg 50 and
    // differentialSpeed 51, wheels at 48 and 52 go to 49 and 53.
    w->angularVelocity += differentialSpeed - avg;
    // Inertia seen through the gearing grows with the ratio squared; an open clutch (position 0)
    // takes it off the wheels.
    w->drivetrainInertia = drivetrainFraction * ratio * ratio * Id * position;
    slipRatio += w->slipRatio * drivetrainFraction;
    idealSlipRatio += w->idealSlipRatio * drivetrainFraction;
  }
}

}  // namespace game
