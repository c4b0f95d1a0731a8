/*
 * Start scales the texture down to one tile of the grid, and an endless routine then moves the
 * texture offset from tile to tile, wrapping to 0 after the last.
 */
#include "game/frame/ui/UIAnimatedTileTexture.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace game {

void UIAnimatedTileTexture::Start() {
  if (!image.get()) image = GetComponent<engine::Image>();
  // A grid of no tiles or a rate of 0 from the scene would divide by zero.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  if (engine::Image* img = image.get()) img->textureScale = {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)};
  StartRoutine(Loop());
}

engine::Routine UIAnimatedTileTexture::Loop() {
  while (true) {
    index = index + 1;
    if (index >= columns * rows) index = 0;
    int row = index / columns;
    if (engine::Image* img = image.get()) {
      // In a 2 x 2 grid, index 1 gives the offset (0.5, 1) and index 2 gives (0, 0.5).
      img->textureOffset = {static_cast<float>(index % columns) / static_cast<float>(columns),
                            1.0f - static_cast<float>(row) / static_cast<float>(rows)};
    }
    // A rate of 0 or below steps once a second.
    co_await engine::WaitSeconds{framesPerSecond > 0.0f ? 1.0f / framesPerSecond : 1.0f};
  }
}

}  // namespace game
