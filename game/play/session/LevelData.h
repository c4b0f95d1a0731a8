#pragma once
// The catalogue of game modes and tracks with their text keys, and the current position in each
// track family (set by the event scene's initializer, read by the screens that title an event).

#include <array>
#include <cstdint>
#include <string>

#include "game/GameServices.h"

namespace game {

struct LevelData {
  static constexpr std::array<const char*, 6> Modes = {"Drift",    "Gymkhana",              "Mountain",
                                                        "Tutorial", "TutorialNoDriftPoints", "NightEvent"};
  static constexpr std::array<const char*, 6> ModesStrings = {"txt_Drift1",   "txt_Gymkhana",
                                                              "txt_Mountain", "txt_Tutorial",
                                                              "txt_TutorialNoDriftPoints", "txt_NightEvent"};
  static constexpr std::array<const char*, 9> GymkhanaTracks = {"Nagano",  "Sendai",    "Sapporo", "Chiba",  "Fukuoka",
                                                                "Saitama", "Hiroshima", "Sakai",   "Okayama"};
  static constexpr std::array<const char*, 9> GymkhanaTracksStrings = {
      "txt_Nagano1",  "txt_Sendai1",    "txt_Sapporo1", "txt_Chiba1",  "txt_Fukuoka1",
      "txt_Saitama1", "txt_Hiroshima1", "txt_Sakai1",   "txt_Okayama1"};
  static constexpr std::array<const char*, 10> DriftTracks = {"Hamamatsu", "Osaka", "Nagoya",    "Yokohama", "Kobe",
                                                              "Kyoto",     "Tokyo", "Yamaguchi", "Kochi",    "Suzuka"};
  static constexpr std::array<const char*, 10> DriftTracksStrings = {
      "txt_Hamamatsu1", "txt_Osaka1", "txt_Nagoya1",    "txt_Yokohama1", "txt_Kobe1",
      "txt_Kyoto1",     "txt_Tokyo1", "txt_Yamaguchi1", "txt_Kochi1",    "txt_Suzuka1"};
  static constexpr std::array<const char*, 4> MtnDriftTracks = {"Mount Hotaka", "Mount Haruna", "Mount Kasa",
                                                                "Mount Nikko"};
  static constexpr std::array<const char*, 4> MtnDriftTracksStrings = {"txt_Mount4", "txt_Mount5", "txt_Mount6",
                                                                       "txt_Mount7"};
  static constexpr std::array<const char*, 5> NightDriftTracks = {"Mount Kzumo", "Mount Naeba", "Mount Aka",
                                                                  "Mount Hokuchin", "Mount Hotakadake"};
  static constexpr std::array<const char*, 5> NightDriftTracksStrings = {"txt_Mount8", "txt_Mount9", "txt_Mount10",
                                                                         "txt_Mount11", "txt_Mount12"};
  static constexpr std::array<const char*, 5> TutorialTracks = {"Drifting", "Bonus Blocks", "Clipping Points",
                                                                "Donuts", "Spin-Zones"};
  static constexpr std::array<const char*, 5> TutorialTracksStrings = {"txt_Drifting", "txt_Bonus", "txt_Clipping",
                                                                       "txt_Donuts", "txt_Spin-Zones"};

  // The chosen entry of each list, kept by the world for the whole run (0 in a new world).
  static inline const WorldLocal<int32_t> ModesPosition;
  static inline const WorldLocal<int32_t> GymkhanaTracksPosition;
  static inline const WorldLocal<int32_t> DriftTracksPosition;
  static inline const WorldLocal<int32_t> MtnDriftTracksPosition;
  static inline const WorldLocal<int32_t> NightDriftTracksPosition;
  static inline const WorldLocal<int32_t> TutorialTracksPosition;

  // The mode name of a saved "GAME_MODE"; nullptr outside 0..5 (the save is outside input).
  static const char* ModeName(int32_t gameMode);
  // The saved "GAME_MODE" (default 0) as a mode name, or nullptr.
  static const char* CurrentModeName();

  // The localized name of the current track of each family; empty for a position outside it.
  static std::string getDriftTrackString();
  static std::string getMtnDriftTrackString();
  static std::string getGymkhanaTrackString();
  static std::string getTutorialTrackString();
  static std::string getNightDriftString();
};

}  // namespace game
