#pragma once
// The eight car colours: the material name of each (the resource "Materials/" + name + "Legacy")
// and its text key. The index is the value saved under "SELECTED_COLOR".

#include <array>
#include <string>

namespace game {

class CarColorStrings {
 public:
  static constexpr std::array<const char*, 8> carColors = {"White",  "Blue",  "Grey",   "Noir",
                                                           "Orange", "Green", "Yellow", "Pink"};
  static constexpr std::array<const char*, 8> carColorStrings = {"txt_White",  "txt_Blue",  "txt_Grey",
                                                                 "txt_Noir",   "txt_Orange", "txt_Green",
                                                                 "txt_Yellow", "txt_Pink"};

  // The highest colour index (the table's length - 1).
  static int GetNumColors() { return static_cast<int>(carColors.size()) - 1; }
  // Whether `index` names a colour of the table.
  static bool IsColor(int index) { return index >= 0 && index <= GetNumColors(); }
  // "Materials/" + the colour's name + "Legacy"; an index outside the table names colour 0, so a
  // value from a save or a replay only ever names one of the eight resources.
  static std::string MaterialPath(int index);
};

}  // namespace game
