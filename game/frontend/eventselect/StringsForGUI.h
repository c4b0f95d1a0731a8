#pragma once
// Fixed texts of the event page.

namespace game {

struct StringsForGUI {
  static constexpr const char* MODE = "Mode";
};

}  // namespace game
