/*
 * Keeps the fixed table of scene numbers and names and answers lookups in both directions by
 * walking it from the start. Number 5 has no entry, so from scene 6 on an entry's index is one
 * less than its number, and the table can't be indexed by scene number.
 */
#include "game/scenes/SceneNames.h"

#include <array>

namespace game::SceneNames {

namespace {

// The event scenes follow the event numbers: tutorials 7 to 11, obstacle courses 12 to 20,
// drift tracks 21 to 30, mountain tracks 31 to 34, night tracks 35 to 39.
constexpr std::array<Entry, 41> kAll{{
    {0, "Boot"},
    {1, "Entry"},
    {2, "Splash"},
    {3, "Loading"},
    {4, "EmptyTest"},
    {6, "MenuWorld"},
    {7, "DriftTutorial1"},
    {8, "DriftTutorial2"},
    {9, "DriftTutorial3"},
    {10, "DriftkhanaTutorial1"},
    {11, "DriftkhanaTutorial2"},
    {12, "DriftkhanaTrack1"},
    {13, "DriftkhanaTrack2"},
    {14, "DriftkhanaTrack3"},
    {15, "DriftkhanaTrack4"},
    {16, "DriftkhanaTrack5"},
    {17, "DriftkhanaTrack6"},
    {18, "DriftkhanaTrack7"},
    {19, "DriftkhanaTrack8"},
    {20, "DriftkhanaTrack9"},
    {21, "DriftTrack1"},
    {22, "DriftTrack2"},
    {23, "DriftTrack3"},
    {24, "DriftTrack4"},
    {25, "DriftTrack5"},
    {26, "DriftTrack6"},
    {27, "DriftTrack7"},
    {28, "DriftTrack8"},
    {29, "DriftTrack9"},
    {30, "DriftTrack10"},
    {31, "MountainDriftTrack1"},
    {32, "MountainDriftTrack2"},
    {33, "MountainDriftTrack3"},
    {34, "MountainDriftTrack4"},
    {35, "NightDriftTrack1"},
    {36, "NightDriftTrack2"},
    {37, "NightDriftTrack3"},
    {38, "NightDriftTrack4"},
    {39, "NightDriftTrack5"},
    {40, "Menu"},
    {41, "Garage"},
}};

}  // namespace

std::span<const Entry> All() { return kAll; }

// The view returned points at a string literal in the table, so it stays valid for the whole run.
std::string_view NameOf(int number) {
  for (const Entry& e : kAll) {
    if (e.number == number) return e.name;
  }
  return {};
}

// Case counts: "garage" gives -1, "Garage" gives 41. An empty name matches no entry.
int NumberOf(std::string_view name) {
  for (const Entry& e : kAll) {
    if (e.name == name) return e.number;
  }
  return -1;
}

// Board 5 gives scene 12 and board 32 gives 39; board 33 is refused, since 40 is the main menu.
int EventScene(int leaderboard) {
  if (leaderboard < 0 || leaderboard >= kEventCount) return -1;
  return kFirstEvent + leaderboard;
}

}  // namespace game::SceneNames
