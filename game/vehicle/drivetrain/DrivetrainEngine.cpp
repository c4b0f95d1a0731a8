// The engine: torque curve (built in or from a table), friction, power, peaks and idle throttle.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

float Drivetrain::CalcEngineTorque(float factor, float rpmIn) const {
  return engineTorqueFromFile ? CalcEngineTorqueExt(factor, rpmIn) : CalcEngineTorqueInt(factor, rpmIn);
}

// Two parabolas: up to the peak torque at maxTorqueRPM, then down through the torque at peak
// power at maxPowerRPM.
float Drivetrain::CalcEngineTorqueInt(float factor, float rpmIn) const {
  if (std::isnan(rpmIn) || rpmIn < 0.0f) return 0.0f;
  float Tr = maxTorqueRPM, Pr = maxPowerRPM;
  float T;
  if (rpmIn < Tr) {
    T = maxTorque * (1.0f - Sqr(rpmIn / Tr - 1.0f));
  } else {
    float Tp = maxPower * CV2KW * 1000.0f / maxPowerAngVel;
    T = maxTorque - Sqr(rpmIn - Tr) * (maxTorque - Tp) / Sqr(Pr - Tr);
  }
  if (std::isnan(T) || T < 0.0f) T = 0.0f;
  return T * factor;
}

int Drivetrain::FindRightPoint(float RPM) const {
  int n = static_cast<int>(torqueRPMValues.size());
  for (int k = 0; k < n; ++k) {
    if (torqueRPMValues[static_cast<size_t>(k)][0] > RPM) return k;
  }
  return n;
}

float Drivetrain::CalcEngineTorqueExt(float factor, float RPM) const {
  int k = FindRightPoint(RPM);
  if (k == 0 || k == static_cast<int>(torqueRPMValues.size())) return 0.0f;
  const auto& lo = torqueRPMValues[static_cast<size_t>(k - 1)];
  const auto& hi = torqueRPMValues[static_cast<size_t>(k)];
  float span = hi[0] - lo[0];
  float t = span != 0.0f ? (RPM - lo[0]) / span : 0.0f;
  return (lo[1] + (hi[1] - lo[1]) * t) * factor;
}

float Drivetrain::CalcEngineTorqueInt_reference(float factor, float RPM) const {
  float w = RPM * RPM2angularVelo;
  float T = P1 + P2 * w + P3 * w * w;
  if (RPM < maxTorqueRPM) T *= 1.0f - Sqr(RPM / maxTorqueRPM - 1.0f);
  return T * 1000.0f * factor;
}

float Drivetrain::CalcEngineFrictionTorque(float factor, float rpmIn) const {
  float f = rpmIn < minRPM ? 1.0f - 0.9f * rpmIn / minRPM : 0.1f;
  return maxPowerEngineTorque * factor * engineFrictionFactor * (f + (1.0f - f) * rpmIn / maxRPM);
}

float Drivetrain::CalcEnginePower(float rpmIn, bool total, float factor) const {
  float T = CalcEngineTorque(factor, rpmIn);
  if (total) T -= CalcEngineFrictionTorque(factor, rpmIn);
  return T * rpmIn * RPM2angularVelo * KW2CV * 0.001f;
}

void Drivetrain::CalcValues(float externalFactor, bool setMaxPower) {
  maxPowerAngVel = maxPowerRPM * RPM2angularVelo;
  float kW = maxPower * CV2KW;
  maxPowerDriveShaft = maxPower * externalFactor;
  maxPowerKW = kW * externalFactor;
  float w = maxPowerAngVel;
  P1 = kW * externalFactor / w;
  P2 = kW * externalFactor / (w * w);
  P3 = -kW * externalFactor / (w * w * w);
  maxPowerEngineTorque = CalcEngineTorque(1.0f, maxPowerRPM);
  CalcengineMaxTorque(1.0f, setMaxPower);
  CalcEngineMaxPower(1.0f, setMaxPower);
  curveFactor = externalFactor;
  originalMaxPower = maxPower;
}

namespace {

// The peaks are running maxima over whole rpm from minRPM to maxRPM, so a table with two humps
// reports the higher one. `values(rpm)` gives the net and the curve value at one rpm. The scan
// counts its steps: a float counter stops advancing once the rpm passes 2^24, and a span wider
// than kMaxScanSteps (never from a setup text, which keeps rpm within 0..30000) is covered in
// that many wider steps.
struct Peaks {
  float net, netRPM, curve, curveRPM;
};

constexpr int64_t kMaxScanSteps = 100000;

template <class Values>
Peaks ScanPeaks(float minRPM, float maxRPM, Values values) {
  auto [net, curve] = values(minRPM);
  Peaks p{net, minRPM, curve, minRPM};
  double span = static_cast<double>(maxRPM) - static_cast<double>(minRPM);
  // Nothing to scan for an empty, inverted or non-finite range.
  if (!(span > 0.0) || !std::isfinite(span)) return p;
  int64_t steps = static_cast<int64_t>(std::ceil(std::min(span, static_cast<double>(kMaxScanSteps))));
  double stride = span > static_cast<double>(kMaxScanSteps) ? span / static_cast<double>(kMaxScanSteps) : 1.0;
  for (int64_t k = 1; k <= steps; ++k) {
    float next = static_cast<float>(static_cast<double>(minRPM) + static_cast<double>(k) * stride);
    auto [n, c] = values(next);
    if (n > p.net) {
      p.net = n;
      p.netRPM = next;
    }
    if (c > p.curve) {
      p.curve = c;
      p.curveRPM = next;
    }
  }
  return p;
}

}  // namespace

void Drivetrain::CalcengineMaxTorque(float factor, bool setMaxTorque) {
  Peaks p = ScanPeaks(minRPM, maxRPM, [&](float at) {
    float t = CalcEngineTorque(factor, at);
    return std::pair(t - CalcEngineFrictionTorque(factor, at), t);
  });
  maxNetTorque = p.net;
  maxNetTorqueRPM = p.netRPM;
  if (setMaxTorque) {
    maxTorque = p.curve;
    maxTorqueRPM = p.curveRPM;
  }
}

void Drivetrain::CalcEngineMaxPower(float factor, bool setMaxPower) {
  Peaks p = ScanPeaks(minRPM, maxRPM, [&](float at) {
    return std::pair(CalcEnginePower(at, true, factor), CalcEnginePower(at, false, factor));
  });
  maxNetPower = p.net;
  maxNetPowerRPM = p.netRPM;
  if (setMaxPower) {
    maxPower = p.curve;
    maxPowerRPM = p.curveRPM;
  }
}

void Drivetrain::CalcClutchTorque() {
  // Halves round to even (the default rounding mode).
  clutchMaxTorque = std::nearbyint(maxNetTorque * 1.6f) * powerMultiplier;
  if (!clutch) clutch = std::make_unique<Clutch>();
  clutch->maxTorque = clutchMaxTorque;
}

void Drivetrain::CalcIdleThrottle() {
  float F = powerMultiplier * maxPowerEngineTorque * engineFrictionFactor * (0.9f * minRPM / maxRPM + 0.1f);
  float T = CalcEngineTorque(powerMultiplier, minRPM);
  idleNetTorque = T - F;
  if (F > 0.0f) {
    // The smallest throttle in steps of 0.0001 whose torque covers the friction at idle.
    int steps = 0;
    while (T * (steps * 0.0001f) < F && steps < 10000) ++steps;
    idlethrottle = idlethrottleMinRPMDown = steps * 0.0001f;
  } else {
    idlethrottle = idlethrottleMinRPMDown = 0.0f;
  }
}

// The engine speed at `speed` km/h in the top gear, from the front left wheel's size.
float Drivetrain::CalcRPMAtSpeedInLastGear(float speed) const {
  if (speed <= 0.0f || gearRatios.empty() || !axles) return 0.0f;
  const Wheel* w = axles->frontAxle.leftWheel.get();
  if (!w) return 0.0f;
  float kmhPerRpm = 2.0f * w->radius * 0.1885f / (std::fabs(gearRatios.back()) * finalDriveRatio);
  float result = speed / kmhPerRpm;
  return std::isfinite(result) ? result : 0.0f;
}

void Drivetrain::StartEngine() { engineAngularVelo = minRPM * RPM2angularVelo * 1.5f; }

}  // namespace game
