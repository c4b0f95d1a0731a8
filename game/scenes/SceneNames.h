#pragma once
// The game's scenes by number and by name.
//
//   0 boot, 1 entry, 2 splash, 3 loading, 6 overworld, 7 to 39 the 33 events (scene = event
//   number + 7), 40 main menu, 41 garage; 4 is the empty debug scene that a hot key loads by
//   name. No game code loads scenes 4 and 5 by number.
//
// A replay stores the name of the scene it was recorded in and is started by that name, so the
// names below are a stored format: never rename one. Data that names a scene (a replay, the
// command line) is resolved only against this table.

#include <span>
#include <string_view>

namespace game::SceneNames {

inline constexpr int kBoot = 0;
inline constexpr int kEntry = 1;
inline constexpr int kSplash = 2;
inline constexpr int kLoading = 3;
inline constexpr int kEmptyTest = 4;
inline constexpr int kOverworld = 6;
inline constexpr int kFirstEvent = 7;   // Event 0, the first tutorial
inline constexpr int kEventCount = 33;  // Events 0 to 32: scenes 7 to 39
inline constexpr int kMainMenu = 40;
inline constexpr int kGarage = 41;

struct Entry {
  int number;
  std::string_view name;
};

// Every scene of the game, by rising number.
std::span<const Entry> All();

// The name of a scene number; empty for a number that is no scene of the game.
std::string_view NameOf(int number);
// The number of a scene name (exact match); -1 for an unknown name.
int NumberOf(std::string_view name);

// The scene of an event (0 to 32); -1 outside that range.
int EventScene(int leaderboard);

}  // namespace game::SceneNames
