#pragma once
// A button that also answers the UI's cancel event while it is the selected control: it runs
// its own list of calls (set in the scene), apart from its click.

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace game {

class CancelButton : public engine::Button, public engine::CancelHandler {
 public:
  engine::UiEvent onCancel;

  void OnCancel() override;
};

}  // namespace game
