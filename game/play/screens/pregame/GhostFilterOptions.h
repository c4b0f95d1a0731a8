#pragma once
// The ghost row of the pre-game screen: "No" ghost or the "Personal" best, saved under
// "SELECTED_GHOST_FILTER" and read again each time the row is shown.

#include "game/frame/ui/Option.h"

namespace game {

class PreGameScreen;

class GhostFilterOptions : public Option {
 public:
  engine::Ref<PreGameScreen> screen;  // Set by the scene; else the one on "PreGame"

  void Start() override {}
  void OnEnable() override;
  void Save() override;
  void Previous() override;
  void Next() override;
};

}  // namespace game
