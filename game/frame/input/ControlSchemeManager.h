#pragma once
// Switches the input-map categories of the one local player (driving, menus, replay viewing) as
// the game moves between them, loads each pad's maps in the controller layout the player chose,
// and does it again when a pad is connected.
//
// Enabling a category loads its keyboard map (layout 0), every pad's map in the saved layout and,
// for driving, the touch controller's map; disabling one switches its maps off. The first switch
// logs the attached pads and starts listening for pads that connect later.

#include <array>

#include "game/GameServices.h"

namespace game {

// The map categories as the input maps define them.
struct InputMapCategoryName {
  static constexpr int DefaultName = 0;  // Driving
  static constexpr int UIName = 1;       // Menus
  static constexpr int ReplayName = 2;   // Replay viewing
};

struct ControlSchemeManager {
  static constexpr int LAYOUT_1_ID = 0;
  static constexpr int LAYOUT_2_ID = 6;
  static constexpr int LAYOUT_3_ID = 7;
  static constexpr int LAYOUT_4_ID = 8;
  static constexpr std::array<int, 4> LayoutIDList = {LAYOUT_1_ID, LAYOUT_2_ID, LAYOUT_3_ID, LAYOUT_4_ID};

  // The last state asked for each category (all off at start).
  static inline const WorldLocal<bool> bDefaultMapEnabled;
  static inline const WorldLocal<bool> bUIMapEnabled;
  static inline const WorldLocal<bool> bReplayMapEnabled;
  static inline const WorldLocal<bool> initialized;

  static void EnableDefaultMap(bool enabled);
  static void EnableUIMap(bool enabled);
  static void EnableReplayMap(bool enabled);
  // Every pad's driving, menu and replay maps in `layoutId`, the keyboard's and the touch
  // controller's too, all enabled whatever was asked before; the flags stay as they are.
  static void LoadNewLayout(int layoutId);
  // The saved layout's id; a saved index outside the list reads as the first layout.
  static int SavedLayoutId();

 private:
  static void Init();
  static void Enable(int category, bool enabled);
};

}  // namespace game
