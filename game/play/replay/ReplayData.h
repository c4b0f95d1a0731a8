#pragma once
// The replay format: a recorded run's car and look and its samples, one every 0.1 s. The same
// record is the replay bytes (ReplayXml), the personal-best replay file and the ghost.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game::replay {

// A position or velocity as three floats.
struct Vector3Serializer {
  float x = 0.0f, y = 0.0f, z = 0.0f;

  Vector3Serializer() = default;
  Vector3Serializer(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  explicit Vector3Serializer(const engine::Vec3& v) : x(v.x), y(v.y), z(v.z) {}
  engine::Vec3 ToVector3() const { return {x, y, z}; }
  bool operator==(const Vector3Serializer&) const = default;
};

// An orientation as three Euler angles (applied Z, then X, then Y), a byte each: 255 steps to
// the turn, so about 1.41 degrees a step.
struct RotationApproximate {
  uint8_t x = 0, y = 0, z = 0;

  static RotationApproximate From(const engine::Quat& rotation);
  engine::Quat ToQuaternion() const;
  // An angle in degrees, brought into [0, 360), as its byte (truncated); the way back.
  static uint8_t AngleToByte(float degrees);
  static float ByteToAngle(uint8_t byte);
  bool operator==(const RotationApproximate&) const = default;
};

// One sample of the car: where it was and the inputs it drove with.
struct ReplayKey_Car {
  int32_t frame = 0;  // Index of the key in its recording
  Vector3Serializer position;
  RotationApproximate rotation;
  Vector3Serializer velocity;  // Not recorded: always zero
  int8_t throttleInput = 0;    // Input x 127
  int8_t steeringInput = 0;
  int8_t brakeInput = 0;
  bool handbrakeInput = false;
  uint8_t gear = 0;  // The drivetrain's gear index: 0 reverse, 1 neutral, 2 first, ...
  bool operator==(const ReplayKey_Car&) const = default;
};

struct ReplayData {
  uint8_t replayVersion = 2;
  int32_t carIndex = 0;   // Car model 0..5
  int32_t carColor = 0;   // Colour 0..7
  int32_t carLivery = 0;  // Livery 0..3
  std::optional<std::string> levelName;  // The scene recorded in; none in a new record
  int32_t levelIndex = -1;               // The scene to load when there is no name
  std::vector<ReplayKey_Car> keys;
  int32_t FPS = 0;  // Never set
  bool operator==(const ReplayData&) const = default;
};

// The input conversions: x 127 truncated toward zero, kept within -127..127 (NaN gives 0); and
// back, b / 127.
int8_t NormalizedFloatToSByte(float f);
float SByteToNormalizedFloat(int8_t b);

}  // namespace game::replay
