#include "game/vehicle/wheel/Wheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/wheel/IdealSlipTables.h"
#include "game/vehicle/wheel/TireParameters.h"

namespace game {

namespace {

float Sqr(float x) { return x * x; }

// The magic formula's shape: D sin(C patan(Bx - E (Bx - patan(Bx)))).
float MagicFormula(float B, float C, float D, float E, float x) {
  float Bx = B * x;
  return D * std::sin(C * PseudoAtan(Bx - E * (Bx - PseudoAtan(Bx))));
}

float At(const std::vector<float>& v, size_t index) { return index < v.size() ? v[index] : 0.0f; }

bool Finite(const engine::Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Wheel::Wheel()
    : a(std::begin(TireParameters::wheelDefaultA), std::end(TireParameters::wheelDefaultA)),
      b(std::begin(TireParameters::wheelDefaultB), std::end(TireParameters::wheelDefaultB)),
      c(std::begin(TireParameters::wheelDefaultC), std::end(TireParameters::wheelDefaultC)) {}

void Wheel::Awake() {
  m_gripMaterial = gripMaterial;
  SetUpSuspension();
}

float Wheel::FixedStep() const {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->time().fixedDeltaTime : 0.02f;
}

float Wheel::CalcLongitudinalForce(float Fz, float slip) {
  float C = At(b, 0);
  float D = (At(b, 1) * Fz * Fz + At(b, 2) * Fz) * m_gripMaterial * forwardGripFactor;
  maxFy = D;
  float BCD = (At(b, 3) * Fz * Fz + At(b, 4) * Fz) * std::exp(-At(b, 5) * Fz);
  relaxLong = (pressure != 0.0f && tirePressureEnabled && longitudinalTireStiffness > 0.0f)
                  ? BCD / longitudinalTireStiffness
                  : 0.0f;
  float B = BCD / (C * D);
  float x = 100.0f * slip;
  float E = At(b, 6) * Fz * Fz + At(b, 7) * Fz + At(b, 8);
  return MagicFormula(B, C, D, E, x);
}

float Wheel::CalcLateralForce(float Fz, float slip, float gamma) {
  float C = At(a, 0);
  float D = (At(a, 1) * Fz * Fz + At(a, 2) * Fz) * m_gripMaterial * sidewaysGripFactor;
  maxFx = D;
  float BCD = At(a, 3) * std::sin(2.0f * PseudoAtan(Fz / At(a, 4))) * (1.0f - At(a, 5) * std::fabs(gamma));
  relaxLat =
      (pressure != 0.0f && tirePressureEnabled && lateralTireStiffness > 0.0f) ? BCD / lateralTireStiffness : 0.0f;
  float B = BCD / (C * D);
  float E = At(a, 6) * Fz + At(a, 7);
  // The camber thrust fades in below 0.01 m/s of ground speed.
  float k = std::clamp(100.0f * absRoadVelo, 0.0f, 1.0f);
  float Sv = At(a, 13) + At(a, 12) * Fz - At(a, 11) * Fz * std::fabs(gamma * k);
  return MagicFormula(B, C, D, E, slip) + Sv;
}

float Wheel::CalcAligningForce(float Fz, float slip, float gamma) {
  float C = At(c, 0);
  float D = (At(c, 1) * Fz * Fz + At(c, 2) * Fz) * m_gripMaterial * sidewaysGripFactor;
  maxMz = D;
  float BCD = (At(c, 3) * Fz * Fz + At(c, 4) * Fz) * (1.0f - At(c, 6) * std::fabs(gamma)) * std::exp(-At(c, 5) * Fz);
  float B = BCD / (C * D);
  float E = (At(c, 7) * Fz * Fz + At(c, 8) * Fz + At(c, 9)) * (1.0f - At(c, 10) * std::fabs(gamma));
  float Sv = (At(c, 14) * Fz * Fz + At(c, 15) * Fz) * gamma + At(c, 16) * Fz + At(c, 17);
  return MagicFormula(B, C, D, E, slip) + Sv;
}

engine::Vec2 Wheel::CalcForces(float Fz) {
  float dt = FixedStep();
  CarDynamics* car = cardynamics.get();
  float invStep = car ? car->invFixedTimeStepScalar : 1.0f;

  // Loads above 20 kN are evaluated at 20 kN with the grip raised instead (at most doubled).
  float load = Fz * 0.001f;
  float overload = 1.0f;
  if (load > 20.0f) {
    overload = std::clamp(load / 20.0f, 1.0f, 2.0f);
    load = 20.0f;
  }
  if (!slipRatio_hat.empty() && !slipAngle_hat.empty()) LookupIdealSlipRatioIdealSlipAngle(load);

  wheelTireVelo = angularVelocity * radiusLoaded;
  absRoadVelo = std::fabs(wheelRoadVelo);

  // Relaxation lengths, longer at speed.
  B_ = std::max(relaxLong * 100.0f, 0.35f * invStep);
  b_ = std::max(relaxLat * 100.0f, 0.5f * invStep);
  float stretch = std::max(velo * 0.02f, 1.0f);
  B_ *= stretch;
  b_ *= stretch;

  float v = std::max(absRoadVelo, dampAbsRoadVelo);

  deltaRatio1 = ((wheelTireVelo - wheelRoadVelo) - differentialSlipRatio * v) / B_;
  differentialSlipRatio += deltaRatio1 * dt;
  slipRatio = std::clamp(differentialSlipRatio, -1.5f, 1.5f);

  // Rear grip balance: small rear slip angles are enlarged by up to 1 / factor.
  float q = 1.0f;
  if (!IsFront()) {
    float h = idealSlipAngle * 0.5f;
    float absAngle = std::fabs(slipAngle);
    if (absAngle < h) {
      // The car body keeps its factor in 0.25..1; before its first step it reads 0.
      float f = std::clamp(car ? car->factor : 1.0f, 0.25f, 1.0f);
      q = (h * f + absAngle - absAngle * f) / h;
    }
  }

  deltaAngle1 = (wheelRoadVeloLat - v * tanSlipAngle) / b_;
  tanSlipAngle += deltaAngle1 * dt;

  m_gripMaterial = overload * (gripMaterial + gripSlip + gripVelo) * gripPressure;

  slipAngle = std::clamp(-PseudoAtan(tanSlipAngle) * 57.29578f / q, -90.0f, 90.0f);

  // A zero ideal slip (no table, or no positive force at this load) counts as no slip.
  longitudinalSlip = idealSlipRatio != 0.0f ? slipRatio / idealSlipRatio : 0.0f;
  lateralSlip = idealSlipAngle != 0.0f ? slipAngle / idealSlipAngle : 0.0f;
  if (!std::isfinite(longitudinalSlip)) longitudinalSlip = 0.0f;
  if (!std::isfinite(lateralSlip)) lateralSlip = 0.0f;
  float rho = std::max(std::sqrt(Sqr(longitudinalSlip) + Sqr(lateralSlip)), 0.0001f);

  Fx = CalcLongitudinalForce(load, idealSlipRatio * rho) * longitudinalSlip / rho;
  Fy = CalcLateralForce(load, idealSlipAngle * rho, inclination) * lateralSlip / rho;

  Mz = (car && car->enableForceFeedback && maxSteeringAngle != 0.0f) ? CalcAligningForce(load, slipAngle, inclination)
                                                                     : 0.0f;
  if (!std::isfinite(Mz)) Mz = 0.0f;
  if (!std::isfinite(Fx)) Fx = 0.0f;
  if (!std::isfinite(Fy)) Fy = 0.0f;
  return {Fx, Fy};
}

void Wheel::CalculateIdealSlipRatioIdealSlipAngle(int tablesize) {
  tablesize = std::max(tablesize, 0);
  slipRatio_hat.resize(static_cast<size_t>(tablesize), 0.0f);
  slipAngle_hat.resize(static_cast<size_t>(tablesize), 0.0f);
  // The peak's slip is found at unit grip, so a table built before the wheel knows its surface
  // (or on a surface without grip) still holds the tyre's own peaks.
  float savedGrip = m_gripMaterial;
  m_gripMaterial = 1.0f;
  IdealSlipKey key{a, b, forwardGripFactor, sidewaysGripFactor, tablesize};
  if (const IdealSlipTable* shared = IdealSlipTables::Find(key)) {
    for (size_t n = 0; n < static_cast<size_t>(tablesize); ++n) {
      if (shared->ratio[n]) slipRatio_hat[n] = *shared->ratio[n];
      if (shared->angle[n]) slipAngle_hat[n] = *shared->angle[n];
    }
    // The search's last evaluations leave the peak terms and relaxation lengths of this wheel's
    // own stiffness behind, which the first step reads: they are made again here.
    if (tablesize > 0) {
      constexpr int kIterations = 400;
      float load = tablesize * 0.5f;
      CalcLongitudinalForce(load, -2.0f + (kIterations - 1) * (4.0f / kIterations));
      CalcLateralForce(load, -20.0f + (kIterations - 1) * (40.0f / kIterations), 0.0f);
    }
  } else {
    // Searched into empty tables, so the entries without a positive force are known.
    std::vector<float> ownRatio = std::move(slipRatio_hat), ownAngle = std::move(slipAngle_hat);
    constexpr float kNone = -1.0e30f;  // Below every slip searched
    slipRatio_hat.assign(static_cast<size_t>(tablesize), kNone);
    slipAngle_hat.assign(static_cast<size_t>(tablesize), kNone);
    for (int n = 0; n < tablesize; ++n) FindIdealSlipRatioIdealSlipAngle((n + 1) * 0.5f, n, 400);
    IdealSlipTable table;
    for (size_t n = 0; n < static_cast<size_t>(tablesize); ++n) {
      table.ratio.push_back(slipRatio_hat[n] != kNone ? std::optional<float>(slipRatio_hat[n]) : std::nullopt);
      table.angle.push_back(slipAngle_hat[n] != kNone ? std::optional<float>(slipAngle_hat[n]) : std::nullopt);
      if (slipRatio_hat[n] == kNone) slipRatio_hat[n] = ownRatio[n];
      if (slipAngle_hat[n] == kNone) slipAngle_hat[n] = ownAngle[n];
    }
    IdealSlipTables::Keep(std::move(key), std::move(table));
  }
  m_gripMaterial = savedGrip;
}

void Wheel::FindIdealSlipRatioIdealSlipAngle(float load, int index, int iterations) {
  if (index < 0 || static_cast<size_t>(index) >= slipRatio_hat.size() || iterations <= 0) return;
  float best = 0.0f;
  for (int k = 0; k < iterations; ++k) {
    float s = -2.0f + k * (4.0f / iterations);
    float f = CalcLongitudinalForce(load, s);
    if (f > best) {
      best = f;
      slipRatio_hat[index] = s;
    }
  }
  best = 0.0f;
  for (int k = 0; k < iterations; ++k) {
    float angle = -20.0f + k * (40.0f / iterations);
    float f = CalcLateralForce(load, angle, 0.0f);
    if (f > best) {
      best = f;
      slipAngle_hat[index] = angle;
    }
  }
}

void Wheel::LookupIdealSlipRatioIdealSlipAngle(float load) {
  size_t n = std::min(slipRatio_hat.size(), slipAngle_hat.size());
  if (n == 0) return;
  if (!(load >= 0.5f)) {  // Also a NaN load
    idealSlipRatio = slipRatio_hat[0];
    idealSlipAngle = slipAngle_hat[0];
  } else if (load >= n * 0.5f) {
    idealSlipRatio = slipRatio_hat[n - 1];
    idealSlipAngle = slipAngle_hat[n - 1];
  } else {
    int index = std::clamp(static_cast<int>(2.0f * load) - 1, 0, static_cast<int>(n) - 2);
    float t = 2.0f * (load - (index + 1) * 0.5f);
    idealSlipRatio = engine::Lerp(slipRatio_hat[index], slipRatio_hat[index + 1], t);
    idealSlipAngle = engine::Lerp(slipAngle_hat[index], slipAngle_hat[index + 1], t);
  }
}

engine::Vec3 Wheel::RoadForce(float normalForceIn, const engine::Vec3& groundNormalIn) {
  float dt = FixedStep();
  CarDynamics* car = cardynamics.get();

  // Surface: the car's entry for the ground's material (the first entry when it has none of
  // its own), looked up every step. A hit without a material keeps the last values.
  if (car && !car->physicMaterials.empty()) {
    // Compared before it is copied: the ground under a wheel rarely changes, and a copy of the
    // shared handle costs two atomic counts.
    if (!hitDown.collider) {
      physicMaterial.reset();
    } else if (physicMaterial != hitDown.collider->sharedMaterial()) {
      physicMaterial = hitDown.collider->sharedMaterial();
    }
    if (physicMaterial) {
      i = 0;
      for (size_t k = 0; k < car->physicMaterials.size(); ++k) {
        if (car->physicMaterials[k].physicMaterial == physicMaterial) {
          i = static_cast<int32_t>(k);
          break;
        }
      }
      const MyPhysicMaterial& m = car->physicMaterials[static_cast<size_t>(i)];
      gripMaterial = m.grip;
      rollingFrictionCoefficient = m.rollingFriction;
      staticFrictionCoefficient = m.staticFriction;
      isSkidSmoke = m.isSkidSmoke;
      isSkidMark = m.isSkidMark;
      isDirty = m.isDirty;
      surfaceType = m.surfaceType;
    }
  }

  // Steering turns the wheel's right axis about its up axis; made again only when the angle moves.
  localRotation = SteerRotation(maxSteeringAngle * steering);
  engine::Vec3 localRight = steerRight_;
  right = myTransform ? myTransform->TransformDirection(localRight) : localRight;

  inclination_sin = glm::dot(right, groundNormalIn);
  rightNormal = right - groundNormalIn * inclination_sin;
  forwardNormal = glm::cross(rightNormal, groundNormalIn);
  inclination_rad = std::asin(std::clamp(inclination_sin, -1.0f, 1.0f));
  inclination = std::clamp(-(inclination_rad * engine::Rad2Deg + camber), -15.0f, 15.0f);

  wheelRoadVelo = glm::dot(forwardNormal, wheelVelo);
  wheelRoadVeloLat = glm::dot(rightNormal, wheelVelo);

  engine::Vec2 f = CalcForces(normalForceIn);
  longForce = forwardNormal * f.x;
  latForce = rightNormal * f.y;
  totalForce = longForce + latForce;
  if (!Finite(totalForce)) totalForce = engine::Vectors::zero;

  roadTorqueImpulse = f.x * radiusLoaded * dt;
  wheelImpulse = 0.0f;
  if (Drivetrain* d = drivetrain.get()) {
    if (d->ratio != 0.0f && d->clutch && d->clutch->GetClutchPosition() != 0.0f) {
      wheelImpulse = CalcWheelImpulse(totalFrictionTorqueImpulse, roadTorqueImpulse, totalRotationalInertia,
                                      angularVelocity);
    }
  }
  if (!std::isfinite(wheelImpulse)) wheelImpulse = 0.0f;
  return totalForce;
}

const engine::Quat& Wheel::SteerRotation(float angle) {
  if (!(angle == steerAngle_)) {
    steerAngle_ = angle;
    steerRotation_ = engine::AngleAxis(angle, engine::Vectors::up);
    steerRight_ = steerRotation_ * engine::Vectors::right;
  }
  return steerRotation_;
}

float Wheel::CalcWheelImpulse(float frictionImpulse, float roadImpulse, float inertia, float omega) const {
  float limit = std::fabs(frictionImpulse);
  return -(roadImpulse + std::clamp(inertia * omega, -limit, limit));
}

void Wheel::SetTireStiffness() {
  // A missing rim, or one as large as the wheel, takes the usual 73.5 % of the radius.
  if (rimRadius <= 0.0f || rimRadius >= radius) rimRadius = 0.735f * radius;
  sidewallHeight = radius - rimRadius;
  radialDampingRatio = 0.6f;
  if (!(sidewallHeight > 0.0f) || !(rimRadius > 0.0f)) {
    // No sidewall: the tyre has no spring of its own.
    verticalTireStiffness = criticalDamping = tireDampingRate = 0.0f;
    lateralTireStiffness = longitudinalTireStiffness = 0.0f;
    return;
  }
  verticalTireStiffness = (radius / rimRadius) * 0.25f * width * pressure * 1000.0f / sidewallHeight;
  criticalDamping = 2.0f * std::sqrt(std::max(mass * verticalTireStiffness, 0.0f));
  tireDampingRate = 0.6f * criticalDamping;
  float q = pressure / (0.01f * sidewallHeight);
  lateralTireStiffness = (q == 0.0f || q >= 20000.0f) ? q : 20000.0f;
  longitudinalTireStiffness = 4.0f * lateralTireStiffness;
}

}  // namespace game
