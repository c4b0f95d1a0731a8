/*
 * Runs a row of dots from arming to payment: Start ties the dots to the line, a taken dot reports
 * through ChildDrifted, and DoPoints pays and disables the row. childrenDriftedCount, the dots
 * taken since the last reset, sets the pitch, the pay and whether the line is perfect. ResetLine
 * readies the dots again, on a lap change or from a timed routine.
 */
#include "game/play/course/lines/DriftLine.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/platform/GameStatNames.h"
#include "game/frame/sound/AudioManagerIndices.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/play/course/CourseRun.h"
#include "game/play/course/lines/DriftLineDot.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/scoring/PointsManager.h"
#include "game/play/session/LevelManager.h"
#include "game/progression/EventChallengeManager.h"

namespace game {

void DriftLine::Start() {
  childrenDots.clear();
  for (DriftLineDot* dot : gameObject()->GetComponentsInChildren<DriftLineDot>(true)) {
    childrenDots.emplace_back(dot);
    dot->Init(*this);
  }
}

void DriftLine::Update() {
  LevelManager* level = CourseRun::Level();
  if (!level) return;
  // The first level seen only records its lap, so the default lastLapIndex of 0 is not mistaken
  // for a lap change.
  if (!lapSeen_) {
    lapSeen_ = true;
    lastLapIndex = level->currentLap;
    return;
  }
  if (level->currentLap != lastLapIndex) {
    lastLapIndex = level->currentLap;
    // A row still being driven across the lap change keeps its count and its pending payment.
    if (disabled) ResetLine();
  }
}

int32_t DriftLine::PointsFor(int32_t n) {
  if (n <= 0) return 0;
  // Sums 100, 120, 140 and so on: three dots give 300 + 3 * 2 * 20 / 2 = 360.
  return n * POINTS_PER_DOT_BASE + n * (n - 1) * POINTS_PER_DOT_ADD / 2;
}

float DriftLine::PitchFor(int32_t taken, int32_t count) {
  float share = count > 0 ? static_cast<float>(taken) / static_cast<float>(count) : 0.0f;
  return SOUND_PITCH_MIN + (SOUND_PITCH_MAX - SOUND_PITCH_MIN) * std::clamp(share, 0.0f, 1.0f);
}

void DriftLine::ChildDrifted(DriftLineDot& /*dot*/) {
  auto count = static_cast<int32_t>(childrenDots.size());
  // The count is passed before it goes up, so in a row of ten the first dot rings at 1.0 and the
  // last at 1 + 0.55 * 0.9 = 1.495.
  AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_BELL_MED, PitchFor(childrenDriftedCount, count));
  ++childrenDriftedCount;
  // The previous dot's countdown has to go first, or it would pay the line while dots are still
  // being taken.
  StopRoutine(countdown_);
  if (childrenDriftedCount < count) {
    countdown_ = StartRoutine(ChildDriftCountdown());
  } else {
    DoPoints();
  }
}

engine::Routine DriftLine::ChildDriftCountdown() {
  co_await engine::WaitSeconds{DRIFT_FINISH_DELAY};
  DoPoints();
}

void DriftLine::DoPoints() {
  int32_t n = childrenDriftedCount;
  if (n > 0) {
    int32_t m = CourseRun::Multiplier();
    int32_t points = PointsFor(n);
    bool perfect = n >= static_cast<int32_t>(childrenDots.size());
    if (perfect) {
      AudioSingleton::PlaySoundEffect(AudioManagerIndices::AUDIO_SOURCE_WORLD_UNLOCKED);
      // The text shows the sum before doubling: a perfect line of three at multiplier 2 reads "720
      // X2", and the challenge manager is then told 1440.
      BonusDisplay::AddBonus(std::to_string(m * points) + " X2");
      points *= 2;
      CourseRun::IncrementStat(GameStatNames::PerfectDriftLineCount);
    } else {
      BonusDisplay::AddBonus(m * points);
    }
    if (PointsManager* manager = CourseRun::Points()) {
      EventChallengeManager::Instance()->NotifyDriftLine(m * points, perfect);
      // AddPoints gets the amount without the multiplier, unlike the notification above.
      manager->AddPoints(points);
    } else {
      BrimbleDebug::Log("No event runs: the drift line pays nothing");
    }
  }
  DisableLine();
  if (autoReset) {
    StopRoutine(autoReset_);
    autoReset_ = StartRoutine(AutoReset());
    BrimbleDebug::Log("started autorest");
  }
}

void DriftLine::DisableLine() {
  for (auto& ref : childrenDots) {
    if (DriftLineDot* dot = ref.get()) dot->SetDotState(DriftLineDot::Disabled);
  }
  disabled = true;
}

void DriftLine::ResetLine() {
  BrimbleDebug::Log("Resetting line.");
  // Cancels a waiting re-arm, which would otherwise reset the line again later and wipe the count
  // of dots taken in between.
  StopRoutine(autoReset_);
  childrenDriftedCount = 0;
  for (auto& ref : childrenDots) {
    if (DriftLineDot* dot = ref.get()) dot->SetDotState(DriftLineDot::ReadyToDrift);
  }
  disabled = false;
}

engine::Routine DriftLine::AutoReset() {
  BrimbleDebug::Log(" autorest waiting");
  co_await engine::WaitSeconds{AUTO_RESET_TIME};
  ResetLine();
  BrimbleDebug::Log(" autorest finished");
}

engine::Routine DriftLine::TimedReset() {
  co_await engine::WaitSeconds{kTimedResetWait};
  ResetLine();
}

engine::Vec3 DriftLine::EvaluateCurve(float t) const {
  engine::Vec3 p0 = transform().position();
  engine::Vec3 p1 = transform().TransformPoint(controlPointLocalSpace);
  engine::Vec3 p2 = transform().TransformPoint(endPointLocalSpace);
  float u = 1.0f - t;
  // At t = 0.5 the weights are 0.25, 0.5 and 0.25. With the default points and an unrotated,
  // unscaled line at the origin that gives (5, 0, 1), so the curve bends towards the control point
  // without touching it.
  return u * u * p0 + 2.0f * u * t * p1 + t * t * p2;
}

std::vector<engine::Vec3> DriftLine::DotPositions(float spacing) const {
  std::vector<engine::Vec3> out;
  // A spacing of 0 would put a point on every sample; the negated test turns away NaN as well.
  if (!(spacing > 0.0f)) return out;
  constexpr int kSamples = 1000;
  engine::Vec3 previous = EvaluateCurve(0.0f);
  out.push_back(previous);
  float walked = 0.0f, next = spacing;
  for (int i = 1; i <= kSamples; ++i) {
    engine::Vec3 p = EvaluateCurve(static_cast<float>(i) / kSamples);
    walked += glm::distance(previous, p);
    previous = p;
    if (walked >= next) {
      out.push_back(p);
      // The next mark is counted from the last mark, not from the sample that passed it, so the
      // small overshoots do not add up. A 12 m curve at 5 m spacing gives points near 0, 5 and 10
      // m and none at its end.
      next += spacing;
    }
  }
  return out;
}

}  // namespace game
