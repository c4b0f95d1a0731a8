#pragma once
// The garage's colour row: the eight colours by name. A step stores the colour and paints the
// visible model.

#include "game/frame/ui/Option.h"

namespace game {

class ColorSelectOptions : public Option {
 public:
  void Start() override;
  void Save() override;
};

}  // namespace game
