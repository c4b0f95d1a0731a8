/*
 * Holds the achievement ids as compile-time constants, so game code passes a checked name rather
 * than a loose string to IPlatform::UnlockAchievement. The same constants fill one array, which
 * lets code walk the whole set without repeating any text. There is no state and no set-up, so the
 * ids can be read at any time.
 */
#pragma once
// The twenty achievement ids, as the game unlocks them through IPlatform::UnlockAchievement.

#include <array>

namespace game {

class GameAchievementNames {
 public:
  // Each constant is a pointer to a literal. Compare ids by their text, for example through
  // std::string_view, because == on two pointers compares addresses.
  static constexpr const char* BuzzControlTower = "ACH_BUZZ_CONTROL_TOWER";
  static constexpr const char* GoodSkills = "ACH_GOOD_SKILLS";
  static constexpr const char* MadSkills = "ACH_MAD_SKILLS";
  static constexpr const char* InsaneSkills = "ACH_INSANE_SKILLS";
  static constexpr const char* MasterDrifer = "ACH_MASTER_DRIFTER";
  static constexpr const char* SakeBombs = "ACH_SAKE_BOMBS";
  static constexpr const char* HoonAirlines = "ACH_HOON_AIRLINES";
  static constexpr const char* DoubleRainbow = "ACH_DOUBLE_RAINBOW";
  static constexpr const char* CubicRuckus = "ACH_CUBIC_RUCKUS";
  static constexpr const char* SpinDoctor = "ACH_SPIN_DOCTOR";
  static constexpr const char* WashingMachine = "ACH_WASHING_MACHINE";
  static constexpr const char* JellyFilledDonuts = "ACH_JELLY_FILLED_DONUTS";
  static constexpr const char* BaconDonuts = "ACH_BACON_DONUTS";
  static constexpr const char* TheLongDrift = "ACH_THE_LONG_DRIFT";
  static constexpr const char* DriftLineApprentice = "ACH_DRIFT_LINE_APPRENTICE";
  static constexpr const char* DriftLineMaster = "ACH_DRIFT_LINE_MASTER";
  static constexpr const char* MultiplierMaster = "ACH_MULTIPLIER_MASTER";
  static constexpr const char* MidnightDrifter = "ACH_MIDNIGHT_DRIFTER";
  static constexpr const char* MidnightMaster = "ACH_MIDNIGHT_MASTER";
  // A new id must be added to the table below too. Its size is fixed: a twenty-first initializer
  // does not compile, and one too few leaves a null pointer at the end.
  static constexpr const char* TheCompletionist = "ACH_THE_COMPLETIONIST";

  // In table order.
  static constexpr std::array<const char*, 20> all = {
      BuzzControlTower, GoodSkills,        MadSkills,   InsaneSkills,        MasterDrifer,
      SakeBombs,        HoonAirlines,      DoubleRainbow, CubicRuckus,       SpinDoctor,
      WashingMachine,   JellyFilledDonuts, BaconDonuts, TheLongDrift,        DriftLineApprentice,
      DriftLineMaster,  MultiplierMaster,  MidnightDrifter, MidnightMaster,  TheCompletionist,
  };
};

}  // namespace game
