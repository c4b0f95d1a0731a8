/*
 * Holds the tyre coefficients as constant arrays, which the formulas read by position, so the
 * order of the entries is their meaning. The header has to be included first: its extern
 * declarations give these constants external linkage, which a namespace-scope const otherwise
 * lacks.
 */
#include "game/vehicle/wheel/TireParameters.h"

#include <cmath>
#include <numbers>

namespace game {

namespace TireParameters {

const float aCompetitionFront[15] = {1.5f, 0, 1600, 2600, 8.7f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.15f, -8.5f, -0.29f, 17.8f, -2.4f};
// Differs from the front table only in entries 2 and 10, counted from 0.
const float aCompetitionRear[15] = {1.5f, 0, 1800, 2600, 8.7f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.06f, -8.5f, -0.29f, 17.8f, -2.4f};
const float bCompetitionFront[11] = {1.5f, -10, 1950, 23.3f, 390, 0.05f, 0, 0.055f, -0.024f, 0.014f, 0.26f};
const float bCompetitionRear[11] = {1.5f, -12, 1700, 23.3f, 370, 0.1f, 0, 0.055f, -0.024f, 0.014f, 0.26f};
const float cCompetitionFront[18] = {2.2f, -3.9f, -3.9f, -1.26f, -8.2f, 0.025f, 0, 0.044f, -0.58f,
                                     0.18f, 0.043f, 0.048f, -0.0035f, -0.18f, 0.14f, -1.029f, 0.27f, -1.1f};
const float cCompetitionRear[18] = {2.2f, -4.1f, -3.9f, -1.36f, -8.1f, 0.025f, 0, 0.044f, -0.58f,
                                    0.18f, 0.043f, 0.048f, -0.0035f, -0.18f, 0.14f, -1.029f, 0.27f, -1.1f};
// The four SuperSport tables repeat the Competition ones except for entry 1.
const float aSuperSportFront[15] = {1.5f, -20, 1600, 2600, 8.7f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.15f, -8.5f, -0.29f, 17.8f, -2.4f};
const float aSuperSportRear[15] = {1.5f, -27, 1800, 2600, 8.7f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.06f, -8.5f, -0.29f, 17.8f, -2.4f};
const float bSuperSportFront[11] = {1.5f, -40, 1950, 23.3f, 390, 0.05f, 0, 0.055f, -0.024f, 0.014f, 0.26f};
const float bSuperSportRear[11] = {1.5f, -55, 1700, 23.3f, 370, 0.1f, 0, 0.055f, -0.024f, 0.014f, 0.26f};
const float aSport[15] = {1.4f, 0, 1800, 2600, 8.726f, 0, -0.359f, 1, 0, -0.00611f, -0.0322f, 0, 0, 0, 0};
// Two entries longer than the other b tables; both extra entries are 0.
const float bSport[13] = {1.65f, 0, 1690, 0, 229, 0, 0, 0, -1, 0, 0, 0, 0};
// From Sport on, a family has one a and one b table with no front and rear pair.
const float aTouring[15] = {1.55f, -27, 1750, 1900, 7.2f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.15f, -8.5f, -0.29f, 17.8f, -2.4f};
const float bTouring[11] = {1.65f, -55, 1800, 23.3f, 410, 0.075f, 0, 0.055f, -0.024f, 0.014f, 0.26f};
const float aOffRoad[15] = {1.4f, 0, 1800, 2600, 8.7f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.06f, -8.5f, -0.29f, 17.8f, -2.4f};
const float bOffRoad[11] = {1.5f, 0, 1700, 23.3f, 370, 0.1f, 0, 0.055f, -0.024f, 0.014f, 0.26f};
// Both Truck tables match the OffRoad ones except for entry 2: 2000 against 1800 here, 2300
// against 1700 in b.
const float aTruck[15] = {1.4f, 0, 2000, 2600, 8.7f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.06f, -8.5f, -0.29f, 17.8f, -2.4f};
const float bTruck[11] = {1.5f, 0, 2300, 23.3f, 370, 0.1f, 0, 0.055f, -0.024f, 0.014f, 0.26f};

const float wheelDefaultA[15] = {1.5f, -40, 1600, 2600, 8.7f, 0.014f, -0.24f, 1, -0.03f, -0.0013f, -0.06f, -8.5f, -0.29f, 17.8f, -2.4f};
const float wheelDefaultB[11] = {1.5f, -80, 1950, 23.3f, 390, 0.05f, 0, 0.055f, -0.024f, 0.014f, 0.26f};
// The same values as cCompetitionFront, kept as a separate array, so a change to one does not
// reach the other.
const float wheelDefaultC[18] = {2.2f, -3.9f, -3.9f, -1.26f, -8.2f, 0.025f, 0, 0.044f, -0.58f,
                                 0.18f, 0.043f, 0.048f, -0.0035f, -0.18f, 0.14f, -1.029f, 0.27f, -1.1f};

}  // namespace TireParameters
}  // namespace game
