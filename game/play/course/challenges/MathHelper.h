#pragma once
// Small numeric helpers of the course's challenge objects.

namespace game {

class MathHelper {
 public:
  static constexpr float Pi = 3.14159265358979f;
  static constexpr float HalfPi = 1.57079632679490f;
  // from + (to - from) x step, worked out in double precision.
  static float Lerp(float from, float to, float step) {
    double f = from;
    return static_cast<float>(f + (static_cast<double>(to) - f) * static_cast<double>(step));
  }
};

}  // namespace game
