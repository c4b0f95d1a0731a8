/*
 * Adds a ticking sound and a payout to the shared spinning logic, which calls UpdateProgressAudio
 * for qualifying steps and the completion method once the circle is full.
 */
#include "game/play/course/obstacles/SpinZone.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/render/TextMesh.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/play/scoring/PointsManager.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

void SpinZone::UpdateProgressAudio(float newAngle) {
  // Time builds up only when this method is called, so non-qualifying steps do not count towards
  // the spacing. At 0.04 s per call, the third call reaches 0.12 and ticks.
  timeSinceLastProgressSound += engine::Time::deltaTime();
  if (newAngle > 0.0f && timeSinceLastProgressSound > kTickSpacing) {
    timeSinceLastProgressSound = 0.0f;
    AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_DRIFTING_POINTS);
  }
}

void LevelSpinZone::OnSpinZoneCompleted() {
  // Without a points manager the method returns early, so the text, the stat and the challenge
  // stay untouched too.
  PointsManager* points = CourseRun::Points();
  if (!points) {
    BrimbleDebug::Log("No event runs: the spin zone pays nothing");
    return;
  }
  points->AddPoints(POINTS);
  if (engine::TextMesh* text = scoreDisplay.get()) text->text = std::to_string(POINTS * points->GetMultiplier());
  if (CourseRun::IncrementStat(GameStatNames::SpinZoneCount)) BrimbleDebug::Log("Increment SpinZone Stat");
  EventChallengeManager::Instance()->NotifySpinZone();
}

}  // namespace game
