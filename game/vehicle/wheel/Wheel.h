#pragma once
// One wheel of a car and its tyre.
//
// The tyre turns the wheel's motion over the ground into a longitudinal force, a lateral force
// and an aligning moment with a magic formula F = D sin(C patan(Bx - E (Bx - patan(Bx)))). The
// slips are not taken directly from the speeds: a slip ratio and a slip-angle tangent relax
// towards them over a relaxation length, which keeps the tyre stable at walking pace. Combined
// slip scales both forces by their share of the total slip measured against the ideal slip (the
// slip of the peak force) of the current load, read from tables built once per tyre type.
//
// Loads inside the formulas are in kN, slip angles and inclinations in degrees; everything else
// is SI. The tyre lives in WheelTire.cpp; the wheel's ground ray, suspension and spin integration,
// its physics step, in WheelSuspension.cpp.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/vehicle/wheel/MyPhysicMaterial.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

namespace game {

class CarDynamics;
class Drivetrain;
class Axles;
class Skidmarks;

enum class WheelPos { FRONT_LEFT = 0, FRONT_RIGHT = 1, REAR_LEFT = 2, REAR_RIGHT = 3 };

class Wheel : public engine::Behaviour {
 public:
  Wheel();
  void Awake() override;
  // The ground ray, suspension, road force and spin of one physics step.
  void FixedUpdate() override;
  // The visual wheel's pose.
  void Update() override;

  // --- Suspension and ground contact ---
  // Creation-time set-up: links to the car, sizes, the ground ray's layers, the visual model.
  void SetUpSuspension();
  float SuspensionForce(float compression);
  float BumpStopForce(float overtravel);
  float TireForce();
  // The share of the car's mass this wheel carries, kg.
  float CalculateFractionalMass();
  void CalcWheelMovement();
  // A skid mark under the wheel while it slips, else the end of its strip (each physics step).
  void CalcSkidmarks();
  // A puff of tyre smoke at the contact while it slips (each frame).
  void CalcSkidSmoke();
  // Name of a wheel position as messages write it ("FRONT_LEFT" ...).
  static const char* PositionName(WheelPos p);
  // The mean of one field over the wheels of a list (0 for none).
  static float Mean(const std::vector<engine::Ref<Wheel>>& wheels, float Wheel::*field);

  // --- Tyre ---
  // The three magic formulas. Fz in kN, slip ratio as a fraction, angles in degrees.
  float CalcLongitudinalForce(float Fz, float slipRatio);
  float CalcLateralForce(float Fz, float slipAngle, float inclination);
  float CalcAligningForce(float Fz, float slipAngle, float inclination);
  // The per-step tyre update for a load in N: returns (longitudinal, lateral) in N, always finite.
  engine::Vec2 CalcForces(float Fz);
  // The tyre force in world space for this step (called while the wheel touches ground).
  engine::Vec3 RoadForce(float normalForce, const engine::Vec3& groundNormal);
  // Ideal-slip tables: n loads of 0.5 kN steps, each the slip of the peak force.
  void CalculateIdealSlipRatioIdealSlipAngle(int tablesize);
  void FindIdealSlipRatioIdealSlipAngle(float load, int i, int iterations);
  void LookupIdealSlipRatioIdealSlipAngle(float load);
  // Tyre spring and damper figures from the size and the pressure.
  void SetTireStiffness();
  float CalcWheelImpulse(float totalFrictionTorqueImpulse, float roadTorqueImpulse, float totalRotationalInertia,
                         float angularVelocity) const;
  bool IsFront() const { return wheelPos == WheelPos::FRONT_LEFT || wheelPos == WheelPos::FRONT_RIGHT; }

  // --- Fields (declaration order of the car's data) ---
  WheelPos wheelPos = WheelPos::FRONT_LEFT;
  std::shared_ptr<engine::PhysicsMaterial> physicMaterial;  // Material of the ground last looked up
  SurfaceType surfaceType = SurfaceType::track;
  engine::Ref<engine::GameObject> model;      // Visual wheel
  bool showForces = false;                    // Debug flag; unused by the game
  bool isPowered = false;                     // Driven by the engine
  float relaxLong = 0.0f, relaxLat = 0.0f;    // m, relaxation lengths from the tyre stiffness
  float tireDeflection = 0.0f;                // m, radial
  float lateralTireDeflection = 0.0f;         // m
  float lateralTireStiffness = 0.0f;          // N/m
  float longitudinalTireStiffness = 0.0f;     // N/m
  float overTurningMoment = 0.0f;             // N m, from lateral deflection
  float pressure = 200.0f;                    // Tyre pressure, kPa-like units
  float optimalPressure = 200.0f;
  bool tirePuncture = false;                  // Flat tyre: runs on the rim
  float pressureFactor = 1.0f;                // pressure / optimum, at least 0.5
  bool rimScraping = false;                   // Running on the rim
  float verticalTireStiffness = 0.0f;         // N/m, radial spring
  float tireDampingRate = 0.0f;               // N s/m, radial damper
  bool tirePressureEnabled = true;            // Simulate the tyre's own spring
  float cos = 0.0f;                           // Ground normal . wheel up
  float differentialSlipRatio = 0.0f;         // Transient slip ratio state
  float tanSlipAngle = 0.0f;                  // Transient slip angle tangent
  float deltaRatio1 = 0.0f, deltaAngle1 = 0.0f;  // 1/s, their last rates
  float localScale = 0.0f;                    // 1 / (car scale y x wheel scale y)
  float lateralSlipVelo = 0.0f;               // m/s
  float longitunalSlipVelo = 0.0f;            // m/s
  std::vector<float> slipRatio_hat;           // Ideal slip ratio by load (0.5 kN steps)
  std::vector<float> slipAngle_hat;           // Degrees, ideal slip angle by load
  engine::Vec3 force{0.0f}, totalForce{0.0f}; // N, world; totalForce = tyre force this step
  engine::Vec3 pos{0.0f}, modelPosition{0.0f};  // World
  float Fx = 0.0f;     // N, longitudinal force
  float maxFx = 0.0f;  // N, peak term D of the lateral formula
  float Fy = 0.0f;     // N, lateral force
  float maxFy = 0.0f;  // N, peak term D of the longitudinal formula
  float Mz = 0.0f;     // N m, aligning moment
  float maxMz = 0.0f;  // N m, peak term D of the aligning formula
  engine::Vec3 latForce{0.0f}, longForce{0.0f};  // N, world
  int32_t layerMask = 0;                      // Layers the ground ray may hit
  int32_t i = 0;                              // Material search index
  bool onGroundDown = false;                  // Ground ray hit this step
  engine::RaycastHit hitDown;                 // This step's ground hit (its collider lives for the frame)
  float originalMass = 0.0f;                  // kg
  float mass = 50.0f;                         // kg
  float radius = 0.34f;                       // m
  float rimRadius = 0.0f;                     // m (0: 0.735 x radius)
  float sidewallHeight = 0.0f;                // m
  float width = 0.2f;                         // m
  float suspensionTravel = 0.2f;              // m
  float suspensionRate = 20000.0f;            // N/m
  float bumpRate = 4000.0f;                   // N s/m
  float reboundRate = 4000.0f;                // N s/m
  float fastBumpFactor = 0.3f;
  float fastReboundFactor = 0.3f;
  float rotationalInertia = 0.0f;             // kg m^2
  float totalRotationalInertia = 0.0f;        // kg m^2, with the drivetrain's share
  float brakeFrictionTorque = 1500.0f;        // N m at full pedal
  float handbrakeFrictionTorque = 0.0f;       // N m at full lever
  float rollingResistanceTorque = 0.0f;       // N m
  float rollingFrictionCoefficient = 0.018f;
  float totalFrictionTorque = 0.0f;           // N m, this step
  float totalFrictionTorqueImpulse = 0.0f;    // N m s, this step
  float frictionAngularDelta = 0.0f;          // rad/s, this step
  float staticFrictionCoefficient = 1.0f;     // Low-speed hold
  bool isDirty = false;                       // Current material is dirty
  float gripMaterial = 1.0f;                  // Surface grip
  float sidewaysGripFactor = 1.0f;
  float forwardGripFactor = 1.0f;
  float gripPressure = 1.0f;
  float gripSlip = 0.0f, gripVelo = 0.0f;     // Extra grip from the drift assist
  float m_gripMaterial = 0.0f;                // Effective grip this step
  float maxSteeringAngle = 33.0f;             // Degrees at full steering
  std::vector<float> a, b, c;                 // Lateral (15), longitudinal (11), aligning (18)
  engine::Ref<CarDynamics> cardynamics;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<Axles> axles;
  engine::Transform* myTransform = nullptr;   // Own transform (lives as long as the wheel)
  float wheelFrictionTorque = 0.5f;           // N m, bearing friction
  float lockingTorqueImpulse = 0.0f;          // N m s, from the differential
  float roadTorqueImpulse = 0.0f;             // N m s, of the road force this step
  float drivetrainInertia = 0.0f;             // kg m^2, share of the drivetrain
  float brake = 0.0f;                         // 0..1, from the car controller
  float handbrake = 0.0f;                     // 0..1
  float steering = 0.0f;                      // -1..1
  float deltaSteering = 0.0f;
  float antiRollBarForce = 0.0f;              // N, from the car body
  float wheelImpulse = 0.0f;                  // N m s, road impulse handed to the drivetrain
  float angularVelocity = 0.0f;               // rad/s
  float oldAngularVelocity = 0.0f;            // rad/s
  float slipVelo = 0.0f;                      // m/s
  float slipVeloSmoke = 0.0f;                 // m/s
  float slipVeloThreshold = 4.0f;             // m/s, threshold for smoke and marks
  float slipRatio = 0.0f;                     // Fraction
  float slipAngle = 0.0f;                     // Degrees
  float longitudinalSlip = 0.0f;              // slipRatio / idealSlipRatio
  float lateralSlip = 0.0f;                   // slipAngle / idealSlipAngle
  float idealSlipRatio = 0.0f;                // Fraction, at this load
  float idealSlipAngle = 0.0f;                // Degrees, at this load
  float slipSkidAmount = 0.0f, slipSmokeAmount = 0.0f;  // Skid-mark intensity; unused by the game
  float compression = 0.0f, overTravel = 0.0f;           // m
  float wheelTireVelo = 0.0f;                 // m/s, tread speed
  float wheelRoadVelo = 0.0f;                 // m/s, ground speed along the wheel
  float absRoadVelo = 0.0f;                   // m/s, its size
  float dampAbsRoadVelo = 0.0f;               // m/s, floor from the car body
  float wheelRoadVeloLat = 0.0f;              // m/s, ground speed across the wheel
  engine::Vec3 wheelVelo{0.0f};               // m/s, contact-point velocity
  engine::Vec3 groundNormal{0.0f};
  float rotation = 0.0f;                      // rad, visual spin angle
  float normalForce = 0.0f, suspensionForce = 0.0f, tireForce = 0.0f, bumpStopForce = 0.0f;  // N
  float springForce = 0.0f, criticalDamping = 0.0f, radialDampingRatio = 0.0f;
  float normalVelocity = 0.0f, oldNormalVelocity = 0.0f, deltaVelocity = 0.0f;  // m/s
  float accel = 0.0f, nextVelocity = 0.0f, nextCompression = 0.0f, deflectionVelocity = 0.0f;
  float inclination = 0.0f;                   // Degrees
  float camber = 0.0f;                        // Degrees
  engine::Quat camberRotation = engine::Identity();
  float deltaCamber = 0.0f, inclination_sin = 0.0f, inclination_rad = 0.0f;
  float roadDistance = 0.0f, springLength = 0.0f, radiusLoaded = 0.0f;  // m
  engine::Vec3 roadForce{0.0f};               // N, world
  engine::Vec3 up{0.0f}, right{0.0f}, forwardNormal{0.0f}, rightNormal{0.0f};  // World
  engine::Quat localRotation = engine::Identity();  // Steering rotation
  int32_t lastSkid = -1;                      // Last skid-mark index
  engine::Ref<engine::Rigidbody> body;
  engine::Transform* trs = nullptr;           // Car root
  engine::Transform* modelTransform = nullptr;
  engine::Transform* caliperModelTransform = nullptr;  // The caliper; unused by the game
  engine::Ref<Skidmarks> skidmarks;
  engine::Ref<engine::ParticleSystem> skidSmoke;  // The skid marks' smoke emitter
  bool isSkidSmoke = true, isSkidMark = true;  // Effects allowed on this surface
  int32_t axleWheelsLength = 0;               // Wheels on this axle
  int32_t axlesNumber = 0;                    // Axles on the car
  float velo = 0.0f;                          // km/h, car forward speed (never negative)
  float B_ = 0.0f, b_ = 0.0f;                 // m, relaxation lengths in use

 private:
  float FixedStep() const;
  void UpdateUp();
  // The rotation of `angle` degrees of steering about the wheel's up axis, made again only when
  // the angle moves (the step's tyre and the frame's visual wheel both ask for it).
  const engine::Quat& SteerRotation(float angle);
  // The creation-time set-up's steps.
  CarDynamics* LinkToCar();
  void GroundRayLayers();
  void MakeModelIfMissing();
  // The physics step's steps, in their order.
  void SampleMotion(const engine::Rigidbody& rb, const CarDynamics& car);
  void FrictionTorques(float dt);
  void SpinInTheAir();
  void TouchGround(const engine::RaycastHit& hit, float dt);
  bool TirePressure();
  void Compression(float dt);
  void TireSpring(bool tireSpring);
  void SuspensionAndBumpStop(engine::Rigidbody& rb);
  void Spin(float invStep);
  void OverturningMoment(engine::Rigidbody& rb);
  void PushBody(engine::Rigidbody& rb);
  void HoldOnSlope(engine::Rigidbody& rb, const CarDynamics& car);
  void HoldOnSlopeBraked(engine::Rigidbody& rb, const CarDynamics& car, float W, float held);
  void SlipSpeeds();
  bool warnedNoAxle_ = false;
  // The physics of the wheel's own world, for its ground ray (the world outlives its wheels).
  engine::PhysicsWorld* physics_ = nullptr;
  // The steering rotation of the last angle asked for, and the local right axis it gives.
  float steerAngle_ = std::numeric_limits<float>::quiet_NaN();
  engine::Quat steerRotation_ = engine::Identity();
  engine::Vec3 steerRight_{1.0f, 0.0f, 0.0f};
};

}  // namespace game
