/*
 * Vector, rotation and scalar helpers on top of glm, taking and returning angles in degrees. The
 * rotation and vector helpers answer degenerate input with a fixed value, such as identity for a
 * zero axis, rather than divide by zero. Euler and EulerAngles rely on the same rotation order and
 * must change together.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat AngleAxis(float degrees, const Vec3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

Quat Euler(float x, float y, float z) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  return AngleAxis(y, Vectors::up) * AngleAxis(x, Vectors::right) * AngleAxis(z, Vectors::forward);
}

namespace {
float Wrap360(float degrees) {
  // fmod keeps the sign, so the first correction turns -90 into 270. A tiny negative plus 360 can
  // round to exactly 360, which the second turns into 0.
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 EulerAngles(const Quat& q) {
  // R = Ry * Rx * Rz; read the angles back from its matrix.
  glm::mat3 m = glm::mat3_cast(q);
  // m[col][row]. Row 1, column 2 holds -sin(x).
  float sx = -m[2][1];
  sx = std::clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Beyond about 89.2 degrees of pitch either way, cos(x) nears 0 and both arguments of each atan2
  // here shrink towards 0, so yaw and roll can no longer be told apart.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 f = Normalized(forward);
  if (SqrMagnitude(f) == 0.0f) return Identity();
  Vec3 r = glm::cross(up, f);
  // When up is parallel to f the cross product vanishes, so the forward axis stands in for up; if
  // f lies along that too, the right axis is used directly.
  if (SqrMagnitude(r) < 1e-12f) r = glm::cross(Vectors::forward, f);
  if (SqrMagnitude(r) < 1e-12f) r = Vectors::right;
  r = Normalized(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::quat_cast(m);
}

float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float DeltaAngle(float current, float target) {
  // Repeat brings the difference into 0..360, and the upper half becomes a negative turn: 350 to
  // 10 gives 20, and 10 to 350 gives -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x), the decay of a critically damped spring over this step.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // When out has passed the original target, it lands there and velocity becomes 0.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = (out - original) / deltaTime;
  }
  return out;
}
float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float Magnitude(const Vec3& v) { return glm::length(v); }
float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
Vec3 Normalized(const Vec3& v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vectors::zero;
}
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = SqrMagnitude(normal);
  if (sq < 1e-12f) return v;
  return v - normal * (glm::dot(v, normal) / sq);
}
float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos returns NaN.
  float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * Rad2Deg;
}
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  float a = Angle(from, to);
  // Sign(0) is 1, so exactly opposite vectors give +180.
  float s = Sign(glm::dot(axis, glm::cross(from, to)));
  return a * s;
}

}  // namespace engine
