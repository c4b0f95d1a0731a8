#pragma once
// A drift line: a row of dots along a curve. Each dot the car crosses sliding sideways the right
// way lights up with a bell that rises along the line; the line pays when its last dot is taken
// or 1 s after the latest one: 100n + 10n(n - 1) for n dots, twice that for every dot (a perfect
// line). A used line greys out until the next lap, or for 10 s when it re-arms by time.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class DriftLineDot;

class DriftLine : public engine::Behaviour {
 public:
  static constexpr float SPACE_BETWEEN_DOTS = 5.0f;  // m between laid-out dots
  static constexpr float AUTO_RESET_TIME = 10.0f;    // s
  static constexpr float SOUND_PITCH_MIN = 1.0f;
  static constexpr float SOUND_PITCH_MAX = 1.55f;
  static constexpr float DRIFT_FINISH_DELAY = 1.0f;  // s after the latest dot
  static constexpr float kTimedResetWait = 3.0f;     // s
  static constexpr int32_t POINTS_PER_DOT_BASE = 100;
  static constexpr int32_t POINTS_PER_DOT_ADD = 20;

  bool autoReset = false;
  engine::Vec4 defaultColor{1.0f, 0.23f, 0.23f, 1.0f};
  engine::Vec4 driftedColor{0.21f, 0.21f, 0.21f, 1.0f};
  engine::Vec4 disabledColor{0.5f, 0.5f, 0.5f, 0.2f};
  int32_t lastLapIndex = 0;
  engine::Vec3 endPointLocalSpace{10.0f, 0.0f, 0.0f};
  engine::Vec3 controlPointLocalSpace{5.0f, 0.0f, 2.0f};
  std::vector<engine::Ref<DriftLineDot>> childrenDots;
  int32_t childrenDriftedCount = 0;
  bool disabled = false;

  void Start() override;
  // Re-arms a used line when the lap changes.
  void Update() override;

  void ResetLine();
  void ChildDrifted(DriftLineDot& dot);
  void DoPoints();
  void DisableLine();
  // The curve's point at t (0..1): a quadratic Bezier from the line's position through the
  // control point to the end point, both turned into world space.
  engine::Vec3 EvaluateCurve(float t) const;
  // Points along the curve every `spacing` m of its length, from its start.
  std::vector<engine::Vec3> DotPositions(float spacing = SPACE_BETWEEN_DOTS) const;
  // The points of n taken dots (before doubling).
  static int32_t PointsFor(int32_t n);
  // The bell's pitch for the dot taken after `taken` of `count`.
  static float PitchFor(int32_t taken, int32_t count);

  engine::Routine ChildDriftCountdown();
  engine::Routine AutoReset();
  engine::Routine TimedReset();

 private:
  engine::RoutineHandle countdown_;
  engine::RoutineHandle autoReset_;
  bool lapSeen_ = false;
};

}  // namespace game
