#include "game/vehicle/effects/BrakeLights.h"

#include "engine/core/Time.h"
#include "game/vehicle/control/CarController.h"

namespace game {

void BrakeLights::Awake() {
  if (CarController* own = GetComponent<CarController>()) carController = own;
  if (brakeLights) startValue = brakeLights->GetFloat("_Intensity");
}

void BrakeLights::FixedUpdate() {
  engine::Material* material = brakeLights.get();
  if (!material) return;
  const CarController* controller = carController.get();
  float step = engine::Time::fixedDeltaTime() / kRampTime;
  // The ramp moves in whole steps, so it may pass its end by less than one step.
  if (controller && controller->brakeKey) {
    if (intensityValue < startValue + 1.0f) {
      intensityValue += step;
      material->SetFloat("_Intensity", intensityValue);
    }
  } else if (intensityValue > startValue) {
    intensityValue -= step;
    material->SetFloat("_Intensity", intensityValue);
  }
}

}  // namespace game
