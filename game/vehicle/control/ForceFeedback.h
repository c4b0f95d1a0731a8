#pragma once
// The desktop steering wheel's force feedback: every frame the car body's aligning moment,
// limited and scaled, is sent to the wheel as a steering force. Only the player's car drives the
// wheel (a ghost or a test car never does); with no wheel nothing is sent.

#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/input/ForceFeedbackDevice.h"

namespace game {

class CarDynamics;

class ForceFeedback : public engine::Behaviour {
 public:
  int32_t force = 0;              // Last force sent
  float forceFeedback = 0.0f;     // Last aligning moment read, limited
  bool forceFeedbackEnabled = false;
  engine::Ref<CarDynamics> cardynamics;
  int32_t factor = 1000;          // Force units per unit of aligning moment step
  float multiplier = 0.5f;        // Scales the aligning moment
  float smoothingFactor = 0.5f;   // Not used
  int32_t clampValue = 20;        // Largest aligning moment used
  bool invertForceFeedback = false;
  int32_t sign = 1;
  // The wheel; the desktop one is opened at the start step when none was given.
  std::unique_ptr<engine::ForceFeedbackDevice> device;

  // The force for an aligning moment: factor x sign x whole part of (moment limited x multiplier).
  int32_t ForceFor(float aligningMoment) const;

  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;
  // Opens the wheel and starts its effect (warns when it already runs).
  void InitForceFeedback();

 private:
  bool isPlayerCar_ = false;
};

}  // namespace game
