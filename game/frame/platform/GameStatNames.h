/*
 * Names the play statistics and records whether each counts in whole numbers or in fractions. The
 * name constants serve callers that add to one stat, while the table pairs each name with its type
 * for code that handles them all.
 */
#pragma once
// The eleven play statistics. Each name is also the stat's save key.

#include <array>

namespace game {

class GameStatNames {
 public:
  // IPlatform::IncrementStat has an int and a float overload, chosen by the argument: 1 takes the
  // first, 0.5f the second, and a plain double such as 0.5 is ambiguous.
  enum class StatType { Int = 0, Float = 1 };
  struct StatInstance {
    const char* id;
    StatType type;
  };

  static constexpr const char* TotalLevelsPlayed = "TotalLevelsPlayed";
  static constexpr const char* DriftTracksPlayed = "DriftTracksPlayed";
  static constexpr const char* DriftkhanasPlayed = "DriftkhanasPlayed";
  static constexpr const char* MtnLevelsPlayed = "MtnLevelsPlayed";
  static constexpr const char* FellIntoWaterCount = "FellIntoWaterCount";
  static constexpr const char* TimeAirborneInFreeRoam = "TimeAirborneInFreeRoam";
  static constexpr const char* PaintJobCount = "PaintJobCount";
  static constexpr const char* BlocksSmashedCount = "BlocksSmashedCount";
  static constexpr const char* SpinZoneCount = "SpinZoneCount";
  static constexpr const char* DonutCount = "DonutCount";
  static constexpr const char* PerfectDriftLineCount = "PerfectDriftLineCount";

  // A missing row would be zero-filled: a null id with type Int.
  static constexpr std::array<StatInstance, 11> allStats = {{
      {TotalLevelsPlayed, StatType::Int},
      {DriftTracksPlayed, StatType::Int},
      {DriftkhanasPlayed, StatType::Int},
      {MtnLevelsPlayed, StatType::Int},
      {FellIntoWaterCount, StatType::Int},
      {TimeAirborneInFreeRoam, StatType::Float},
      {PaintJobCount, StatType::Int},
      {BlocksSmashedCount, StatType::Int},
      {SpinZoneCount, StatType::Int},
      {DonutCount, StatType::Int},
      {PerfectDriftLineCount, StatType::Int},
  }};
};

}  // namespace game
