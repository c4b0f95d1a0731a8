#pragma once
// Left and right on a selected option row step it (the row's own Previous and Next); up and
// down stay with the row's selectable navigation.

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace game {

class Option;

class OptionRowInput : public engine::Behaviour, public engine::MoveHandler {
 public:
  engine::Ref<Option> row;
  void OnMove(engine::MoveDirection direction) override;
};

}  // namespace game
