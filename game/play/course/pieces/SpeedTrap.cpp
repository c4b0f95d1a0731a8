/*
 * Converts the car's world x velocity to whole metres per second, picks a points band from it and
 * pays the run's points manager. The bonus display and the bell follow whether or not a manager
 * was there to take the points.
 */
#include "game/play/course/pieces/SpeedTrap.h"

#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/scoring/PointsManager.h"

namespace game {

int32_t SpeedTrap::RecordedSpeed(float worldX) {
  // Drops the fraction and the sign: -14.9 becomes 14, which pays 15.
  float whole = std::fabs(std::trunc(worldX));
  // A speed beyond any int reads as the largest one.
  if (!(whole < static_cast<float>(std::numeric_limits<int32_t>::max()))) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}

int32_t SpeedTrap::GetPointsForSpeed(int32_t speed) {
  // Upper bounds are exclusive, so exactly 5 pays 15 and exactly 30 pays 50.
  if (speed < 5) return 5;
  if (speed < 15) return 15;
  if (speed < 30) return 25;
  return 50;
}

void SpeedTrap::OnTriggerEnter(engine::Collider& other) {
  if (!CourseRun::IsCarTagged(other)) return;
  recordedSpeed = RecordedSpeed(CourseRun::WorldVelocity().x);
  int32_t points = GetPointsForSpeed(recordedSpeed);
  if (PointsManager* manager = CourseRun::Points()) {
    manager->AddPoints(points);
  } else {
    BrimbleDebug::Log("No event runs: the speed trap pays nothing");
  }
  BonusDisplay::AddBonus(points);
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BELL_HI);
}

}  // namespace game
