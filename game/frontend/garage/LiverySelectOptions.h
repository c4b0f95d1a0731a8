#pragma once
// The garage's livery row: the plain body and the three liveries of the chosen car, by name. A
// step stores the livery and shows it on the visible model.

#include <array>
#include <string>

#include "game/frame/ui/Option.h"

namespace game {

class LiverySelectOptions : public Option {
 public:
  // The text keys of each car's four liveries.
  static const std::array<std::array<const char*, 4>, 6> liveryStrings;

  void Start() override;
  void Save() override;
  void Previous() override;
  void Next() override;
  void UpdateOptionTextAndArrows() override;
  // The car changed: back to the plain body, redrawn.
  void CarChanged();
};

}  // namespace game
