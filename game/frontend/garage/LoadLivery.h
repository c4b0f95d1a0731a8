#pragma once
// Sits on a car body's "Liveries" object and shows the saved livery, or the replay's while one
// plays back, whenever the body becomes active: livery i (1 to 3) is the child "Livery" + i, and
// livery 0 shows none of them. A ghost's body keeps the livery the player car manager gave it.

#include "engine/core/Object.h"

namespace game {

class LoadLivery : public engine::Behaviour {
 public:
  static constexpr int kLiveries = 4;  // 0 (plain) to 3

  void OnEnable() override { Load(); }

  // The saved livery (the replay's during playback), unless this is a ghost's body.
  void Load();
  // Shows "Livery" + index and hides the other two; any other index shows none.
  void SetLivery(int index);
  // A livery other than the saved one, drawn at random, saved and shown.
  void LoadAndSaveRandomLivery();

  bool isGhost = false;
};

}  // namespace game
