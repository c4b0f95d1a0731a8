/*
 * Pairs sound-effect numbers with clip paths and gains. A constant serves as the position in
 * kEffects, and AudioSingleton uses the same number for the audio source that holds the clip, so
 * one number runs from the caller to the source played. The link is by position alone: the
 * compiler does not check that a constant and its row belong together.
 */
#pragma once
// The sound-effect catalogue: the numbers callers pass to AudioSingleton::PlaySoundEffect, each
// with its clip's resource path and the gain applied on top of the effects volume.

#include <array>

namespace game {

struct AudioManagerIndices {
  static constexpr int AUDIO_SOURCE_GUI_AFFIRMATIVE = 0;
  static constexpr int AUDIO_SOURCE_GUI_SELECT = 1;
  static constexpr int AUDIO_SOURCE_GUI_TAP = 2;
  static constexpr int AUDIO_SOURCE_BOOM = 3;
  static constexpr int AUDIO_SOURCE_BELL_LOW = 4;
  static constexpr int AUDIO_SOURCE_BELL_MED = 5;
  static constexpr int AUDIO_SOURCE_BELL_HI = 6;
  static constexpr int AUDIO_SOURCE_CLIPPINGPOINT = 7;
  static constexpr int AUDIO_SOURCE_WATER_SPLASH = 8;
  static constexpr int AUDIO_SOURCE_XP_METER = 9;
  static constexpr int AUDIO_SOURCE_MISSION_COMPLETE = 10;
  static constexpr int AUDIO_SOURCE_MISSION_SWAG_FOUND = 11;
  static constexpr int AUDIO_SOURCE_COUNTDOWN_LOW = 12;
  static constexpr int AUDIO_SOURCE_COUNTDOWN_HIGH = 13;
  static constexpr int AUDIO_SOURCE_GAME_OVER_BOOM = 14;
  static constexpr int AUDIO_SOURCE_TUTORIAL_OVER_STINGER = 15;
  static constexpr int AUDIO_SOURCE_TUTORIAL_STONE_GRIND = 16;
  static constexpr int AUDIO_SOURCE_WORLD_UNLOCKED = 17;
  static constexpr int AUDIO_SOURCE_PAINT_CAR_1 = 18;
  static constexpr int AUDIO_SOURCE_PAINT_CAR_2 = 19;
  static constexpr int AUDIO_SOURCE_DRIFTING_POINTS = 20;
  static constexpr int AUDIO_SOURCE_MULTIPLIER_UP = 21;
  static constexpr int AUDIO_SOURCE_MULTIPLIER_EXPIRED = 22;
  static constexpr int AUDIO_SOURCE_CAR_SELECTION_1 = 23;
  static constexpr int AUDIO_SOURCE_CAR_SELECTION_2 = 24;
  static constexpr int AUDIO_SOURCE_TURBO_BLOW_OFF = 25;
  // One more than the highest number, as they start at 0. It sizes kEffects and bounds both the
  // loop that loads the clips and the range check in Play, so it must rise when a constant is
  // added at the end.
  static constexpr int NUM_AUDIO_EFFECTS = 26;

  struct Effect {
    const char* clipPath;  // Resource path of the clip (a WAV file under assets/Resources/)
    float gain;            // Factor on top of the effects volume
  };

  // Row k belongs to constant k: AUDIO_SOURCE_XP_METER is 9, so it takes the tenth row with gain
  // 0.4, and at effects level 5 its source is set to 0.5 x 0.4 = 0.2. A missing row would still
  // compile, leaving a null path and gain 0 at the end; one too many would not.
  static constexpr std::array<Effect, NUM_AUDIO_EFFECTS> kEffects = {{
      {"Audio/UI/ui_click", 1.0f},
      {"Audio/UI/ui_select", 1.0f},
      {"Audio/UI/ui_tap", 1.0f},
      {"Audio/boom", 1.0f},
      {"Audio/Bells/bell_low", 0.6f},
      {"Audio/Bells/bell_med", 0.6f},
      {"Audio/Bells/bell_high", 0.6f},
      {"Audio/Bonus/bass_bump_1", 1.0f},
      {"Audio/watersplash", 1.0f},
      {"Audio/xpmeter", 0.4f},
      {"Audio/Menu/mission_complete", 1.0f},
      {"Audio/Bells/bell2", 1.0f},
      {"Audio/Countdown/countdown_beep_low", 1.0f},
      {"Audio/Countdown/countdown_beep_high", 1.0f},
      {"Audio/UI/bass_drop_1", 1.0f},
      {"Audio/tutorial_over", 1.0f},
      {"Audio/stonegrinding", 1.0f},
      {"Audio/world_unlocked", 1.0f},
      {"Audio/spraypaint1", 1.0f},
      {"Audio/spraypaint2", 1.0f},
      {"Audio/Bonus/drift_effect", 0.5f},
      {"Audio/Bonus/drift_multiplier_up", 0.47f},
      {"Audio/Bonus/drift_multiplier_down", 1.0f},
      {"Audio/carselect1", 1.0f},
      {"Audio/carselect2", 1.0f},
      {"Audio/blow_off_valve_1", 1.0f},
  }};
};

}  // namespace game
