/*
 * Sets the camera's field of view and far-off starting place once, then in each late update moves
 * it part of the way to a goal point. The goal is built from the car's drawn pose, a lead along
 * its forward axis and the world offsets. FindCar fills both handles, and LateUpdate calls it
 * again while either is empty, so a car that appears late or is replaced gets picked up.
 */
#include "game/play/camera/CameraFollowIsometric.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/ReplayManager.h"
#include "game/play/car/PlayerCar.h"

namespace game {

namespace {

constexpr float kSweepRange = 500.0f;  // m: how far off the camera starts, each way

// Where the car is drawn this frame: between its physics steps, so the camera glides with it.
engine::Vec3 DrawnPosition(const engine::GameObject& car) {
  const engine::Rigidbody* body = car.GetComponent<engine::Rigidbody>();
  return body ? body->drawPosition() : car.transform().position();
}
engine::Quat DrawnRotation(const engine::GameObject& car) {
  const engine::Rigidbody* body = car.GetComponent<engine::Rigidbody>();
  return body ? body->drawRotation() : car.transform().rotation();
}

bool ReplayPlaying() {
  return ReplayManager::Instance().CurrentState() == ReplayManager::ReplayState::Playback;
}

}  // namespace

// Each step adds 2 degrees to a base of 50: setting 0 gives 50, the default 10 gives 70 and 15
// gives 80.
float CameraFollowIsometric::FieldOfViewForSetting(int setting) {
  return static_cast<float>(std::clamp(setting, 0, kLastFovSetting)) * 2.0f + 50.0f;
}

float CameraFollowIsometric::Lead(float forwardSpeed, float angularSpeed, float fieldOfView, float defaultFieldOfView) {
  // With both limits at 20, the lead in metres equals the speed in m/s, and reversing makes it
  // negative.
  float lead = forwardSpeed / MAX_VELOCITY * MAX_CAMERA_TARGET_DISTANCE;
  float spin = angularSpeed > kSpinStart ? angularSpeed / kSpinStart : 1.0f;
  // Zoomed in, the lead shrinks with the view.
  if (fieldOfView < defaultFieldOfView && defaultFieldOfView > 0.0f) lead *= fieldOfView / defaultFieldOfView;
  // A spin of 3 rad/s or less keeps the full lead. At 4.5 rad/s the factor is 2 - 1.5 = 0.5, so 16
  // m/s leads by 8 m; at 6 rad/s it is 0, and beyond that the lead changes sign.
  lead *= 2.0f - spin;
  // The clamp would let a NaN through, and once mixed into the camera's position it would stay
  // there.
  if (!std::isfinite(lead)) return 0.0f;
  return std::clamp(lead, -MAX_CAMERA_TARGET_DISTANCE, MAX_CAMERA_TARGET_DISTANCE);
}

void CameraFollowIsometric::Start() {
  float fov = FieldOfViewForSetting(SaveGame::GetInt(PlayerPrefsConstants::GAME_SETTINGS_CAMERA_FOV, kDefaultFovSetting));
  if (engine::Camera* camera = GetComponent<engine::Camera>()) camera->fieldOfView = fov;
  defaultFOV = fov;
  // Without a car the far-off start is skipped, but LateUpdate keeps looking for one.
  if (!FindCar()) {
    BrimbleDebug::LogError("error finding player");
    return;
  }
  engine::Vec3 from(engine::Random::Range(-kSweepRange, kSweepRange), distance,
                    engine::Random::Range(-kSweepRange, kSweepRange));
  transform().SetPosition(DrawnPosition(*currentTransform) + from);
}

bool CameraFollowIsometric::FindCar() {
  engine::GameObject* car = findCar ? findCar() : PlayerCar::ObjectOrDriveScene();
  if (!car) return false;
  currentTransform = car;
  engine::Transform* target = car->transform().Find("CameraTarget");
  cameraTarget = target ? target->gameObject() : nullptr;
  return true;
}

void CameraFollowIsometric::LateUpdate() {
  if (!currentTransform || !cameraTarget) {
    if (!FindCar() || !cameraTarget) return;
  }
  engine::GameObject* car = currentTransform.get();
  // Watching a replay changes the time scale, so unscaled time keeps the glide at its usual rate
  // even while playback is paused.
  float dt = ReplayPlaying() ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();

  float forward = 0.0f, spin = 0.0f;
  if (const engine::Rigidbody* body = car->GetComponent<engine::Rigidbody>()) {
    forward = car->transform().InverseTransformDirection(body->velocity()).z;
    spin = glm::length(body->angularVelocity());
  }
  const engine::Camera* camera = GetComponent<engine::Camera>();
  float fov = camera ? camera->fieldOfView : defaultFOV;
  float lead = Lead(forward, spin, fov, defaultFOV);
  cameraTarget->transform().SetLocalPosition({0.0f, 0.0f, lead});

  // The target as drawn: the car's drawn pose, the lead along its forward axis.
  engine::Vec3 carAt = DrawnPosition(*car);
  engine::Vec3 target = carAt + DrawnRotation(*car) * engine::Vec3(0.0f, 0.0f, lead);
  // The height is taken from the car, not from the target, so a car pitched on a slope doesn't
  // raise or lower the camera with its lead.
  engine::Vec3 goal(target.x + xOffset, carAt.y + distance, target.z + zOffset);
  // A 1/60 s frame covers 5% of the remaining way. The clamp stops a frame longer than a third of
  // a second from overshooting the goal.
  float k = std::clamp(dt * mFollowRate, 0.0f, 1.0f);
  transform().SetPosition(glm::mix(transform().position(), goal, k));
}

// Reversing counts as slow too, since the speed is signed; without a car or a body the answer is
// false.
bool CameraFollowIsometric::CheckCarGoingSlow() const {
  const engine::GameObject* car = currentTransform.get();
  const engine::Rigidbody* body = car ? car->GetComponent<engine::Rigidbody>() : nullptr;
  if (!body) return false;
  return car->transform().InverseTransformDirection(body->velocity()).z < kSlowSpeed;
}

}  // namespace game
