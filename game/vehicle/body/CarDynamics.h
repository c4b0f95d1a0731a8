#pragma once
// The car body's coordinator, next to the car's rigid body: the values the car's parts share
// every physics step (forward speed, fixed-step scalars, the rear grip balance), the surface
// materials and the tyre types. At creation it links the parts and picks the input source; at
// start it places the centre of mass on the "COG" child and pushes the axles' suspension, brake
// and tyre settings into the wheels; every physics step it works the anti-roll bars and measures
// the front/rear load split.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "game/vehicle/wheel/MyPhysicMaterial.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class Wheel;
class Drivetrain;
class CarController;
class BrakeLights;
class SteeringWheel;
class Skidmarks;
class AxisCarController;
class MouseCarController;
class Axles;
class SoundController;

class CarDynamics : public engine::Behaviour {
 public:
  enum class Controller { axis = 0, mouse = 1, mobile = 2, external = 3 };
  using SurfaceType = game::SurfaceType;
  enum class Tires {
    competition_front = 0,
    competition_rear,
    supersport_front,
    supersport_rear,
    sport_front,
    sport_rear,
    touring_front,
    touring_rear,
    offroad_front,
    offroad_rear,
    truck_front,
    truck_rear,
  };
  // The tyre type's name as the setup text writes it ("competition_front" ...); empty when unknown.
  static std::string_view TiresName(Tires tires);
  // The tyre type of a name; false (and `out` unchanged) for an unknown name.
  static bool TiresFromName(std::string_view name, Tires& out);

  // Loads a tyre type's coefficients into a wheel (as many entries as the wheel's tables hold; the
  // aligning table only when the family has one; an unknown type leaves them) and rebuilds the
  // wheel's ideal-slip tables with 20 entries in every case.
  static void LoadTiresData(Wheel& w, Tires tires);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // True when the car has a wheel and every wheel touched ground this step.
  bool AllWheelsOnGround() const;
  // m/s^2: the wheels' mean lateral force over the body's mass.
  float GetCentrifugalAccel() const;
  // "axis", "mouse", "mobile" or "external"; any other name does nothing.
  void SetController(std::string_view strcontroller);
  // Places the centre of mass at the "COG" child (made when missing), or moves both to a position.
  void SetCenterOfMass(std::optional<engine::Vec3> COGPosition = std::nullopt);
  void SetWheelsParams();
  void SetBrakes();
  void SetTiresType();
  // Rounds to `precision` decimals, halves to even.
  static float RoundTo(float value, int precision);
  // Name of an input source, as SetController takes it.
  static std::string_view ControllerName(Controller c);
  // Unused by the game: moves the centre of mass back by `deltaCenterOfMass`.
  void FixPhysX();
  // Unused by the game: the summed width (twice the x extent) of the colliders that are not on
  // the "Wheel" layer and carry no wheel, m.
  static float BoundingSize(const std::vector<engine::Collider*>& colliders);
  // Unused by the game; does nothing.
  void SlipVelo() {}

  float frontnforce = 0.0f;   // N, static front normal force estimate
  float backnforce = 0.0f;    // N, static rear normal force estimate
  float factor1 = 0.0f;       // Measured front/rear load ratio
  float factor2 = 0.0f;       // Static front/rear load ratio
  float factor3 = 0.0f;       // Static ratio pulled a quarter towards 1
  float deltaFactor = 0.0f;   // |factor3 - factor1|
  float factor = 0.0f;        // Rear grip balance read by the tyres, 0.25..1 once stepped
  float velo = 0.0f;          // m/s, size of the forward speed (never negative)
  Controller controller = Controller::axis;  // Input source
  engine::Ref<CarController> carController;
  engine::Ref<AxisCarController> axisCarController;
  engine::Ref<MouseCarController> mouseCarcontroller;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<BrakeLights> brakeLights;
  engine::Ref<SteeringWheel> steeringWheel;
  engine::Ref<engine::Component> dashBoard;
  engine::Ref<SoundController> soundController;  // Follows the active controller
  engine::Ref<Axles> axles;
  float transitionDamperVelo = 0.3f;  // m/s where the dampers switch to their fast factors
  engine::Transform* centerOfMass = nullptr;            // The "COG" child's transform
  engine::Ref<engine::GameObject> centerOfMassObject;  // The "COG" child
  engine::Vec3 deltaCenterOfMass{0.0f};     // m, centre of mass offset
  engine::Vec3 originalCenterOfMass{0.0f};  // m, the body's own centre of mass
  float dampAbsRoadVelo = 8.0f;             // m/s, floor of the tyres' reference speed
  float inertiaFactor = 1.0f;               // Scales the body's inertia tensor at start
  float frontRearWeightRepartition = 0.5f;  // Front share of the wheel loads (measured)
  float frontRearBrakeBalance = 0.65f;      // Front share of braking, 0..1
  float frontRearHandBrakeBalance = 0.0f;   // Front share of the handbrake, >= 0
  bool enableForceFeedback = false;         // Compute aligning moments
  float forceFeedback = 0.0f;               // N m, mean aligning moment of the steered wheels
  bool tridimensionalTire = false;          // Unused by the game
  float airDensity = 1.2041f;               // kg/m^3
  engine::Ref<Skidmarks> skidmarks;         // Skid-mark component the wheels feed
  std::vector<MyPhysicMaterial> physicMaterials = std::vector<MyPhysicMaterial>(4);  // Surfaces
  float xlocalPosition = 0.0f, xlocalPosition_orig = 0.0f;  // m, centre of mass and its start value
  float zlocalPosition = 0.0f, zlocalPosition_orig = 0.0f;
  float ylocalPosition = 0.0f, ylocalPosition_orig = 0.0f;
  float normalForceR = 0.0f;     // N, mean rear wheel load
  float normalForceF = 0.0f;     // N, mean front wheel load
  float antiRollBarForce = 0.0f; // N, last anti-roll bar force
  float fixedTimeStepScalar = 1.0f;     // 0.02 / physics step
  float invFixedTimeStepScalar = 1.0f;  // Physics step / 0.02
  float invAllWheelsLength = 0.0f;      // 1 / number of wheels (0 with none)
  engine::Ref<engine::Rigidbody> body;
  engine::Transform* myTransform = nullptr;

 private:
  // The physics step's steps.
  void AntiRollBars(Axles& a);
  void LoadSplit(const Axles& a, const engine::Rigidbody& rb);
  void ForceFeedbackMoment(const Axles& a);
  bool warnedNoWheels_ = false;
};

}  // namespace game
