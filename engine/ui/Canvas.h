#pragma once
// A canvas: the root of a tree of UI objects, drawn on the screen or in the world.
//
// A screen overlay canvas covers the window. Its canvas units are scaled from a reference
// resolution (1920 x 1080 unless set), matched on width, height or between them, so a layout
// made for one size fits every window; it sits over the scene and over every world-space canvas.
// A world-space canvas is a flat page placed by its Transform (one canvas unit is one metre
// before scale) and seen through the world camera.
//
// Root canvases draw in order of sortingLayer, then sortingOrder, then creation; objects inside
// one canvas draw parents first, children in sibling order.

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  Vec2 referenceResolution{1920.0f, 1080.0f};  // Canvas units of the whole screen at scale 1
  float matchWidthOrHeight = 0.0f;              // 0 scales with the width, 1 with the height
  float constantScaleFactor = 1.0f;             // ConstantPixelSize: pixels per canvas unit
  int sortingLayer = 0;                         // Higher draws later (above)
  int sortingOrder = 0;                         // Within a sorting layer

  // Pixels per canvas unit for a screen overlay at this screen size.
  float ScaleFactorFor(const Vec2& screenPixels) const;
  // True when no canvas is above this one in the hierarchy.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }

  void Awake() override;
};

}  // namespace engine
