#pragma once
// The hint label of the loading scene. The fade service sets showHintOnLoad when it starts a
// scene change: true exactly when the target is the overworld, the one load that shows a hint
// and holds the scene for the hint's time. Each time the label is enabled on such a load it asks
// the hint manager for the next hint and shows its text; on any other load it stays hidden and
// asks for nothing.

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace game {

class GUI_LoadingScreenHint : public engine::Behaviour {
 public:
  static inline const WorldLocal<bool> showHintOnLoad;

  engine::Ref<engine::GameObject> hintText;  // The label object, with its engine::Text

  void OnEnable() override;
};

}  // namespace game
