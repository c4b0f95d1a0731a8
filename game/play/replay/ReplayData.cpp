/*
 * Packs angles and inputs into single bytes for the replay keys and unpacks them again, with a
 * small loss each way.
 */
#include "game/play/replay/ReplayData.h"

#include <algorithm>
#include <cmath>

namespace game::replay {

uint8_t RotationApproximate::AngleToByte(float degrees) {
  if (!std::isfinite(degrees)) return 0;
  float angle = std::fmod(degrees, 360.0f);
  if (angle < 0.0f) angle += 360.0f;
  // fmod of a tiny negative angle rounds up to 360 itself, which is a whole turn: 0.
  if (angle >= 360.0f) angle = 0.0f;
  // 90 degrees gives 63.75, stored as 63, which reads back as about 88.9. The top is 254 because
  // 255 would read back as 360, the same angle as 0.
  int byte = static_cast<int>(angle * 255.0f / 360.0f);
  return static_cast<uint8_t>(std::clamp(byte, 0, 254));
}

float RotationApproximate::ByteToAngle(uint8_t byte) { return static_cast<float>(byte) * 360.0f / 255.0f; }

RotationApproximate RotationApproximate::From(const engine::Quat& rotation) {
  engine::Vec3 e = engine::EulerAngles(rotation);
  return {AngleToByte(e.x), AngleToByte(e.y), AngleToByte(e.z)};
}

engine::Quat RotationApproximate::ToQuaternion() const {
  return engine::Euler(ByteToAngle(x), ByteToAngle(y), ByteToAngle(z));
}

int8_t NormalizedFloatToSByte(float f) {
  if (std::isnan(f)) return 0;
  // An input of 0.5 becomes 63 and reads back as about 0.496. Infinities end at plus or minus 127.
  float scaled = std::clamp(f * 127.0f, -127.0f, 127.0f);
  return static_cast<int8_t>(std::trunc(scaled));
}

float SByteToNormalizedFloat(int8_t b) { return static_cast<float>(b) / 127.0f; }

}  // namespace game::replay
