#include "Scenarios.h"

#include <algorithm>
#include <cmath>

#include "game/vehicle/body/Axles.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/wheel/Wheel.h"

namespace drivetest {

namespace {

constexpr float kKmh = 1.0f / 3.6f;
constexpr float kG = 9.81f;
constexpr float kStep = 0.02f;  // s, one physics step
constexpr float kRadToDeg = 57.29578f;
// The drift driver: the entry's length (s); the slide it holds (rad); how much it steers beyond
// the travel per radian of slide past that, and against the yaw per rad/s; its throttle at the
// target slide, per radian short of it and against the slide's growth per rad/s; the share of the
// red line its gear turns the engine at the entry speed.
constexpr float kEntrySeconds = 0.24f, kDriftSlide = 0.45f, kDriftSteerGain = 0.8f, kDriftYawGain = 0.1f,
                kDriftThrottle = 0.6f, kDriftThrottleGain = 1.5f, kDriftThrottleDamping = 1.0f, kDriftGearShare = 0.6f;

// Runs until `done` or `limit` s of game time.
void RunUntil(DriveHarness& h, double limit, const std::function<bool()>& done) {
  double end = h.simTime() + limit;
  while (h.simTime() < end && !done()) h.Step();
}

void Settle(DriveHarness& h) { RunUntil(h, 1.0, [] { return false; }); }

// The body's slide: the angle from the car's heading to its travel, positive when it travels to
// the right of where it points.
float Slide(const DriveHarness& h) {
  engine::Vec3 v = h.localVelocity();
  return std::atan2(v.x, std::max(std::fabs(v.z), 0.1f));
}

float Speed(const DriveHarness& h) {
  engine::Vec3 v = h.localVelocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

// Holds a speed with the throttle (and the brake well above it).
void HoldSpeed(DriveHarness& h, float target) {
  float e = target - h.forwardSpeed();
  h.pedals.throttle = std::clamp(0.15f + 0.3f * e, 0.0f, 1.0f);
  h.pedals.brake = e < -2.0f ? std::clamp(-0.1f * e, 0.0f, 1.0f) : 0.0f;
}

// A driver that keeps the wheel on a straight line along the start heading.
void SteerStraight(DriveHarness& h, float heading) {
  h.pedals.steer = std::clamp(-2.0f * (h.heading() - heading) - 0.3f * h.yawRate(), -1.0f, 1.0f);
}

// A closed-loop driver on a circle of radius `radius` to the right of the start spot: it steers
// for a point on the circle `lookahead` m ahead (pure pursuit for the car's wheelbase).
struct CircleDriver {
  engine::Vec3 centre;
  float radius;
  float lookahead = 10.0f;

  CircleDriver(const DriveHarness& h, float r) : radius(r) {
    float a = h.heading();
    // The car's right in the ground plane.
    centre = h.position() + engine::Vec3(std::cos(a), 0.0f, -std::sin(a)) * r;
  }
  // m from the circle, positive outside.
  float Error(const DriveHarness& h) const {
    engine::Vec3 d = h.position() - centre;
    return std::sqrt(d.x * d.x + d.z * d.z) - radius;
  }
  void Steer(DriveHarness& h) const {
    engine::Vec3 d = h.position() - centre;
    float len = std::max(std::sqrt(d.x * d.x + d.z * d.z), 0.1f);
    float dx = d.x / len * radius, dz = d.z / len * radius;
    // Ahead along the circle: turning right turns +z towards +x.
    float b = lookahead / radius;
    engine::Vec3 target = centre + engine::Vec3(dx * std::cos(b) + dz * std::sin(b), 0.0f,
                                                -dx * std::sin(b) + dz * std::cos(b));
    engine::Vec3 delta = target - h.position();
    float a = h.heading();
    float localX = delta.x * std::cos(a) - delta.z * std::sin(a);
    float localZ = delta.x * std::sin(a) + delta.z * std::cos(a);
    float alpha = std::atan2(localX, localZ);
    const float wheelbase = 3.0f, maxSteer = 38.0f / kRadToDeg;
    float angle = std::atan(2.0f * wheelbase * std::sin(alpha) / lookahead);
    h.pedals.steer = std::clamp(angle / maxSteer, -1.0f, 1.0f);
  }
};

Figures Launch(DriveHarness& h) {
  Settle(h);
  game::Drivetrain& d = *h.drivetrain;
  h.pedals.throttle = 1.0f;
  double start = h.simTime();
  double t100 = -1.0;
  float top = 0.0f;
  double topAt = start;
  double heading = 0.0, maxHeading = 0.0;
  // Time on the rev limiter in one gear: from a trip of the limiter until the next shift, or until
  // the engine falls clear of it (below 90 % of the red line). The top gear has nowhere to go and
  // is left out.
  double hang = 0.0, hangStart = -1.0;
  int gear = d.gear;
  int top_gear = static_cast<int>(d.gearRatios.size()) - 1;
  RunUntil(h, 180.0, [&] {
    heading += h.yawRate() * kStep;
    maxHeading = std::max(maxHeading, std::fabs(heading));
    if (d.gear != gear || d.rpm < 0.9f * d.maxRPM) {
      gear = d.gear;
      hangStart = -1.0;
    } else if (gear != top_gear && (d.revLimiterTriggered || d.rpm >= d.maxRPM)) {
      if (hangStart < 0.0) hangStart = h.simTime();
    }
    if (hangStart >= 0.0) hang = std::max(hang, h.simTime() - hangStart);
    float v = h.forwardSpeed();
    if (t100 < 0.0 && v >= 100.0f * kKmh) t100 = h.simTime() - start;
    if (v > top + 0.05f * kKmh) {
      top = v;
      topAt = h.simTime();
    }
    // Top speed: no gain worth a twentieth of a km/h for 10 s.
    return h.simTime() - topAt > 10.0;
  });
  return {{"launch_heading_change_deg", maxHeading * kRadToDeg},
          {"accel_0_100_s", t100},
          {"top_speed_kmh", top / kKmh},
          {"gear_hang_s", hang}};
}

Figures Brake(DriveHarness& h) {
  Settle(h);
  float heading = h.heading();
  RunUntil(h, 60.0, [&] {
    HoldSpeed(h, 105.0f * kKmh);
    SteerStraight(h, heading);
    return h.forwardSpeed() >= 100.0f * kKmh;
  });
  // From the moment the pedal goes down at 100 km/h to a standstill.
  h.pedals.throttle = 0.0f;
  h.pedals.brake = 1.0f;
  engine::Vec3 from = h.position();
  RunUntil(h, 30.0, [&] {
    SteerStraight(h, heading);
    return h.forwardSpeed() <= 0.05f;
  });
  engine::Vec3 d = h.position() - from;
  return {{"brake_100_0_m", std::sqrt(d.x * d.x + d.z * d.z)}};
}

// Brings the car up to `speed` on the straight it points along.
void RunUpTo(DriveHarness& h, float speed) {
  float heading = h.heading();
  RunUntil(h, 60.0, [&] {
    HoldSpeed(h, speed);
    SteerStraight(h, heading);
    return h.forwardSpeed() >= speed - 0.3f;
  });
}

Figures Skidpad(DriveHarness& h) {
  Settle(h);
  const float radius = 40.0f;
  RunUpTo(h, 30.0f * kKmh);
  CircleDriver driver(h, radius);
  // The speed creeps up at 0.5 km/h per second; every 3 s window the car stays within 2 m of the
  // circle and slides less than 8 degrees is held.
  float target = 30.0f * kKmh;
  double bestG = 0.0, bestSpeed = 0.0, bestSlide = 0.0;
  double sumG = 0.0, sumSpeed = 0.0, sumSlide = 0.0, worstError = 0.0;
  int n = 0;
  const int window = 150;
  RunUntil(h, 240.0, [&] {
    driver.Steer(h);
    HoldSpeed(h, target);
    target += 0.5f * kKmh * kStep;
    sumG += std::fabs(h.forwardSpeed() * h.yawRate()) / kG;
    sumSpeed += Speed(h);
    sumSlide += std::fabs(Slide(h));
    worstError = std::max(worstError, static_cast<double>(std::fabs(driver.Error(h))));
    if (++n == window) {
      if (worstError < 2.0 && sumSlide / n * kRadToDeg < 8.0 && sumG / n > bestG) {
        bestG = sumG / n;
        bestSpeed = sumSpeed / n / kKmh;
        bestSlide = sumSlide / n * kRadToDeg;
      }
      sumG = sumSpeed = sumSlide = worstError = 0.0;
      n = 0;
    }
    // Far off the circle the limit is behind.
    return std::fabs(driver.Error(h)) > 8.0f || target > 160.0f * kKmh;
  });
  return {{"skidpad_lateral_g", bestG}, {"skidpad_speed_kmh", bestSpeed}, {"skidpad_slide_deg", bestSlide}};
}

// A steady corner at 0.8 g on a 40 m circle: the front wheels' loads, outer (left in this
// right-hander) and inner.
Figures CornerLoads(DriveHarness& h) {
  Settle(h);
  const float radius = 40.0f;
  const float speed = std::sqrt(0.8f * kG * radius);
  RunUpTo(h, speed);
  CircleDriver driver(h, radius);
  double outer = 0.0, inner = 0.0, lateral = 0.0;
  int n = 0;
  RunUntil(h, 10.0, [&] {
    driver.Steer(h);
    HoldSpeed(h, speed);
    return false;
  });
  const auto& axle = h.dynamics->axles->frontAxle;
  RunUntil(h, 2.0, [&] {
    driver.Steer(h);
    HoldSpeed(h, speed);
    outer += axle.leftWheel ? axle.leftWheel->normalForce : 0.0f;
    inner += axle.rightWheel ? axle.rightWheel->normalForce : 0.0f;
    lateral += std::fabs(h.forwardSpeed() * h.yawRate()) / kG;
    ++n;
    return false;
  });
  return {{"corner_lateral_g", lateral / n}, {"outer_front_load_n", outer / n}, {"inner_front_load_n", inner / n}};
}

// At `speed`, the throttle held down: the wheel full right for 0.3 s, then straight for 3 s; the
// most the heading turned on the way.
double TapAt(DriveHarness& h, float speed) {
  RunUpTo(h, speed);
  h.pedals.throttle = 1.0f;
  h.pedals.brake = 0.0f;
  double heading = 0.0, most = 0.0;
  double start = h.simTime();
  RunUntil(h, 3.3, [&] {
    h.pedals.steer = h.simTime() - start < 0.3 ? 1.0f : 0.0f;
    heading += h.yawRate() * kStep;
    most = std::max(most, std::fabs(heading));
    return false;
  });
  return most * kRadToDeg;
}

Figures Taps(DriveHarness& h) {
  Settle(h);
  double at40 = TapAt(h, 40.0f * kKmh);
  // A fresh start for the second tap: the first may have left the car anywhere.
  h.pedals = {};
  RunUntil(h, 8.0, [&] {
    h.pedals.brake = 1.0f;
    return Speed(h) < 0.1f;
  });
  h.pedals = {};
  double at70 = TapAt(h, 70.0f * kKmh);
  return {{"tap_heading_change_deg_40kmh", at40},
          {"tap_heading_change_deg_70kmh", at70},
          {"tap_heading_change_deg", std::max(at40, at70)}};
}

// The gear in which `speed` turns the engine nearest to `kDriftGearShare` of its red line: room
// above for the rear wheels to spin up.
int DriftGear(const DriveHarness& h, float speed) {
  const game::Drivetrain& d = *h.drivetrain;
  const game::Wheel* w = h.dynamics->axles->rearAxle.leftWheel.get();
  float radius = w ? w->radius : 0.34f;
  int best = d.first;
  float bestError = 1e9f;
  for (int g = d.first; g < static_cast<int>(d.gearRatios.size()); ++g) {
    float rpm = speed / radius * d.gearRatios[static_cast<size_t>(g)] * d.finalDriveRatio * 9.549296f;
    float error = std::fabs(rpm - kDriftGearShare * d.maxRPM);
    if (error < bestError) {
      bestError = error;
      best = g;
    }
  }
  return best;
}

Figures Drift(DriveHarness& h) {
  Settle(h);
  const float entrySpeed = 70.0f * kKmh;
  RunUpTo(h, entrySpeed);
  // The game's default aids stay on. Like a driver who picks a gear for the slide, one gear is held:
  // the automatic would shift up as the rear wheels spin and drop the drive mid-slide.
  h.drivetrain->automatic = false;
  h.drivetrain->Shift(DriftGear(h, entrySpeed));
  RunUpTo(h, entrySpeed);
  // The entry: a flick to the right with a pull of the handbrake.
  RunUntil(h, kEntrySeconds, [&] {
    h.pedals.steer = 1.0f;
    h.pedals.handbrake = 1.0f;
    h.pedals.throttle = 1.0f;
    return false;
  });
  h.pedals.handbrake = 0.0f;
  // The hold: the front wheels along the travel and a little more against a slide beyond the
  // target; the throttle keeps the rear sliding as far as the target.
  double held = 0.0, run = 0.0, slideSum = 0.0;
  int slideSteps = 0, spins = 0;
  bool spun = false;
  float lastSlide = 0.0f;
  const float target = kDriftSlide;  // rad, the nose right of the travel
  const float maxSteer = 38.0f / kRadToDeg;
  RunUntil(h, 20.0, [&] {
    float slide = Slide(h);
    float speed = Speed(h);
    float angle = slide + kDriftSteerGain * (slide + target) - kDriftYawGain * h.yawRate();
    h.pedals.steer = std::clamp(angle / maxSteer, -1.0f, 1.0f);
    float rate = (std::fabs(slide) - lastSlide) / kStep;
    lastSlide = std::fabs(slide);
    h.pedals.throttle = std::clamp(kDriftThrottle + kDriftThrottleGain * (target - std::fabs(slide)) - kDriftThrottleDamping * rate, 0.0f, 1.0f);
    engine::Vec3 v = h.localVelocity();
    // A spin: the car turned more than 90 degrees off its travel.
    bool spinning = speed > 3.0f && (v.z < 0.0f || std::fabs(slide) > 1.57f);
    if (spinning && !spun) ++spins;
    spun = spinning;
    // A slide, not a spin: between 10 and 60 degrees, still rolling forward above 20 km/h.
    bool sliding = std::fabs(slide) > 0.17f && std::fabs(slide) < 1.05f && speed > 20.0f * kKmh && v.z > 0.0f;
    if (sliding) {
      run += kStep;
      held = std::max(held, run);
      slideSum += std::fabs(slide);
      ++slideSteps;
    } else {
      run = 0.0;
    }
    return false;
  });
  return {{"drift_held_s", held},
          {"drift_mean_slide_deg", slideSteps > 0 ? slideSum / slideSteps * kRadToDeg : 0.0},
          {"drift_spins", static_cast<double>(spins)}};
}

}  // namespace

const std::map<std::string, Scenario>& Scenarios() {
  static const std::map<std::string, Scenario> scenarios = {
      {"launch", Launch}, {"accel", Launch},       {"brake", Brake}, {"skidpad", Skidpad},
      {"corner-loads", CornerLoads}, {"tap", Taps}, {"drift", Drift}};
  return scenarios;
}

}  // namespace drivetest
