/*
 * Adds up how far a car turns inside a ring and pays for a full circle. Trigger events drive the
 * state: a car's entry stores its direction and sets ACTIVE, staying adds to the angle while the
 * gate passes, a full circle sets COMPLETE and a car's exit sets FADING. The base class holds the
 * angle, payment and display; the donut and spin rings supply the gate and their own effects.
 */
#include "game/play/course/challenges/RingChallenges.h"

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextMesh.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/play/course/obstacles/SpinningObstacle.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/scoring/PointsManager.h"

namespace game {

void RingChallenge::Start() {
  angleVisualizer = AngleVisualizer(targetObject.get(), currentAngleObject.get(), ONE_SPIN);
  fadeWaitTime = 0.0f;
  fadingDeltaTime = 0.0f;
  timeSinceLastProgressSound = 0.0f;
  currentState = IDLE;
}

void RingChallenge::SetState(int state) {
  if (state < IDLE || state > COMPLETE) {
    BrimbleDebug::LogWarning("No ring state {0}", state);
    return;
  }
  currentState = static_cast<CURRENT_STATE>(state);
}

void RingChallenge::Reset() {
  curAngleY = 0.0f;
  timeSinceLastProgressSound = 0.0f;
}

void RingChallenge::OnTriggerEnter(engine::Collider& other) {
  if (!CourseRun::IsCarTagged(other)) return;
  // Only the direction is taken afresh. The angle is kept, so a car that comes back goes on from
  // what is left of it.
  lastFwd = other.transform().forward();
  currentState = ACTIVE;
}

void RingChallenge::OnTriggerStay(engine::Collider& other) {
  if (currentState == COMPLETE) {
    StartRoutine(CompleteWait());
    // Measuring stops here: staying inside does not set ACTIVE again, that takes a new entry or
    // SetState.
    currentState = IDLE;
    if (LogsComplete()) BrimbleDebug::Log("updating complete");
  } else if (currentState == ACTIVE && CourseRun::IsCarTagged(other)) {
    Measure(other);
  }
}

engine::Routine RingChallenge::CompleteWait() { co_await engine::WaitSeconds{kCompleteWait}; }

void RingChallenge::Measure(engine::Collider& other) {
  timeSinceLastProgressSound += engine::Time::deltaTime();
  // The remembered direction moves only while the gate passes. If the car turns 30 degrees with
  // the gate shut, those 30 are added in the next step that passes.
  if (PassesGate(CourseRun::LocalVelocity())) {
    engine::Vec3 forward = other.transform().forward();
    float turn = SpinningObstacle::AngleBetween(lastFwd, forward);
    if (turn > kMinTurn) lastFwd = forward;
    curAngleY += turn;
    OnProgress(turn);
    if (curAngleY >= ONE_SPIN) {
      BrimbleDebug::Log("One spin completed");
      if (PointsManager* points = CourseRun::Points()) {
        points->AddPoints(POINTS);
      } else {
        BrimbleDebug::Log("No event runs: the ring pays nothing");
      }
      AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BOOM);
      OnCircle();
      // The overshoot is dropped: a circle that ends at 365 degrees starts again from 0, not 5.
      curAngleY = 0.0f;
      currentState = COMPLETE;
    }
  }
  // Runs with the gate shut as well, and after a full circle it already shows 0.
  Show();
}

void RingChallenge::Show() {
  angleVisualizer.Update(curAngleY);
  // The cast cuts off the fraction, so 359.9 reads as 359.
  if (engine::TextMesh* text = textDisplay.get()) text->text = std::to_string(static_cast<int>(curAngleY)) + "\u00b0";
}

void RingChallenge::OnTriggerExit(engine::Collider& other) {
  if (!CourseRun::IsCarTagged(other)) {
    BrimbleDebug::Log("{0} left the ring", other.gameObject()->name);
    return;
  }
  currentState = FADING;
  fadeWaitTime = 0.0f;
  fadingDeltaTime = 0.0f;
  timeSinceLastProgressSound = 0.0f;
}

void RingChallenge::FadeStep() {
  if (currentState != FADING) return;
  if (!AngleFade::Step(curAngleY, fadeWaitTime, fadingDeltaTime)) return;
  if (curAngleY <= 0.0f) {
    currentState = IDLE;
    BrimbleDebug::Log("idle");
  }
  Show();
}

bool DonutChallenge::PassesGate(const engine::Vec3& v) const { return std::fabs(v.x) > kSidewaysGate; }

void DonutChallenge::OnCircle() { BonusDisplay::AddBonus(POINTS); }

void DonutChallenge::OnCollisionEnter(const engine::Collision& collision) {
  float speed = glm::length(collision.relativeVelocity);
  if (!(speed > kHardHit)) return;
  // Clears the angle but not the state, so a car still in the ring goes on measuring from 0.
  Reset();
  BrimbleDebug::Log("Donut Collision {0}", speed);
}

bool SpinChallenge::PassesGate(const engine::Vec3& v) const {
  float sideways = std::fabs(v.x);
  // With v.z = 10, a slide of 8 m/s to either side passes, while one of 14 is too wide.
  return v.z > 0.0f && v.z < kForwardMax && sideways > kSidewaysMin && sideways < kSidewaysMax;
}

void SpinChallenge::Update() { FadeStep(); }

void SpinChallenge::OnCircle() { AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BELL_HI); }

void SpinChallenge::OnProgress(float turn) {
  // A step without a turn stays silent and leaves the timer running, so the next turning step can
  // sound at once.
  if (turn > 0.0f && timeSinceLastProgressSound > kTickSpacing) {
    timeSinceLastProgressSound = 0.0f;
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_XP_METER);
  }
}

}  // namespace game
