#pragma once
// Things a canvas draws: images and labels share a colour, an on/off switch (the component's
// enabled flag) and a tint that a selectable control puts on its target graphic. A graphic is
// drawn when its object has a RectTransform and lies under an enabled canvas.

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Animation.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour, public ColorTarget {
 public:
  Vec4 color{1.0f};            // RGBA 0..1
  bool raycastTarget = true;   // Takes pointer clicks for the control on its object

  Vec4 GetColor() const override { return color; }
  void SetColor(const Vec4& rgba) override { color = rgba; }
  float alpha() const { return color.w; }
  void SetAlpha(float a) { color.w = a; }

  // The tint of the control's current state (white when no control drives this graphic).
  const Vec4& tint() const { return tint_; }
  void SetTint(const Vec4& t) { tint_ = t; }
  // Colour as drawn: colour times tint.
  Vec4 drawColor() const { return color * tint_; }

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  Canvas* canvas() const;  // The nearest canvas above (or on) this object

 private:
  Vec4 tint_{1.0f};
};

// A tile of a texture: the texture's resource path under assets/ and the part of it in texture
// coordinates (x, y from the lower-left corner; width, height), all 0..1.
struct Sprite {
  std::string texture;
  Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
  bool empty() const { return texture.empty(); }
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical };

  Sprite sprite;                        // None: a plain colour rectangle
  Vec2 textureScale{1.0f};              // Repeats of the sprite across the image
  Vec2 textureOffset{0.0f};             // Shift of the sprite, in its own size
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  bool fillFromEnd = false;             // Fill from the right (or top) instead of the left (bottom)
  float fillAmount = 1.0f;              // 0..1 of the rectangle shown when Filled

  // The part of the rectangle drawn, in local units, and the texture coordinates at its
  // lower-left and upper-right corners (texture space, y up).
  struct Quad {
    Rect area;
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
  };
  Quad DrawnQuad() const;
};

}  // namespace engine
