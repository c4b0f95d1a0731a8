#pragma once
// Vectors and rotations for the whole program, on glm.
//
// World axes: x right, y up, z forward. Euler angles are in degrees and applied Z, then X, then
// Y, so a positive yaw turns +z toward +x and a positive pitch turns +z toward -y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace Vectors {
inline constexpr Vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
}  // namespace Vectors

inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis` (need not be unit length; a zero axis gives identity).
Quat AngleAxis(float degrees, const Vec3& axis);

// Euler angles in degrees, applied Z, then X, then Y.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& e) { return Euler(e.x, e.y, e.z); }
// The inverse of Euler: each angle in [0, 360).
Vec3 EulerAngles(const Quat& q);

// Rotation that turns +z to `forward`, keeping `up` as close to +y as it can.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vectors::up);

// Smoothing helpers.
float Clamp(float value, float lo, float hi);
float Clamp01(float value);
float Lerp(float a, float b, float t);              // t clamped to 0..1
float InverseLerp(float a, float b, float value);   // 0..1; 0 when a == b
float MoveTowards(float current, float target, float maxDelta);
float Repeat(float t, float length);
float DeltaAngle(float current, float target);      // Shortest difference in degrees, -180..180
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
float Sign(float value);                             // 1 for >= 0, else -1

float Magnitude(const Vec3& v);
float SqrMagnitude(const Vec3& v);
Vec3 Normalized(const Vec3& v);                      // Zero for a (near) zero vector
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);
float Angle(const Vec3& from, const Vec3& to);       // Unsigned degrees
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);

}  // namespace engine
