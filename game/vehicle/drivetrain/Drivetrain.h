#pragma once
// The car's engine, clutch, gearbox and differential.
//
// Every physics step the throttle becomes engine torque along a torque curve (built in, or a
// table), minus the engine's friction; the engine speed is integrated against the clutch, which
// couples it to the powered wheels through the gear ratio and the final drive; a lockable
// differential spreads the drive over the powered wheels. Gears change by request (a shift opens
// the clutch, passes neutral at a third and the new gear at two thirds of `shiftTime`, then the
// automatic clutch closes again) or, with the automatic gearbox, at the shift points. The rev
// limiter cuts the fuel for `revLimiterTime` when the engine reaches `maxRPM`.
//
// Engine speed is in rad/s inside and rpm when shown or compared; power in metric horsepower
// (CV); torque in N m; impulses in N m s.
//
// The work is split by part: Drivetrain.cpp (set-up and the physics step), DrivetrainEngine.cpp
// (torque, friction, power, idle), DrivetrainGearbox.cpp (shifting, automatic gearbox,
// automatic clutch) and DrivetrainDifferential.cpp (powered wheels, differential).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/vehicle/drivetrain/Clutch.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class Wheel;
class CarController;
class Setup;
class Axles;
class FuelTank;

class Drivetrain : public engine::Behaviour {
 public:
  enum class Transmissions { RWD = 0, FWD = 1, AWD = 2, XWD = 3 };

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // --- Gearbox ---
  // Asks for gear `m_gear`; ignored outside the gear range, during a shift, or with a manual
  // clutch that is not fully open.
  void Shift(int m_gear);
  // True when some powered wheel touches ground.
  bool OnGround() const;
  void SetTransmission(Transmissions t);
  void DoGearShifting();
  void EngageClutch();
  void DisengageClutch();  // Unused by the game: opens the clutch
  // The ratio of a gear index; 0 outside the array.
  float GearRatio(int index) const;

  // --- Engine ---
  void CalcValues(float externalFactor, bool setMaxPower);
  void CalcClutchTorque();
  void CalcIdleThrottle();
  void CalcEngineMaxPower(float powerMultiplier, bool setMaxPower);
  void CalcengineMaxTorque(float powerMultiplier, bool setMaxTorque);
  float CalcEngineTorque(float factor, float rpm) const;
  float CalcEngineTorqueExt(float factor, float RPM) const;
  float CalcEngineTorqueInt(float factor, float rpm) const;
  int FindRightPoint(float RPM) const;
  // Unused by the game: the curve from the reference polynomial P1 + P2 w + P3 w^2.
  float CalcEngineTorqueInt_reference(float factor, float RPM) const;
  float CalcEngineFrictionTorque(float factor, float rpm) const;
  float CalcEnginePower(float rpm, bool total, float factor) const;
  float CalcRPMAtSpeedInLastGear(float speed) const;
  void StartEngine();
  static float Sqr(float x) { return x * x; }

  // Properties of the fuel figures: the setters clamp.
  float fuelConsumptionAtCostantSpeed() const { return _fuelConsumptionAtCostantSpeed; }
  void SetFuelConsumptionAtCostantSpeed(float v) { _fuelConsumptionAtCostantSpeed = v < 0.0f ? 0.0f : v; }
  float fuelConsumptionSpeed() const { return _fuelConsumptionSpeed; }
  void SetFuelConsumptionSpeed(float v) { _fuelConsumptionSpeed = v < 1.0f ? 1.0f : v; }

  // --- Fields ---
  bool engineTorqueFromFile = false;           // Use the torque table instead of the built-in curve
  int32_t torqueRPMValuesLen = 0;              // Rows in the torque table
  std::vector<std::array<float, 2>> torqueRPMValues;  // (rpm, N m) rows, ascending rpm
  std::unique_ptr<Clutch> clutch = std::make_unique<Clutch>();
  engine::Ref<CarController> carController;
  engine::Ref<Setup> setup;
  engine::Ref<Axles> axles;
  std::vector<engine::Ref<FuelTank>> fuelTanks;  // Among the car's children
  engine::Ref<engine::Rigidbody> body;
  engine::Transform* myTransform = nullptr;
  std::vector<engine::Ref<Wheel>> poweredWheels;  // Driven wheels (the rear axle's at creation)
  float maxPower = 210.0f;          // CV, peak power
  float maxPowerRPM = 5000.0f;      // rpm of peak power
  float maxTorque = 360.0f;         // N m, peak torque
  float maxTorqueRPM = 2500.0f;     // rpm of peak torque
  float originalMaxPower = 210.0f;  // CV, maxPower as last computed
  float maxNetPower = 0.0f, maxNetPowerRPM = 0.0f;    // CV and rpm, peak power after friction
  float maxNetTorque = 0.0f, maxNetTorqueRPM = 0.0f;  // N m and rpm, peak torque after friction
  float torque = 0.0f;              // N m, engine torque this step
  float netTorque = 0.0f;           // N m, torque minus friction this step
  float netTorqueImpulse = 0.0f;    // N m s, this step
  float wheelTireVelo = 0.0f;       // m/s, mean tyre surface speed of the powered wheels
  float minRPM = 1000.0f;           // Idle rpm
  float maxRPM = 6000.0f;           // Red line rpm
  bool canStall = false;            // Engine may fall below minRPM
  bool startEngine = false;         // Starter kicks in below minRPM
  bool revLimiter = false;          // Rev limiter fitted
  float revLimiterTime = 0.1f;      // s of fuel cut when the limiter trips (0: hard clamp)
  bool revLimiterTriggered = false, revLimiterReleased = false;
  float timer = 0.0f;               // s into the fuel cut
  float engineInertia = 0.3f;       // kg m^2
  float drivetrainInertia = 0.02f;  // kg m^2
  float rotationalInertia = 0.0f;   // kg m^2, sum of the powered wheels' inertia this step
  float engineFrictionFactor = 0.25f;  // Friction as a share of the torque at peak power
  engine::Vec3 engineOrientation{0.0f, 0.0f, 1.0f};  // Crank axis in car axes
  Transmissions transmission = Transmissions::RWD;
  std::vector<float> gearRatios{-2.66f, 0.0f, 2.66f, 1.91f, 1.39f, 1.0f, 0.71f};  // Reverse, neutral, forward
  int32_t neutral = 1, first = 0, firstReverse = 0;  // Gear indices (set at start)
  float finalDriveRatio = 6.09f;
  float differentialLockCoefficient = 80.0f;  // Locking strength, N m s per rad/s per s
  bool shifter = false;             // Sequential shifter: manual, immediate shifts
  bool automatic = true;            // Automatic gearbox (from the settings at start)
  bool autoReverse = true;          // Automatic reverse
  float shiftDownRPM = 2000.0f;     // rpm, automatic downshift point
  float shiftUpRPM = 0.0f;          // rpm, automatic upshift point (0: maxPowerRPM)
  float shiftTime = 0.5f;           // s per shift (0: 0.5)
  float clutchMaxTorque = 0.0f;     // N m, clutch capacity (0: derived)
  bool autoClutch = true;           // Automatic clutch
  float engageRPM = 1500.0f;        // rpm where the automatic clutch engages
  float disengageRPM = 1000.0f;     // rpm where it opens
  float _fuelConsumptionAtCostantSpeed = 4.3f;  // l per 100 km at the reference speed
  float _fuelConsumptionSpeed = 130.0f;         // km/h, reference speed
  float currentConsumption = 0.0f;  // l per 100 km
  float istantConsumption = 0.0f;   // l per s
  float RPMAtSpeedInLastGear = 0.0f;  // rpm at the reference speed in the top gear
  float secondsToCover100Km = 0.0f;   // s at the reference speed
  float clutchEngageSpeed = 0.0f;     // s for a full engagement (current)
  float clutchPosition = 0.0f;        // Automatic clutch position 0..1
  float throttle = 0.0f;              // 0..1, from the car controller
  float idlethrottle = 0.0f;          // Idle throttle this step
  float idlethrottleMinRPMDown = 0.0f;  // Throttle that holds minRPM
  float idleNetTorque = 0.0f;         // N m at minRPM, full throttle
  float startTorque = 0.0f, startThrottle = 0.0f;  // Starter torque (N m) and throttle this step
  float nextStartImpulse = 0.0f, duration = 0.0f;  // s, starter timing
  bool shiftTriggered = false, soundPlayed = false;  // Shift-sound handshake
  float clutchDragImpulse = 0.0f;     // N m s through the clutch this step
  float wheelImpulse = 0.0f;          // N m s, sum of the powered wheels' road impulses
  float TransferredTorque = 0.0f;     // Unused by the game
  float differentialSpeed = 0.0f;     // rad/s, wheel side of the differential
  float clutchSpeed = 0.0f;           // rad/s, differentialSpeed x ratio
  bool engaging = false;              // Automatic clutch engagement in progress
  float shiftTimer = 0.0f;            // Shift progress 0..1
  float TimeToShiftAgain = 0.0f;      // Automatic hold-off progress 0..1
  bool CanShiftAgain = true;          // Automatic hold-off over
  float ShiftDelay = -1.0f;           // s, time of the last automatic shift decision
  float lastShiftTime = -1.0f;        // s, start of the current shift
  int32_t gear = 2;                   // Current gear index
  float rpm = 0.0f;                   // Engine rpm
  float slipRatio = 0.0f, idealSlipRatio = 0.0f;  // Means over the powered wheels
  float engineAngularVelo = 0.0f;     // rad/s
  float angularVelo2RPM = 9.549296f, RPM2angularVelo = 0.10471976f;  // 60/2pi and 2pi/60
  float KW2CV = 1.359f, CV2KW = 0.7358f;
  float maxPowerDriveShaft = 0.0f;    // CV
  float currentPower = 0.0f;          // CV
  float maxPowerKW = 0.0f;            // kW
  float maxPowerAngVel = 0.0f;        // rad/s of peak power
  float maxPowerEngineTorque = 0.0f;  // N m at peak power
  float P1 = 0.0f, P2 = 0.0f, P3 = 0.0f;  // Reference torque polynomial
  float curveFactor = 0.0f;           // Factor of the last curve computation
  float frictionTorque = 0.0f;        // N m this step
  float powerMultiplier = 1.0f, externalMultiplier = 1.0f;  // Scale torque, friction and inertias
  float ratio = 0.0f;                 // gearRatios[gear] x finalDriveRatio
  float lastGearRatio = 0.0f;         // Top gear x final drive
  bool changingGear = false, shiftImmediately = false;
  int32_t nextGear = 0;               // Target of the shift in progress
  float lockingTorqueImpulse = 0.0f;  // N m s, last differential locking impulse
  float max_power = 0.0f;             // Unused by the game
  float drivetrainFraction = 0.0f;    // 1 / number of powered wheels (0 with none)
  float velo = 0.0f;                  // m/s, |forward speed|
  bool fuel = true;                   // Some tank holds fuel
  float RPMAt130Kmh = 0.0f;           // Unused by the game

  // Set once the set-up routine has finished (the setup text applied, the curve computed).
  bool setUpDone() const { return setUpDone_; }

 private:
  engine::Routine SetUpRoutine();
  void SetClutch(float position);  // Both the automatic clutch's field and the clutch's

  // The steps of the physics step, in their order. `Ie` and `Id` are the engine's and the
  // drivetrain's inertia this step, `Iw` the drive side's at the wheels, `avg` the powered wheels'
  // mean spin (rad/s).
  void IdleThrottle();
  void LogInfiniteRpm() const;
  void AutoClutch();
  void AutoGearbox(float now);
  void ShiftUpWhenDue(float now);
  void ShiftDownWhenDue(float now);
  float SumPoweredWheels();  // Returns the sum of their spins, rad/s
  void MeterFuel();
  void EngineTorque();
  void Starter(float now);
  void LimitEngineSpeed();
  void Couple(float avg, float Ie, float Iw);
  void TurnEngineAndDrive(float Ie, float Iw);
  void RunDifferential(float avg, float Id);
  void RevLimiter(float dt);

  void WarnNoPoweredWheels();
  bool setUpDone_ = false;
  bool warnedNoPoweredWheels_ = false;
};

// The player's difficulty (0 easy, 1 medium, anything else hard) as engine power, torque and final
// drive; the easy car also gets a short top gear. Both the car's setup and the player car manager
// apply it.
void ApplyDifficultyTable(Drivetrain& drivetrain, int32_t difficulty);

}  // namespace game
