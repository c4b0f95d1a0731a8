/*
 * Turns the car body's aligning moment into a whole-number device force. Start decides whether
 * this car may use the wheel and opens it, Update computes and sends the force, and
 * OnApplicationQuit stops the effect before freeing the device. `forceFeedbackEnabled` becomes
 * true here only once the device has been initialised, acquired and started, so a car without it
 * still updates `force` but sends nothing.
 */
#include "game/vehicle/control/ForceFeedback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/play/car/PlayerCar.h"
#include "game/vehicle/body/CarDynamics.h"

namespace game {

// Truncation comes before `factor`, so the force moves in steps of `factor`. With the defaults a
// moment of 30 is limited to 20, halved to 10 and gives 10000, while 1.9 gives 0.
int32_t ForceFeedback::ForceFor(float aligningMoment) const {
  float limit = static_cast<float>(std::abs(clampValue));
  float limited = std::isfinite(aligningMoment) ? std::clamp(aligningMoment, -limit, limit) : 0.0f;
  return factor * sign * static_cast<int32_t>(std::trunc(limited * multiplier));
}

void ForceFeedback::Start() {
  if (CarDynamics* own = GetComponent<CarDynamics>()) cardynamics = own;
  // One wheel, one car: only the player's car takes it.
  isPlayerCar_ = PlayerCar::ObjectOrDriveScene() == gameObject()->transform().root()->gameObject();
  if (!isPlayerCar_) return;
  InitForceFeedback();
  if (device) device->SetAutoCenter(false);
}

void ForceFeedback::InitForceFeedback() {
  if (forceFeedbackEnabled) {
    engine::Log::Warning("Rolvex: Force feedback attempted to initialise but was aleady running!");
    return;
  }
  // A headless run has no devices.
  if (!device && !engine::Application::isHeadless()) device = engine::ForceFeedbackDevice::CreateDesktop();
  // A device that fails either call is dropped, so the null checks elsewhere skip it.
  if (!device || !device->Init() || !device->Acquire()) {
    device.reset();
    return;
  }
  device->StartEffect();
  forceFeedbackEnabled = true;
}

void ForceFeedback::Update() {
  sign = invertForceFeedback ? -1 : 1;
  const CarDynamics* car = cardynamics.get();
  float limit = static_cast<float>(std::abs(clampValue));
  float moment = car && std::isfinite(car->forceFeedback) ? car->forceFeedback : 0.0f;
  forceFeedback = std::clamp(moment, -limit, limit);
  force = ForceFor(forceFeedback);
  if (forceFeedbackEnabled && device) device->SetForces(force, 0);
}

void ForceFeedback::OnApplicationQuit() {
  if (device) device->StopEffect();
  if (forceFeedbackEnabled) {
    if (device) device->Free();
  } else {
    engine::Log::Warning("Rolvex:  Force feedback attempted to shutdown but wasn't running!");
  }
}

}  // namespace game
