#pragma once
// The built-in tyre families: magic-formula coefficients for the lateral force (a), the
// longitudinal force (b) and the aligning moment (c), front and rear. Loads are in kN, slip
// angles in degrees and slip ratios as fractions (the formulas live in Wheel).

#include <cmath>
#include <numbers>
#include <span>

namespace game {

// Rational approximation of the arctangent, used everywhere in the tyre model in place of atan:
// x (1 + 1.1|x|) / (1 + 2 (1.6|x| + 1.1 x^2) / pi). Inline: a wheel takes it six times a step.
inline float PseudoAtan(float x) {
  float ax = std::fabs(x);
  return x * (1.0f + 1.1f * ax) / (1.0f + 2.0f * (1.6f * ax + 1.1f * x * x) / std::numbers::pi_v<float>);
}

// The coefficient tables of one tyre type. `c` is empty for every family but Competition.
struct TireCoefficients {
  std::span<const float> a;  // Lateral force, 15 entries
  std::span<const float> b;  // Longitudinal force, 11 entries (Sport: 13)
  std::span<const float> c;  // Aligning moment, 18 entries or none
};

namespace TireParameters {
extern const float aCompetitionFront[15];
extern const float aCompetitionRear[15];
extern const float bCompetitionFront[11];
extern const float bCompetitionRear[11];
extern const float cCompetitionFront[18];
extern const float cCompetitionRear[18];
extern const float aSuperSportFront[15];
extern const float aSuperSportRear[15];
extern const float bSuperSportFront[11];
extern const float bSuperSportRear[11];
extern const float aSport[15];
extern const float bSport[13];
extern const float aTouring[15];
extern const float bTouring[11];
extern const float aOffRoad[15];
extern const float bOffRoad[11];
extern const float aTruck[15];
extern const float bTruck[11];

// A new wheel's own coefficients before any tyre type is loaded.
extern const float wheelDefaultA[15];
extern const float wheelDefaultB[11];
extern const float wheelDefaultC[18];
}  // namespace TireParameters

}  // namespace game
