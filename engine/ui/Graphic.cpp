/*
 * Finds a graphic's canvas and works out the rectangle and texture coordinates an image shows,
 * cropping both for partial fills.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/Canvas.h"

namespace engine {

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Image::Quad Image::DrawnQuad() const {
  Quad q;
  if (RectTransform* r = rectTransform()) q.area = r->rect();
  // Texture coordinates of the whole rectangle: the tile, repeated and shifted.
  Vec2 tileMin(sprite.rect.x, sprite.rect.y);
  Vec2 tileSize(sprite.rect.z, sprite.rect.w);
  Vec2 uv0 = tileMin + textureOffset * tileSize;
  Vec2 uv1 = uv0 + textureScale * tileSize;
  q.uvMin = uv0;
  q.uvMax = uv1;
  if (type == Type::Filled) {
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float lo = q.area.min[axis], hi = q.area.max[axis];
    float ulo = uv0[axis], uhi = uv1[axis];
    if (fillFromEnd) {
      // Area and texture shrink by the same fraction, so the picture is cut, not squeezed. For x
      // from 0 to 200 and a fill of 0.25, this keeps 150 to 200; the other branch keeps 0 to 50.
      q.area.min[axis] = hi - (hi - lo) * f;
      q.uvMin[axis] = uhi - (uhi - ulo) * f;
    } else {
      q.area.max[axis] = lo + (hi - lo) * f;
      q.uvMax[axis] = ulo + (uhi - ulo) * f;
    }
  }
  return q;
}

}  // namespace engine
