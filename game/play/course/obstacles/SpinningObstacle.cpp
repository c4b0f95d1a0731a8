/*
 * Turns a sliding car's change of heading into progress towards a full circle. Trigger callbacks
 * move the state: entering sets ACTIVE, staying feeds UpdateActive, and leaving sets FADING, where
 * the base class's Update drives the decay. A full circle pays through Completed and sets
 * COMPLETE, from which UpdateComplete starts the cooldown. All of these paths share curAngleY, and
 * the disc is redrawn from it.
 */
#include "game/play/course/obstacles/SpinningObstacle.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/wheel/Wheel.h"

namespace game {

void SpinningObstacle::Start() {
  StartObstacle();
  POINTS = ZonePoints();
  angleVisualizer = AngleVisualizer(fullDisc.get(), progressDisc.get(), ONE_SPIN);
  timeSinceLastProgressSound = 0.0f;
  if (!scoreDisplay) {
    engine::Transform* parent = transform().parent();
    engine::Transform* root = parent ? parent : &transform();
    if (engine::Transform* t = root->Find("ScoreDisplay")) scoreDisplay = t->gameObject()->GetComponent<engine::TextMesh>();
  }
  // The score text starts invisible; the cooldown's text fade brings it into view.
  if (engine::TextMesh* text = scoreDisplay.get()) text->material()->color.w = 0.0f;
  FindAxles();
}

void SpinningObstacle::FindAxles() {
  if (engine::GameObject* car = CourseRun::PlayerCar()) axles = car->GetComponent<Axles>();
}

bool SpinningObstacle::AnyWheelSlipsAbove(float slip) {
  if (!axles) FindAxles();
  Axles* a = axles.get();
  if (!a) return false;
  for (const auto& ref : a->allWheels) {
    if (Wheel* wheel = ref.get(); wheel && wheel->slipVelo > slip) return true;
  }
  return false;
}

float SpinningObstacle::AngleBetween(const engine::Vec3& a, const engine::Vec3& b) {
  float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the cosine slightly past 1, where acos would return NaN and spoil the
  // running angle.
  float cosine = std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * 57.29578f;
}

float SpinningObstacle::ComputeRotation(engine::Collider& other) const {
  float a = AngleBetween(lastFwd, other.transform().forward());
  // A zero lastFwd, as before the first qualifying step, gives angle 0 and so adds 1 degree. With
  // 1 to 2 degrees per step, a full circle takes 180 to 360 qualifying steps.
  return std::clamp(std::fabs(a), 1.0f, 2.0f);
}

void SpinningObstacle::OnTriggerEnter(engine::Collider& other) {
  if (!CourseRun::IsCountedCar(other) || currentState == COOLDOWN) return;
  // Coming back during FADING resumes with whatever angle is left, since curAngleY is not cleared
  // here.
  currentState = ACTIVE;
}

void SpinningObstacle::OnTriggerStay(engine::Collider& other) {
  if (!CourseRun::IsCountedCar(other)) return;
  if (currentState == COMPLETE) {
    UpdateComplete();
  } else if (currentState == ACTIVE) {
    UpdateActive(other);
  }
}

void SpinningObstacle::OnTriggerExit(engine::Collider& other) {
  if (!CourseRun::IsCountedCar(other) || currentState == COOLDOWN) return;
  // AngleFade::Step expects both timers at 0 when a fade starts, so each exit begins a new hold
  // time.
  fadeWaitTime = 0.0f;
  fadingDeltaTime = 0.0f;
  currentState = FADING;
  timeSinceLastProgressSound = 0.0f;
}

void SpinningObstacle::UpdateActive(engine::Collider& other) {
  if (Qualifies()) {
    float added = ComputeRotation(other);
    curAngleY += added;
    // The heading is stored only after ComputeRotation has compared against the old one, and only
    // on qualifying steps.
    lastFwd = other.transform().forward();
    UpdateProgressAudio(added);
    if (curAngleY >= ONE_SPIN) {
      Completed();
      AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BELL_LOW);
      curAngleY = 0.0f;
      currentState = COMPLETE;
    }
  }
  angleVisualizer.Update(curAngleY);
}

void SpinningObstacle::UpdateComplete() {
  if (const char* line = CompleteLog()) {
    currentState = IDLE;
    BrimbleDebug::Log(line);
  }
  StartRoutine(CooldownWithText());
}

void SpinningObstacle::UpdateFading() {
  if (!AngleFade::Step(curAngleY, fadeWaitTime, fadingDeltaTime)) return;
  if (curAngleY <= 0.0f) {
    currentState = IDLE;
    BrimbleDebug::Log("idle");
  }
  angleVisualizer.Update(curAngleY);
}

void SpinningObstacle::Reset() {
  curAngleY = 0.0f;
  timeSinceLastProgressSound = 0.0f;
}

}  // namespace game
