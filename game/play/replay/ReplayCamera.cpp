/*
 * Drives the replay camera from the player's input, one frame at a time. Update handles the
 * free-camera combination, the zoom and the view switch first, then either flies the free camera
 * or looks after the cinematic view. The follow view needs no work here, since another component
 * moves the camera then. The free-camera flag and the current mode are separate states, and the
 * follow component is switched on only when the camera is neither free nor cinematic. Start must
 * come first, as it finds the car and builds the ray mask.
 */
#include "game/play/replay/ReplayCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Player.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/camera/CameraFollowIsometric.h"
#include "game/play/replay/TouchReplayControls.h"
#include "game/vehicle/body/CarLayers.h"
#include "game/vehicle/control/CarController.h"

namespace game {

namespace {
const engine::Vec3 kAimPoint{0.0f, 2.0f, 2.0f};  // Car-local
}  // namespace

std::string_view ReplayCamera::ModeName(ReplayCameraMode mode) {
  switch (mode) {
    case ReplayCameraMode::StandardView: return "StandardView";
    case ReplayCameraMode::Cinematic: return "Cinematic";
    case ReplayCameraMode::Uninitialized: return "Uninitialized";
  }
  return "";
}

// The field of view and rotation are saved before any view changes them, for the return to the
// follow view. The mask starts with all layers and loses those that must not count as blocking the
// sight. The car's own layer is among them, or the car could hide itself from a ray aimed at it.
void ReplayCamera::Start() {
  myCamera = GetComponent<engine::Camera>();
  if (engine::Camera* camera = myCamera.get()) defaultFOV = camera->fieldOfView;
  defaultRotation = transform().rotation();
  theCar = world().FindObjectOfType<CarController>();
  uint32_t mask = engine::Layers::kAll;
  for (const char* layer : {"Wall", "ClippingPoint", "IgnoreCollisions"}) {
    mask &= ~engine::Layers::Bit(engine::Layers::FromName(layer));
  }
  mask &= ~engine::Layers::Bit(CarLayers::kCar);
  raycastLayerMask = mask;
}

float ReplayCamera::DefaultFOV() const { return currentMode == ReplayCameraMode::Cinematic ? cinematicFOV : defaultFOV; }

void ReplayCamera::SetFollow(bool on) {
  if (CameraFollowIsometric* follow = GetComponent<CameraFollowIsometric>()) follow->SetEnabled(on);
}

void ReplayCamera::Update() {
  engine::Player& player = engine::Input::player();
  // Last frame's state is kept so that holding the combination toggles once and not on every
  // frame. Its up and down buttons cancel out in the free camera's vertical input, 1 - 1 = 0.
  bool combo = player.GetAxis("Rewind") > 0.5f && player.GetAxis("FastForward") > 0.5f &&
               player.GetButton("FreeMoveUp") && player.GetButton("FreeMoveDown");
  if (combo && !pressingFreeCamCombo) ToggleFreeCam();
  pressingFreeCamCombo = combo;

  UpdateFov(player.GetAxis("Zoom"), false);

  if (player.GetButtonDown("SwitchCamera") || TouchReplayControls::getChangeCamera()) {
    // Leaving the free camera comes first, since SwitchCamera then has the last word on the follow
    // component. The mode was kept during the flight, so going free from the follow view and then
    // switching leads to the cinematic view.
    if (freeCamera) ToggleFreeCam();
    SwitchCamera();
  }

  if (freeCamera) {
    float upDown = (player.GetButton("FreeMoveUp") ? 1.0f : 0.0f) - (player.GetButton("FreeMoveDown") ? 1.0f : 0.0f);
    FreeCamera({player.GetAxis("FreeMoveHorizontal"), player.GetAxis("FreeMoveVertical")},
               {player.GetAxis("FreeLookHorizontal"), player.GetAxis("FreeLookVertical")}, upDown);
    return;
  }

  if (currentMode != ReplayCameraMode::Cinematic) return;
  CarController* car = theCar.get();
  if (!car) return;
  // The camera must face the car before its pitch is read. From a point 55 m above the car on
  // level ground, the pitch drops below 40 degrees once the car is about 65.5 m away horizontally.
  transform().LookAt(car->transform().position());
  bool visible = CanSeeCarFromPoint(transform().position());
  double sinceCut = engine::Time::time() - timeSwitchedToPoint;
  float pitch = transform().eulerAngles().x;
  bool wantCut = pitch < MIN_CAMERA_PITCH || sinceCut > CINEMATIC_SWITCH_DELAY || !visible;
  // The minimum wait holds for all three reasons, so a car hidden from every point does not cause
  // a cut on each frame.
  if (wantCut && sinceCut > CINEMATIC_SWITCH_MIN_WAIT) FindCinematicPoint();
}

void ReplayCamera::UpdateFov(float axisInput, bool instant) {
  engine::Camera* camera = myCamera.get();
  if (!camera) return;
  float base = DefaultFOV();
  float axis = std::isfinite(axisInput) ? std::clamp(axisInput, 0.0f, 1.0f) : 0.0f;
  // Half zoom in the follow view aims at 70 + 0.5 x (20 - 70) = 45 degrees. Unscaled time lets the
  // zoom work while the game is paused, and the clamp on k stops a long frame from overshooting.
  float target = base + axis * (zoomFOVMin - base);
  float k = instant ? 1.0f : std::clamp(engine::Time::unscaledDeltaTime() * 5.0f, 0.0f, 1.0f);
  camera->fieldOfView += (target - camera->fieldOfView) * k;
}

// Any mode but the cinematic one leads to it. The follow component goes off before the camera is
// placed, so that it cannot move the camera away again. The field of view narrows at once on the
// way in, while on the way out UpdateFov widens it gradually.
void ReplayCamera::SwitchCamera() {
  currentMode = currentMode == ReplayCameraMode::Cinematic ? ReplayCameraMode::StandardView : ReplayCameraMode::Cinematic;
  if (currentMode == ReplayCameraMode::Cinematic) {
    SetFollow(false);
    FindCinematicPoint();
    if (engine::Camera* camera = myCamera.get()) camera->fieldOfView = std::min(camera->fieldOfView, cinematicFOV);
  } else {
    SetFollow(true);
    transform().SetRotation(defaultRotation);
  }
  BrimbleDebug::Log("Camera mode:{0}", ModeName(currentMode));
}

void ReplayCamera::ToggleFreeCam() {
  freeCamera = !freeCamera;
  // Back from the free camera the follow camera runs again only in the follow view.
  SetFollow(!freeCamera && currentMode != ReplayCameraMode::Cinematic);
}

bool ReplayCamera::CanSeeCarFromPoint(const engine::Vec3& point) {
  CarController* car = theCar.get();
  if (!car) return false;
  engine::Vec3 aim = car->transform().TransformPoint(kAimPoint);
  engine::Vec3 toward = aim - point;
  float distance = glm::length(toward);
  // A point on the aim point itself has no direction, and dividing by the distance would give NaN.
  if (distance <= 0.0f) return true;
  engine::RaycastHit hit;
  // The ray ends at the aim point, so things behind the car do not count.
  if (engine::Physics::Raycast(point, toward / distance, hit, distance, raycastLayerMask)) {
    engine::Transform* t = hit.transform();
    BrimbleDebug::Log("Raycast hit: {0}", t ? t->gameObject()->name : std::string());
    return false;
  }
  return true;
}

// Steps to the next offset before testing, so from index 0 the order is 1, 2, 3, 0. When all are
// blocked the last one tried is used anyway, and the cut time restarts in either case. The offset
// list must not be empty, or the camera would land on the world origin.
void ReplayCamera::FindCinematicPoint() {
  CarController* car = theCar.get();
  if (!car) return;
  engine::Vec3 point(0.0f);
  int count = static_cast<int>(cinematicOffsets.size());
  for (int tries = 0; tries < count; ++tries) {
    cinematicOffsetIdx = (std::max(cinematicOffsetIdx, -1) + 1) % count;
    point = car->transform().TransformPoint(cinematicOffsets[static_cast<size_t>(cinematicOffsetIdx)]);
    if (CanSeeCarFromPoint(point)) break;
  }
  timeSwitchedToPoint = engine::Time::time();
  transform().SetPosition(point);
}

void ReplayCamera::FreeCamera(const engine::Vec2& move, const engine::Vec2& look, float upDown) {
  float dt = engine::Time::unscaledDeltaTime();
  // Flattening the forward direction keeps the move stick level however steeply the camera looks.
  // Looking straight up or down leaves nothing to normalize, so world forward stands in.
  engine::Vec3 f = transform().forward();
  f.y = 0.0f;
  f = glm::length(f) > 1e-6f ? glm::normalize(f) : engine::Vectors::forward;
  engine::Vec3 r = glm::cross(f, -engine::Vectors::up);
  // From rest, full stick gives 20 m/s in one frame. With a dt of 0.1 s damping leaves 14 m/s, a
  // move of 1.4 m.
  velocity += (f * move.y + r * move.x + engine::Vectors::up * upDown) * kFreeAcceleration;
  float speed = glm::length(velocity);
  if (speed > kFreeMaxSpeed) velocity *= kFreeMaxSpeed / speed;
  velocity *= 1.0f - kFreeDamping * dt;
  engine::Vec3 at = transform().position() + velocity * dt;
  if (CarController* car = theCar.get()) {
    float carY = car->transform().position().y;
    at.y = std::clamp(at.y, carY - MIN_HEIGHT_BELOW_CAR, carY + MAX_HEIGHT_ABOVE_CAR);
  }
  transform().SetPosition(at);
  // A quarter of the new input joins three quarters of the old: a stick held at 1 gives 0.25, then
  // 0.4375, nearing 1. Turning about world up and tilting about the camera's own right axis adds
  // no roll.
  lastLookDelta = look * 0.25f + lastLookDelta * 0.75f;
  transform().Rotate(engine::Vectors::up, kLookRate * lastLookDelta.x, engine::Space::World);
  transform().Rotate(engine::Vectors::right, -kLookRate * lastLookDelta.y, engine::Space::Self);
}

}  // namespace game
