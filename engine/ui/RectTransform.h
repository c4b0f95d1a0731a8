#pragma once
// The rectangle of a UI object, laid out inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 its lower-left corner, 1,1 its upper-right):
// with both anchors at one point the object keeps its own size (sizeDelta); with anchors apart it
// stretches with the parent and sizeDelta is what it adds to the anchored span. The pivot is the
// fraction of the object's own rectangle that sits at the anchored position; it is also the
// origin of the object's local space, around which it rotates and scales. Units are canvas
// units, x right and y up.
//
// The anchored position is kept here and written into the Transform's local x and y, so world
// positions of UI objects (a camera target on a world-space page) read right. Every setter
// refreshes this object and its children at once; a parent resized later (the screen changed)
// is caught up by the layout pass each frame, or by Refresh on the canvas. A rectangle whose
// parent has none (a canvas) keeps its Transform's position as it is.

#include "engine/core/Object.h"

namespace engine {

struct Rect {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  float width() const { return max.x - min.x; }
  float height() const { return max.y - min.y; }
  Vec2 size() const { return max - min; }
  Vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  // Layout inputs.
  const Vec2& anchorMin() const { return anchorMin_; }
  const Vec2& anchorMax() const { return anchorMax_; }
  const Vec2& pivot() const { return pivot_; }
  const Vec2& sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const;
  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& v);
  void SetSizeDelta(const Vec2& v);
  void SetAnchoredPosition(const Vec2& v);

  // The rectangle's edges as offsets from its anchors (lower-left and upper-right).
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void SetOffsetMin(const Vec2& v);
  void SetOffsetMax(const Vec2& v);
  // Sets the width or height, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Stretches over the whole parent (anchors 0..1, no offsets).
  void Stretch();

  // The rectangle in the object's local space, relative to its pivot.
  Rect rect() const;
  // Corners in world space, lower-left, upper-left, upper-right, lower-right. For a screen
  // overlay canvas world space is screen pixels, y up from the lower-left corner.
  void GetWorldCorners(Vec3 corners[4]) const;

  // Puts the local position of this object and every UI object below it where their anchors
  // and anchored positions say.
  void Refresh();

 private:
  friend class UiSystem;  // Sizes root canvases to the screen in one step
  RectTransform* parentRect() const;
  // This rectangle inside the parent's rectangle (none: no parent rectangle).
  Rect RectIn(const Rect* parent) const;
  // Own local position only, inside the parent's rectangle.
  void PlaceIn(const Rect& parent);
  // Places this object inside `parent` (none: left where it is) and every UI object below it.
  void RefreshIn(const Rect* parent);
  static void RefreshBelow(Transform& t, const Rect* parent);
  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
  Vec2 anchoredPosition_{0.0f};
};

}  // namespace engine
