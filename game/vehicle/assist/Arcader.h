#pragma once
// The drift assist. While the car slides above the minimum speed it lowers the centre of mass
// with the slide (0.35 m at most), gives every tyre extra grip with slide and speed, turns the
// driver's steering into a yaw torque while all wheels are down, and pushes the car out of a
// deep slide with a counter-torque scaled by the player's stability-assist setting.
//
// The steering is the car controller's, after its smoothing and steer assistance (a car without a
// controller reads the arrow keys, else the processed "Horizontal" action). A replay played back
// moves a kinematic body, which the yaw torque does not turn.

#include "game/vehicle/assist/Modifier.h"

namespace game {

class Arcader : public Modifier {
 public:
  static constexpr float TORQUE_VALUE = 5500.0f;          // N m, yaw torque at 30 m/s and above
  static constexpr float SPINOUT_HELPER_VALUE = 2700.0f;  // N m, counter-slide torque at full strength

  void COGHelper(float& COGYShift, float absLateralSlip, float overallStrength) override;
  void TorqueHelper(float& torque, float absLateralSlip, float lateralSlip, float overallStrength) override;
  void GripHelper(float& gripSlip, float& gripVelo, float absLateralSlip, float strength) override;
  void StabilityHelper(float absLateralSlip, float lateralSlip, float stabilityHelperStrength) override;
  void ResetParameters() override;
};

}  // namespace game
