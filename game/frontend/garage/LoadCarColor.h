#pragma once
// Sits on a car body's mesh ("Body/Mesh/Body") and paints it with the saved colour, or with the
// replay's while one plays back, when the body starts. A ghost's body keeps the colour the player
// car manager gave it.

#include "engine/core/Object.h"

namespace game {

class LoadCarColor : public engine::Behaviour {
 public:
  // After the car manager gave the body its white base, which would otherwise paint over it.
  void Start() override { Load(); }

  // The saved colour (the replay's during playback), unless this is a ghost's body.
  void Load();
  // Copies the main colour of the colour's material onto this body's own material; a colour
  // outside the table paints colour 0.
  void SetColor(int colorIdx);
  // A colour other than the saved one, drawn at random, saved and shown.
  void LoadAndSaveRandomColor();

  bool isGhost = false;
};

}  // namespace game
