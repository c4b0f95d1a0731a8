#pragma once
// A flip-book on a UI image: the image shows one tile of a grid of columns x rows at a time,
// the next one every 1 / framesPerSecond s of game time, starting with tile 1. The tile offset
// counts rows from the top of the sheet as our sprite sheets are laid out (row 0 at offset 1).

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace game {

class UIAnimatedTileTexture : public engine::Behaviour {
 public:
  int columns = 2;
  int rows = 2;
  float framesPerSecond = 10.0f;
  int index = 0;
  engine::Ref<engine::Image> image;  // Set by the scene; else the image on this object

  void Start() override;

 private:
  engine::Routine Loop();
};

}  // namespace game
