#pragma once
// The car's driver: takes the raw inputs of one source, smooths them, applies the driver aids
// (steer assistance, traction control, stability control, anti-lock brakes), clamps them and
// writes them into the wheels and the drivetrain once per physics step. Once per frame it turns
// gear requests into shifts, plays the blow-off sound and works the automatic reverse. At the end
// of every physics step the final inputs go to the replay recorder.
//
// Speeds are m/s inside; the aids' thresholds are km/h. Smoothing times are seconds per unit of
// input.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/vehicle/VehicleServices.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class Wheel;
class Drivetrain;
class CarDynamics;
class Axles;

class CarController : public engine::Behaviour {
 public:
  // The source's raw inputs for this frame; `targetGear` is the gear the driver asks for.
  virtual void GetInput(float& throttleInput, float& brakeInput, float& steerInput, float& handbrakeInput,
                        float& clutchInput, int& targetGear) = 0;
  // Creation-time set-up: links the car's parts.
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // Steps of the physics update.
  void SmoothSteer();
  void smoothThrottle();
  void smoothBrakes();
  void SteerAssistance();
  void DoTCS();
  void DoESP();
  void DoABS();

  static constexpr float BLOW_OFF_SOUND_COOLDOWN = 1.0f;  // s between two blow-off sounds
  static constexpr int AUDIO_SOURCE_TURBO_BLOW_OFF = 25;  // Sound effect number

  float steerTimer = 0.0f;            // s since steer assistance became active (blends it in over 1 s)
  std::vector<engine::Ref<Wheel>> allWheels;
  engine::Transform* myTransform = nullptr;
  float brake = 0.0f;                 // 0..1, after smoothing and aids
  float throttle = 0.0f;              // After smoothing and aids
  float steering = 0.0f;              // -1..1, after smoothing and aids
  float oldSteering = 0.0f;           // Steering of the previous step
  float deltaSteering = 0.0f;         // steering - oldSteering this step
  float steeringVelo = 0.0f;          // Steering change made by steer assistance this step
  float maxSteer = 1.0f;              // Steering limit set by steer assistance
  float maxThrottle = 1.0f;           // Throttle limit set by traction and stability control
  bool brakeKey = false;              // brakeInput > 0 (each frame)
  bool accelKey = false;              // throttleInput > 0 (each frame)
  float steerInput = 0.0f;            // Raw, -1..1
  float brakeInput = 0.0f;            // Raw
  float throttleInput = 0.0f;         // Raw
  float handbrakeInput = 0.0f;        // Raw, passed on unsmoothed
  float clutchInput = 0.0f;           // Raw pedal, 1 = fully down
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<CarDynamics> cardynamics;
  engine::Ref<Axles> axles;
  float velo = 0.0f;                  // m/s, size of the forward speed
  float veloKmh = 0.0f;               // km/h
  bool smoothInput = true;            // Smooth throttle, brake and steering
  float throttleTime = 0.1f;          // s for the throttle to rise by 1
  float throttleReleaseTime = 0.1f;   // s for the throttle to fall by 1
  float maxThrottleInReverse = 1.0f;  // Throttle limit while the gear ratio is not positive
  float brakesTime = 0.1f;            // s for the brake to rise by 1
  float brakesReleaseTime = 0.1f;     // s for the brake to fall by 1
  float steerTime = 0.1f;             // s for a full sweep away from centre
  float steerReleaseTime = 0.1f;      // s for a full sweep back towards centre
  float veloSteerTime = 0.05f;        // Extra sweep s per m/s, away from centre
  float veloSteerReleaseTime = 0.05f; // Extra sweep s per m/s, back towards centre
  float steerCorrectionFactor = 0.0f; // Speed-up of counter-steering
  bool steerAssistance = true;
  float SteerAssistanceMinVelocity = 20.0f;  // km/h
  bool TCS = true;
  bool TCSTriggered = false;          // Traction control cut the throttle this step
  float TCSThreshold = 0.0f;          // Slip allowance (0 at start)
  float TCSMinVelocity = 20.0f;       // km/h
  float externalTCSThreshold = 0.0f;  // Further slip allowance, for other components
  bool ABS = true;
  bool ABSTriggered = false;          // Anti-lock released a wheel this step
  float ABSThreshold = 0.0f;          // Slip allowance
  float ABSMinVelocity = 20.0f;       // km/h
  bool ESP = true;
  bool ESPTriggered = false;          // Stability control acted this step
  float ESPStrength = 2.0f;           // Brake and throttle correction per radian of slide
  float ESPMinVelocity = 35.0f;       // km/h
  bool reverse = false;               // Automatic reverse: brake and throttle swapped
  engine::Ref<engine::Rigidbody> playerRigidbody;  // The player's body (gates the blow-off sound)
  float timeSinceLastBlowOffValveEffect = 0.0f;  // s
  float lastThrottleInput = 0.0f;     // throttleInput of the previous frame

 protected:
  // The car's ties to input, settings and the recorder: its own world's, kept at set-up (a
  // lookup each frame and step costs more than the read); before set-up, the current world's.
  const VehicleServices& Services() const { return services_ ? *services_ : VehicleServices::Get(); }

 private:
  const VehicleServices* services_ = nullptr;
  bool OnGroundPowered() const;
  bool CounterSteering() const;
  // The frame update's steps.
  void BlowOffValve();
  void AutoReverse(Drivetrain& d);
  // The physics step's steps.
  void SmoothInputs(const Drivetrain* d);
  bool DriverAids(const Drivetrain* d, bool onGround);
  void LimitThrottle(const Drivetrain& d);
  void InputsToWheels(bool absInCharge);
};

}  // namespace game
