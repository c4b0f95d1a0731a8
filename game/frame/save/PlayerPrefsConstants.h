/*
 * Gives the stored values of the game compile-time names for their text keys, so that code reading
 * a value and code writing it use the same spelling. The keys come in groups: general state,
 * settings, night events, then one group for each world. The counts in the group comments add up
 * to the size of kAll: 18 + 18 + 5 + 16 + 31 + 32 + 29 + 33 + 1 = 183. A new key therefore needs
 * its field, its group's count, the array size and an entry in the definition of kAll changed
 * together.
 */
#pragma once
// The fixed save keys. Each key is its field's own name, except the container-jump drift mission
// of the first world, whose stored key ends in a space: saves made by every earlier version use
// that key, so it stays.

#include <array>
#include <string_view>

namespace game {

// Holds static members only, so no object is needed. Each view points at a string literal, which
// lives as long as the program, so a copy of the view can be kept without owning the text. A field
// may be renamed freely, but its literal is what stands in players' saves: change that, and values
// stored under the old text are no longer found. If the list that defines kAll had fewer than 183
// entries, it would still compile, with empty views at its end; more than 183 would not compile.
struct PlayerPrefsConstants {
  // Game and selection (18)
  static constexpr std::string_view GAME_MODE = "GAME_MODE";
  // The PLAYER_PREFS_ beginning is part of the stored text. Some keys of this group have it and
  // others, such as GAME_MODE, do not, so it can neither be added nor dropped to make the names
  // uniform.
  static constexpr std::string_view PLAYER_PREFS_CURRENT_WORLD_INDEX = "PLAYER_PREFS_CURRENT_WORLD_INDEX";
  static constexpr std::string_view NEW_TUTORIAL_CUTSCENE_PLAYED = "NEW_TUTORIAL_CUTSCENE_PLAYED";
  // The drift events run from 1 to 3, the driftkhana events below only from 1 to 2. Code that
  // builds such a key from an event number needs a separate limit for each: there is no
  // NEW_TUTORIAL_DRIFTKHANA_EVENT_3_ANIMATION_PLAYED.
  static constexpr std::string_view NEW_TUTORIAL_DRIFT_EVENT_1_ANIMATION_PLAYED = "NEW_TUTORIAL_DRIFT_EVENT_1_ANIMATION_PLAYED";
  static constexpr std::string_view NEW_TUTORIAL_DRIFT_EVENT_2_ANIMATION_PLAYED = "NEW_TUTORIAL_DRIFT_EVENT_2_ANIMATION_PLAYED";
  static constexpr std::string_view NEW_TUTORIAL_DRIFT_EVENT_3_ANIMATION_PLAYED = "NEW_TUTORIAL_DRIFT_EVENT_3_ANIMATION_PLAYED";
  static constexpr std::string_view NEW_TUTORIAL_DRIFTKHANA_EVENT_1_ANIMATION_PLAYED = "NEW_TUTORIAL_DRIFTKHANA_EVENT_1_ANIMATION_PLAYED";
  static constexpr std::string_view NEW_TUTORIAL_DRIFTKHANA_EVENT_2_ANIMATION_PLAYED = "NEW_TUTORIAL_DRIFTKHANA_EVENT_2_ANIMATION_PLAYED";
  // The drift and driftkhana tutorials have a key each, so one can be marked while the other is
  // not.
  static constexpr std::string_view PLAYER_PREFS_COMPLETED_DRIFT_TUTORIAL = "PLAYER_PREFS_COMPLETED_DRIFT_TUTORIAL";
  static constexpr std::string_view PLAYER_PREFS_COMPLETED_DRIFTKHANA_TUTORIAL = "PLAYER_PREFS_COMPLETED_DRIFTKHANA_TUTORIAL";
  static constexpr std::string_view HAS_COMPLETED_GAME_ANIMATION = "HAS_COMPLETED_GAME_ANIMATION";
  static constexpr std::string_view HAS_COMPLETED_GAME_ANIMATION_PLAYED = "HAS_COMPLETED_GAME_ANIMATION_PLAYED";
  // This text is also the beginning of the two keys above. Keys have to be compared whole: a
  // search for keys that start with HAS_COMPLETED_GAME would find all three.
  static constexpr std::string_view HAS_COMPLETED_GAME = "HAS_COMPLETED_GAME";
  static constexpr std::string_view SELECTED_CAR = "SELECTED_CAR";
  static constexpr std::string_view SELECTED_COLOR = "SELECTED_COLOR";
  static constexpr std::string_view SELECTED_LIVERY = "SELECTED_LIVERY";
  // One of the exceptions named at ConvertAllToNewSave, so that copy does not carry over a value
  // an old install holds under this key.
  static constexpr std::string_view SELECTED_GHOST_FILTER = "SELECTED_GHOST_FILTER";
  static constexpr std::string_view PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM = "PLAYER_PREFS_CURRENT_LEADERBOARD_ENUM";
  // Settings (18)
  static constexpr std::string_view GAME_SETTINGS_QUALITY_LEVEL = "GAME_SETTINGS_QUALITY_LEVEL";
  static constexpr std::string_view GAME_SETTINGS_FULLSCREEN = "GAME_SETTINGS_FULLSCREEN";
  static constexpr std::string_view GAME_SETTINGS_VSYNC = "GAME_SETTINGS_VSYNC";
  // Width and height are separate entries, so a save can hold one without the other. Code that
  // reads them as a pair needs an answer for either being absent.
  static constexpr std::string_view GAME_SETTINGS_RESOLUTION_WIDTH = "GAME_SETTINGS_RESOLUTION_WIDTH";
  static constexpr std::string_view GAME_SETTINGS_RESOLUTION_HEIGHT = "GAME_SETTINGS_RESOLUTION_HEIGHT";
  static constexpr std::string_view GAME_SETTINGS_SPLASH_SCREEN = "GAME_SETTINGS_SPLASH_SCREEN";
  static constexpr std::string_view GAME_SETTINGS_CAMERA_FOV = "GAME_SETTINGS_CAMERA_FOV";
  static constexpr std::string_view GAME_SETTINGS_MUSIC_VOLUME = "GAME_SETTINGS_MUSIC_VOLUME";
  static constexpr std::string_view GAME_SETTINGS_EFFECTS_VOLUME = "GAME_SETTINGS_EFFECTS_VOLUME";
  static constexpr std::string_view GAME_SETTINGS_VIBRATION = "GAME_SETTINGS_VIBRATION";
  static constexpr std::string_view GAME_SETTINGS_STEERING_SENSITIVITY = "GAME_SETTINGS_STEERING_SENSITIVITY";
  static constexpr std::string_view GAME_SETTINGS_AUTOMATIC_TRANSMISSION = "GAME_SETTINGS_AUTOMATIC_TRANSMISSION";
  static constexpr std::string_view GAME_SETTINGS_DIFFICULTY = "GAME_SETTINGS_DIFFICULTY";
  static constexpr std::string_view GAME_SETTINGS_STEER_ASSIST = "GAME_SETTINGS_STEER_ASSIST";
  // Easily mixed up with STEER_ASSIST above, but a key of its own, and one that
  // ConvertAllToNewSave leaves out.
  static constexpr std::string_view GAME_SETTINGS_STABILITY_ASSIST = "GAME_SETTINGS_STABILITY_ASSIST";
  static constexpr std::string_view GAME_SETTINGS_CONTROLLER_LAYOUT = "GAME_SETTINGS_CONTROLLER_LAYOUT";
  // A separate entry from CONTROLLER_LAYOUT above. This key and the frame-rate target below are
  // left out of ConvertAllToNewSave as well.
  static constexpr std::string_view GAME_SETTINGS_CONTROL_SCHEME = "GAME_SETTINGS_CONTROL_SCHEME";
  static constexpr std::string_view GAME_SETTINGS_TARGET_FPS = "GAME_SETTINGS_TARGET_FPS";
  // Night events (5)
  static constexpr std::string_view WORLD_1_NIGHT_EVENT_UNLOCKED = "WORLD_1_NIGHT_EVENT_UNLOCKED";
  // The world number is the only part that differs within this group, and it runs from 1 to 5;
  // world 6 has no such key. The group stands ahead of the worlds, so these keys are not in the
  // per-world counts. In kAll they take indices 36 to 40, after the 18 general keys and the 18
  // settings, and world 1 begins at index 41.
  static constexpr std::string_view WORLD_2_NIGHT_EVENT_UNLOCKED = "WORLD_2_NIGHT_EVENT_UNLOCKED";
  static constexpr std::string_view WORLD_3_NIGHT_EVENT_UNLOCKED = "WORLD_3_NIGHT_EVENT_UNLOCKED";
  static constexpr std::string_view WORLD_4_NIGHT_EVENT_UNLOCKED = "WORLD_4_NIGHT_EVENT_UNLOCKED";
  static constexpr std::string_view WORLD_5_NIGHT_EVENT_UNLOCKED = "WORLD_5_NIGHT_EVENT_UNLOCKED";
  // World 1 (16)
  static constexpr std::string_view WORLD_1_COMPLETED_MISSIONS = "WORLD_1_COMPLETED_MISSIONS";
  // World 1 has no HAS_UNLOCKED_ANIMATION_PLAYED key, while worlds 2 to 5 do, so a loop that
  // builds that key from the world number has to start at 2. The 16 keys here are 2 for the
  // world's state, 5 drift missions, 2 jumps and 7 for the hidden swag.
  static constexpr std::string_view WORLD_1_IS_UNLOCKED = "WORLD_1_IS_UNLOCKED";
  // The drift missions of this world are named by place, those of worlds 2 to 5 by number. A key
  // built as WORLD_n_MISSION_DRIFT_k therefore matches nothing for world 1.
  static constexpr std::string_view WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS = "WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS";
  static constexpr std::string_view WORLD_1_MISSION_DRIFT_UNDER_CRANE = "WORLD_1_MISSION_DRIFT_UNDER_CRANE";
  static constexpr std::string_view WORLD_1_MISSION_DRIFT_BETWEEN_LAMPS = "WORLD_1_MISSION_DRIFT_BETWEEN_LAMPS";
  static constexpr std::string_view WORLD_1_MISSION_DRIFT_UNDER_DIGGER = "WORLD_1_MISSION_DRIFT_UNDER_DIGGER";
  // Use this field and not retyped text: the literal has 46 characters, one more than the field's
  // name, and without the last one it is a different key. Trimming keys before a lookup would lose
  // the mission's stored value. The blob reader keeps the space, since it passes the key's element
  // text to the dictionary untrimmed.
  static constexpr std::string_view WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP = "WORLD_1_MISSION_DRIFT_BETWEEN_CONTAINERS_JUMP ";
  static constexpr std::string_view WORLD_1_MISSION_JUMP_1 = "WORLD_1_MISSION_JUMP_1";
  static constexpr std::string_view WORLD_1_MISSION_JUMP_2 = "WORLD_1_MISSION_JUMP_2";
  // Worlds 1 to 5 each have the same seven keys for this mission: this one, PROGRESS, and INDEX_1
  // to INDEX_5. The text here begins the other six, so only a whole-key comparison tells them
  // apart. The indices start at 1, so a position of 0 to 4 in an array needs 1 added before it
  // goes into a key.
  static constexpr std::string_view WORLD_1_MISSION_FIND_HIDDEN_SWAG = "WORLD_1_MISSION_FIND_HIDDEN_SWAG";
  static constexpr std::string_view WORLD_1_MISSION_FIND_HIDDEN_SWAG_PROGRESS = "WORLD_1_MISSION_FIND_HIDDEN_SWAG_PROGRESS";
  static constexpr std::string_view WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_1 = "WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_1";
  static constexpr std::string_view WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_2 = "WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_2";
  static constexpr std::string_view WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_3 = "WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_3";
  static constexpr std::string_view WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_4 = "WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_4";
  static constexpr std::string_view WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_5 = "WORLD_1_MISSION_FIND_HIDDEN_SWAG_INDEX_5";
  // World 2 (31)
  static constexpr std::string_view WORLD_2_COMPLETED_MISSIONS = "WORLD_2_COMPLETED_MISSIONS";
  static constexpr std::string_view WORLD_2_IS_UNLOCKED = "WORLD_2_IS_UNLOCKED";
  static constexpr std::string_view WORLD_2_HAS_UNLOCKED_ANIMATION_PLAYED = "WORLD_2_HAS_UNLOCKED_ANIMATION_PLAYED";
  // The highest mission numbers differ from world to world, so code that builds these keys needs
  // limits for each world. Here drift goes to 7, donut to 9 and spin to 4; WORLD_2_MISSION_DRIFT_7
  // exists, but WORLD_3_MISSION_DRIFT_7 does not. With 3 state keys, 1 jump and 7 swag keys that
  // makes 3 + 7 + 9 + 4 + 1 + 7 = 31.
  static constexpr std::string_view WORLD_2_MISSION_DRIFT_1 = "WORLD_2_MISSION_DRIFT_1";
  static constexpr std::string_view WORLD_2_MISSION_DRIFT_2 = "WORLD_2_MISSION_DRIFT_2";
  static constexpr std::string_view WORLD_2_MISSION_DRIFT_3 = "WORLD_2_MISSION_DRIFT_3";
  static constexpr std::string_view WORLD_2_MISSION_DRIFT_4 = "WORLD_2_MISSION_DRIFT_4";
  static constexpr std::string_view WORLD_2_MISSION_DRIFT_5 = "WORLD_2_MISSION_DRIFT_5";
  static constexpr std::string_view WORLD_2_MISSION_DRIFT_6 = "WORLD_2_MISSION_DRIFT_6";
  static constexpr std::string_view WORLD_2_MISSION_DRIFT_7 = "WORLD_2_MISSION_DRIFT_7";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_1 = "WORLD_2_MISSION_DONUT_1";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_2 = "WORLD_2_MISSION_DONUT_2";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_3 = "WORLD_2_MISSION_DONUT_3";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_4 = "WORLD_2_MISSION_DONUT_4";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_5 = "WORLD_2_MISSION_DONUT_5";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_6 = "WORLD_2_MISSION_DONUT_6";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_7 = "WORLD_2_MISSION_DONUT_7";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_8 = "WORLD_2_MISSION_DONUT_8";
  static constexpr std::string_view WORLD_2_MISSION_DONUT_9 = "WORLD_2_MISSION_DONUT_9";
  static constexpr std::string_view WORLD_2_MISSION_SPIN_1 = "WORLD_2_MISSION_SPIN_1";
  static constexpr std::string_view WORLD_2_MISSION_SPIN_2 = "WORLD_2_MISSION_SPIN_2";
  static constexpr std::string_view WORLD_2_MISSION_SPIN_3 = "WORLD_2_MISSION_SPIN_3";
  static constexpr std::string_view WORLD_2_MISSION_SPIN_4 = "WORLD_2_MISSION_SPIN_4";
  // The single jump mission of this world carries no number, so WORLD_2_MISSION_JUMP_1 is not a
  // key, although worlds 1, 3, 4 and 5 all have a JUMP_1.
  static constexpr std::string_view WORLD_2_MISSION_JUMP_BETWEEN_CONTAINERS = "WORLD_2_MISSION_JUMP_BETWEEN_CONTAINERS";
  static constexpr std::string_view WORLD_2_MISSION_FIND_HIDDEN_SWAG = "WORLD_2_MISSION_FIND_HIDDEN_SWAG";
  static constexpr std::string_view WORLD_2_MISSION_FIND_HIDDEN_SWAG_PROGRESS = "WORLD_2_MISSION_FIND_HIDDEN_SWAG_PROGRESS";
  static constexpr std::string_view WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_1 = "WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_1";
  static constexpr std::string_view WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_2 = "WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_2";
  static constexpr std::string_view WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_3 = "WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_3";
  static constexpr std::string_view WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_4 = "WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_4";
  static constexpr std::string_view WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_5 = "WORLD_2_MISSION_FIND_HIDDEN_SWAG_INDEX_5";
  // World 3 (32)
  static constexpr std::string_view WORLD_3_COMPLETED_MISSIONS = "WORLD_3_COMPLETED_MISSIONS";
  static constexpr std::string_view WORLD_3_IS_UNLOCKED = "WORLD_3_IS_UNLOCKED";
  static constexpr std::string_view WORLD_3_HAS_UNLOCKED_ANIMATION_PLAYED = "WORLD_3_HAS_UNLOCKED_ANIMATION_PLAYED";
  // The limits here are 6 for drift, 5 for spin, 6 for donut and 5 for jump: 3 + 6 + 5 + 6 + 5 + 7
  // = 32 keys.
  static constexpr std::string_view WORLD_3_MISSION_DRIFT_1 = "WORLD_3_MISSION_DRIFT_1";
  static constexpr std::string_view WORLD_3_MISSION_DRIFT_2 = "WORLD_3_MISSION_DRIFT_2";
  static constexpr std::string_view WORLD_3_MISSION_DRIFT_3 = "WORLD_3_MISSION_DRIFT_3";
  static constexpr std::string_view WORLD_3_MISSION_DRIFT_4 = "WORLD_3_MISSION_DRIFT_4";
  static constexpr std::string_view WORLD_3_MISSION_DRIFT_5 = "WORLD_3_MISSION_DRIFT_5";
  static constexpr std::string_view WORLD_3_MISSION_DRIFT_6 = "WORLD_3_MISSION_DRIFT_6";
  // Spins stand before donuts in this world, but after them in worlds 2, 4 and 5. As kAll follows
  // the declaration order, a position worked out from another world's layout can land on the wrong
  // key: the tenth key of this group is SPIN_1, while the tenth of world 5 is DONUT_1, though both
  // worlds have six drift missions before it.
  static constexpr std::string_view WORLD_3_MISSION_SPIN_1 = "WORLD_3_MISSION_SPIN_1";
  static constexpr std::string_view WORLD_3_MISSION_SPIN_2 = "WORLD_3_MISSION_SPIN_2";
  static constexpr std::string_view WORLD_3_MISSION_SPIN_3 = "WORLD_3_MISSION_SPIN_3";
  static constexpr std::string_view WORLD_3_MISSION_SPIN_4 = "WORLD_3_MISSION_SPIN_4";
  static constexpr std::string_view WORLD_3_MISSION_SPIN_5 = "WORLD_3_MISSION_SPIN_5";
  static constexpr std::string_view WORLD_3_MISSION_DONUT_1 = "WORLD_3_MISSION_DONUT_1";
  static constexpr std::string_view WORLD_3_MISSION_DONUT_2 = "WORLD_3_MISSION_DONUT_2";
  static constexpr std::string_view WORLD_3_MISSION_DONUT_3 = "WORLD_3_MISSION_DONUT_3";
  static constexpr std::string_view WORLD_3_MISSION_DONUT_4 = "WORLD_3_MISSION_DONUT_4";
  static constexpr std::string_view WORLD_3_MISSION_DONUT_5 = "WORLD_3_MISSION_DONUT_5";
  static constexpr std::string_view WORLD_3_MISSION_DONUT_6 = "WORLD_3_MISSION_DONUT_6";
  static constexpr std::string_view WORLD_3_MISSION_JUMP_1 = "WORLD_3_MISSION_JUMP_1";
  static constexpr std::string_view WORLD_3_MISSION_JUMP_2 = "WORLD_3_MISSION_JUMP_2";
  static constexpr std::string_view WORLD_3_MISSION_JUMP_3 = "WORLD_3_MISSION_JUMP_3";
  static constexpr std::string_view WORLD_3_MISSION_JUMP_4 = "WORLD_3_MISSION_JUMP_4";
  static constexpr std::string_view WORLD_3_MISSION_JUMP_5 = "WORLD_3_MISSION_JUMP_5";
  static constexpr std::string_view WORLD_3_MISSION_FIND_HIDDEN_SWAG = "WORLD_3_MISSION_FIND_HIDDEN_SWAG";
  static constexpr std::string_view WORLD_3_MISSION_FIND_HIDDEN_SWAG_PROGRESS = "WORLD_3_MISSION_FIND_HIDDEN_SWAG_PROGRESS";
  static constexpr std::string_view WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_1 = "WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_1";
  static constexpr std::string_view WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_2 = "WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_2";
  static constexpr std::string_view WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_3 = "WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_3";
  static constexpr std::string_view WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_4 = "WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_4";
  static constexpr std::string_view WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_5 = "WORLD_3_MISSION_FIND_HIDDEN_SWAG_INDEX_5";
  // World 4 (29)
  static constexpr std::string_view WORLD_4_COMPLETED_MISSIONS = "WORLD_4_COMPLETED_MISSIONS";
  static constexpr std::string_view WORLD_4_IS_UNLOCKED = "WORLD_4_IS_UNLOCKED";
  static constexpr std::string_view WORLD_4_HAS_UNLOCKED_ANIMATION_PLAYED = "WORLD_4_HAS_UNLOCKED_ANIMATION_PLAYED";
  // Drift, donut and jump go to 5 in this world, but spin only to 4, so one shared limit would run
  // past the spins. The sum is 3 + 5 + 5 + 4 + 5 + 7 = 29 keys.
  static constexpr std::string_view WORLD_4_MISSION_DRIFT_1 = "WORLD_4_MISSION_DRIFT_1";
  static constexpr std::string_view WORLD_4_MISSION_DRIFT_2 = "WORLD_4_MISSION_DRIFT_2";
  static constexpr std::string_view WORLD_4_MISSION_DRIFT_3 = "WORLD_4_MISSION_DRIFT_3";
  static constexpr std::string_view WORLD_4_MISSION_DRIFT_4 = "WORLD_4_MISSION_DRIFT_4";
  static constexpr std::string_view WORLD_4_MISSION_DRIFT_5 = "WORLD_4_MISSION_DRIFT_5";
  static constexpr std::string_view WORLD_4_MISSION_DONUT_1 = "WORLD_4_MISSION_DONUT_1";
  static constexpr std::string_view WORLD_4_MISSION_DONUT_2 = "WORLD_4_MISSION_DONUT_2";
  static constexpr std::string_view WORLD_4_MISSION_DONUT_3 = "WORLD_4_MISSION_DONUT_3";
  static constexpr std::string_view WORLD_4_MISSION_DONUT_4 = "WORLD_4_MISSION_DONUT_4";
  static constexpr std::string_view WORLD_4_MISSION_DONUT_5 = "WORLD_4_MISSION_DONUT_5";
  static constexpr std::string_view WORLD_4_MISSION_SPIN_1 = "WORLD_4_MISSION_SPIN_1";
  static constexpr std::string_view WORLD_4_MISSION_SPIN_2 = "WORLD_4_MISSION_SPIN_2";
  static constexpr std::string_view WORLD_4_MISSION_SPIN_3 = "WORLD_4_MISSION_SPIN_3";
  static constexpr std::string_view WORLD_4_MISSION_SPIN_4 = "WORLD_4_MISSION_SPIN_4";
  static constexpr std::string_view WORLD_4_MISSION_JUMP_1 = "WORLD_4_MISSION_JUMP_1";
  static constexpr std::string_view WORLD_4_MISSION_JUMP_2 = "WORLD_4_MISSION_JUMP_2";
  static constexpr std::string_view WORLD_4_MISSION_JUMP_3 = "WORLD_4_MISSION_JUMP_3";
  static constexpr std::string_view WORLD_4_MISSION_JUMP_4 = "WORLD_4_MISSION_JUMP_4";
  static constexpr std::string_view WORLD_4_MISSION_JUMP_5 = "WORLD_4_MISSION_JUMP_5";
  static constexpr std::string_view WORLD_4_MISSION_FIND_HIDDEN_SWAG = "WORLD_4_MISSION_FIND_HIDDEN_SWAG";
  static constexpr std::string_view WORLD_4_MISSION_FIND_HIDDEN_SWAG_PROGRESS = "WORLD_4_MISSION_FIND_HIDDEN_SWAG_PROGRESS";
  static constexpr std::string_view WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_1 = "WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_1";
  static constexpr std::string_view WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_2 = "WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_2";
  static constexpr std::string_view WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_3 = "WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_3";
  static constexpr std::string_view WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_4 = "WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_4";
  static constexpr std::string_view WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_5 = "WORLD_4_MISSION_FIND_HIDDEN_SWAG_INDEX_5";
  // World 5 (33)
  static constexpr std::string_view WORLD_5_COMPLETED_MISSIONS = "WORLD_5_COMPLETED_MISSIONS";
  static constexpr std::string_view WORLD_5_IS_UNLOCKED = "WORLD_5_IS_UNLOCKED";
  static constexpr std::string_view WORLD_5_HAS_UNLOCKED_ANIMATION_PLAYED = "WORLD_5_HAS_UNLOCKED_ANIMATION_PLAYED";
  // The largest group: 3 state keys, 6 drifts, 7 donuts, 5 spins, 5 jumps and 7 swag keys make 33.
  // In kAll it covers indices 149 to 181, which leaves 182, the last one, to WORLD_6_IS_UNLOCKED.
  static constexpr std::string_view WORLD_5_MISSION_DRIFT_1 = "WORLD_5_MISSION_DRIFT_1";
  static constexpr std::string_view WORLD_5_MISSION_DRIFT_2 = "WORLD_5_MISSION_DRIFT_2";
  static constexpr std::string_view WORLD_5_MISSION_DRIFT_3 = "WORLD_5_MISSION_DRIFT_3";
  static constexpr std::string_view WORLD_5_MISSION_DRIFT_4 = "WORLD_5_MISSION_DRIFT_4";
  static constexpr std::string_view WORLD_5_MISSION_DRIFT_5 = "WORLD_5_MISSION_DRIFT_5";
  static constexpr std::string_view WORLD_5_MISSION_DRIFT_6 = "WORLD_5_MISSION_DRIFT_6";
  // The donut limit varies most between the worlds: 9 in world 2, 6 in world 3, 5 in world 4 and 7
  // here. World 1 has no donut missions.
  static constexpr std::string_view WORLD_5_MISSION_DONUT_1 = "WORLD_5_MISSION_DONUT_1";
  static constexpr std::string_view WORLD_5_MISSION_DONUT_2 = "WORLD_5_MISSION_DONUT_2";
  static constexpr std::string_view WORLD_5_MISSION_DONUT_3 = "WORLD_5_MISSION_DONUT_3";
  static constexpr std::string_view WORLD_5_MISSION_DONUT_4 = "WORLD_5_MISSION_DONUT_4";
  static constexpr std::string_view WORLD_5_MISSION_DONUT_5 = "WORLD_5_MISSION_DONUT_5";
  static constexpr std::string_view WORLD_5_MISSION_DONUT_6 = "WORLD_5_MISSION_DONUT_6";
  static constexpr std::string_view WORLD_5_MISSION_DONUT_7 = "WORLD_5_MISSION_DONUT_7";
  static constexpr std::string_view WORLD_5_MISSION_SPIN_1 = "WORLD_5_MISSION_SPIN_1";
  static constexpr std::string_view WORLD_5_MISSION_SPIN_2 = "WORLD_5_MISSION_SPIN_2";
  static constexpr std::string_view WORLD_5_MISSION_SPIN_3 = "WORLD_5_MISSION_SPIN_3";
  static constexpr std::string_view WORLD_5_MISSION_SPIN_4 = "WORLD_5_MISSION_SPIN_4";
  static constexpr std::string_view WORLD_5_MISSION_SPIN_5 = "WORLD_5_MISSION_SPIN_5";
  static constexpr std::string_view WORLD_5_MISSION_JUMP_1 = "WORLD_5_MISSION_JUMP_1";
  static constexpr std::string_view WORLD_5_MISSION_JUMP_2 = "WORLD_5_MISSION_JUMP_2";
  static constexpr std::string_view WORLD_5_MISSION_JUMP_3 = "WORLD_5_MISSION_JUMP_3";
  static constexpr std::string_view WORLD_5_MISSION_JUMP_4 = "WORLD_5_MISSION_JUMP_4";
  static constexpr std::string_view WORLD_5_MISSION_JUMP_5 = "WORLD_5_MISSION_JUMP_5";
  static constexpr std::string_view WORLD_5_MISSION_FIND_HIDDEN_SWAG = "WORLD_5_MISSION_FIND_HIDDEN_SWAG";
  static constexpr std::string_view WORLD_5_MISSION_FIND_HIDDEN_SWAG_PROGRESS = "WORLD_5_MISSION_FIND_HIDDEN_SWAG_PROGRESS";
  static constexpr std::string_view WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_1 = "WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_1";
  static constexpr std::string_view WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_2 = "WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_2";
  static constexpr std::string_view WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_3 = "WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_3";
  static constexpr std::string_view WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_4 = "WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_4";
  static constexpr std::string_view WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_5 = "WORLD_5_MISSION_FIND_HIDDEN_SWAG_INDEX_5";
  // World 6 (1)
  static constexpr std::string_view WORLD_6_IS_UNLOCKED = "WORLD_6_IS_UNLOCKED";

  // Every key above, in declaration order.
  static const std::array<std::string_view, 183> kAll;

  // One-time copy of values found in the per-key store into the save (the int keys except the
  // ghost filter, stability assist, control scheme, frame-rate target and night-event unlocks).
  // Kept for old installs; the game itself never runs it.
  static void ConvertAllToNewSave();
  // Nothing in a key says what type its value has, as the fields are all plain text. The caller
  // makes that choice by picking the int, float or string function, and has to pick the one that
  // matches how the value was stored. All three return nothing, so the call itself does not report
  // whether a value was found.
  static void ConvertInt(std::string_view key);
  static void ConvertFloat(std::string_view key);
  static void ConvertString(std::string_view key);
  // The key goes in as text, so the compiler accepts a misspelt literal as readily as a right one.
  // Passing the field turns such a slip into a compile error.
  static bool IsConvertedByNewSave(std::string_view key);
};

}  // namespace game
