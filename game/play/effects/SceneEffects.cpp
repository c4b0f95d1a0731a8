/*
 * Small scene behaviours that work independently of one another. Most of them act every frame and
 * return early while what they need, such as a target, a camera or a click, is absent; two act
 * once in Start. The fade also spreads to child objects by adding itself to them.
 */
#include "game/play/effects/SceneEffects.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/play/car/PlayerManager.h"
#include "game/progression/WorldManager.h"

namespace game {

void CameraOrbit::Update() {
  engine::GameObject* t = target.get();
  if (!t) return;
  engine::Vec3 centre = t->transform().position();
  // Aiming comes before the turn: the same rotation is then applied to position and aim, so the
  // camera still faces the centre after the step.
  transform().LookAt(centre);
  // Degrees for this frame: a speed of 100 at 0.02 s turns 2 degrees.
  engine::Quat turn = engine::AngleAxis(speed * engine::Time::deltaTime(), engine::Vectors::up);
  transform().SetPositionAndRotation(centre + turn * (transform().position() - centre), turn * transform().rotation());
}

void FadeObject::Awake() {
  if (engine::Renderer* r = GetComponent<engine::Renderer>()) startColor = r->sharedMaterial()->color;
  targetColor = engine::Vec4(startColor.x, startColor.y, startColor.z, 0.0f);
  for (engine::Transform* child : transform().children()) {
    // A child that already has the component keeps its own timings; an added one starts with the
    // class defaults.
    if (!child->gameObject()->GetComponent<FadeObject>()) child->gameObject()->AddComponent<FadeObject>();
  }
}

void FadeObject::Update() {
  if (!armed && engine::Input::GetMouseButtonDown(0)) armed = true;
  if (!armed) return;
  if (waited_ < waitTime) {
    waited_ += engine::Time::deltaTime();
    // The frame that completes the wait goes on to fade at once. Later frames skip this block, so
    // the material is switched at most once.
    if (waited_ < waitTime) return;
    if (engine::Renderer* r = GetComponent<engine::Renderer>()) {
      std::shared_ptr<engine::Material> m = r->material();
      m->name = "Transparent/Diffuse";
      m->blendMode = engine::BlendMode::Transparent;
    }
  }
  faded_ += engine::Time::deltaTime();
  // A duration of zero or less counts as finished, which avoids dividing by it.
  float share = seconds > 0.0f ? std::clamp(faded_ / seconds, 0.0f, 1.0f) : 1.0f;
  if (engine::Renderer* r = GetComponent<engine::Renderer>()) r->material()->color = glm::mix(startColor, targetColor, share);
  if (share >= 1.0f) gameObject()->SetActive(false);
}

void BillboardToCamera::Update() {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::Vec3 at = camera->transform().position();
  at.y = transform().position().y;
  // With the camera straight above or below, the levelled point falls on the object itself and
  // gives no direction to look in.
  if (glm::distance(at, transform().position()) < 1e-6f) return;
  transform().LookAt(at);
  transform().Rotate(engine::Vectors::up, 180.0f);
}

void Followz::LateUpdate() {
  PlayerManager* overworld = WorldManager::playerManager;
  engine::GameObject* car = overworld ? overworld->PlayerObject.get() : nullptr;
  engine::Transform* target = car ? car->transform().Find("CameraTarget") : nullptr;
  if (!target) return;
  // Taken in the first frame that has a target, since the car may not exist earlier. Where this
  // object stands at that moment sets the distance it keeps.
  if (!haveOffset_) {
    offset_ = transform().position() - target->position();
    haveOffset_ = true;
  }
  // The share of the gap closed this frame: 5 at 0.02 s closes a tenth. The upper clamp keeps a
  // long frame from overshooting.
  float k = std::clamp(smoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform().SetPosition(glm::mix(transform().position(), target->position() + offset_, k));
}

void TurnHeadlightsOn::Update() {
  if (!engine::Input::GetKeyDown(SDL_SCANCODE_Z)) return;
  BrimbleDebug::Log("TOGGLING HEADLIGHTS");
  if (engine::GameObject* lights = headlights.get()) lights->SetActive(flag);
  flag = !flag;
}

void BodySleepAtStart::Start() {
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->Sleep();
}

void MobileCameraRotate::Start() {
  std::vector<engine::Camera*> cameras = engine::Camera::allCameras();
  if (!cameras.empty()) cameras.front()->orthographicSize = kOrthographicSize;
}

}  // namespace game
