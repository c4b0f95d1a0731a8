#pragma once

namespace engine {

// Where a block of text sits against its anchor point or rectangle: UI labels and 3D text.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

}  // namespace engine
