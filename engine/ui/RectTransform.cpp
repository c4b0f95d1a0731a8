/*
 * Turns anchors, size and pivot into rectangles and writes the resulting positions into the
 * Transforms. To find a rectangle, rect() climbs through the parent rectangles; Refresh makes that
 * climb once, then walks down the tree and hands each rectangle to the children. The setters store
 * their input before they refresh, because the walk reads the stored fields.
 */
#include "engine/ui/RectTransform.h"

#include <cstring>

namespace engine {

void RectTransform::RefreshBelow(Transform& t, const Rect* parent) {
  for (Transform* child : t.children()) {
    GameObject* object = child->gameObject();
    // A destroyed child is passed over together with everything below it.
    if (object->IsDestroyed()) continue;
    if (auto* rect = object->GetComponent<RectTransform>()) {
      rect->RefreshIn(parent);
    } else {
      // Below an object without a rectangle nothing is placed and rectangles have no parent.
      RefreshBelow(*child, nullptr);
    }
  }
}

Rect RectTransform::RectIn(const Rect* parent) const {
  // Without a parent rectangle the anchored span is zero, so the size is sizeDelta alone.
  Vec2 parentSize = parent ? parent->size() : Vec2(0.0f);
  // With a parent 800 wide, anchors 0 and 1 and a sizeDelta of -20, the width is 780; a pivot of
  // 0.5 then puts the edges at -390 and 390.
  Vec2 size = parentSize * (anchorMax_ - anchorMin_) + sizeDelta_;
  Rect r;
  r.min = -pivot_ * size;
  r.max = r.min + size;
  return r;
}

void RectTransform::PlaceIn(const Rect& pr) {
  // With anchors apart, the reference point lies between them at the pivot's fraction: anchors 0
  // and 1 with pivot 0.25 give 0.25 of the parent.
  Vec2 anchorAtPivot = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  // The parent's rectangle is relative to its own pivot, which is its local origin, so this sum is
  // already a local position.
  Vec2 p = pr.min + pr.size() * anchorAtPivot + anchoredPosition_;
  const Vec3& at = transform().localPosition();
  const Vec3 placed{p.x, p.y, at.z};
  // Unchanged (bit for bit): the world poses kept below stay kept.
  if (std::memcmp(&placed, &at, sizeof(Vec3)) != 0) transform().SetLocalPosition(placed);
}

void RectTransform::RefreshIn(const Rect* parent) {
  if (IsDestroyed()) return;
  if (parent) PlaceIn(*parent);
  // The tree is walked once, each rectangle handed to its children, instead of every object
  // working out its parents' rectangles again.
  Rect own = RectIn(parent);
  RefreshBelow(transform(), &own);
}

RectTransform* RectTransform::parentRect() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::anchoredPosition() const {
  // Without a parent rectangle PlaceIn never runs, so the Transform holds the real position and
  // the stored field may differ from it.
  if (!parentRect()) {
    const Vec3& p = transform().localPosition();
    return {p.x, p.y};
  }
  return anchoredPosition_;
}

void RectTransform::SetAnchorMin(const Vec2& v) {
  anchorMin_ = v;
  Refresh();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
  anchorMax_ = v;
  Refresh();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Refresh();
}

void RectTransform::SetPivot(const Vec2& v) {
  pivot_ = v;
  Refresh();
}

void RectTransform::SetSizeDelta(const Vec2& v) {
  sizeDelta_ = v;
  Refresh();
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
  anchoredPosition_ = v;
  // Refresh leaves such an object where it is, so its position has to be written here; z is kept.
  if (!parentRect()) {
    Vec3 p = transform().localPosition();
    transform().SetLocalPosition({v.x, v.y, p.z});
  }
  Refresh();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }

Vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(const Vec2& v) {
  // Taken before sizeDelta_ changes, since offsetMin reads it. With pivot 0.5, position 10 and
  // size 100, moving the lower edge from -40 to -20 gives size 80 and position 20, and the upper
  // edge stays at 60.
  Vec2 shift = v - offsetMin();
  sizeDelta_ -= shift;
  SetAnchoredPosition(anchoredPosition() + shift * (Vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(const Vec2& v) {
  Vec2 shift = v - offsetMax();
  sizeDelta_ += shift;
  // The lower-left edge stays put, as the position moves by the pivot's share of the growth. This
  // call also does the refresh.
  SetAnchoredPosition(anchoredPosition() + shift * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = axis == Axis::Horizontal ? 0 : 1;
  RectTransform* parent = parentRect();
  float parentSize = parent ? parent->rect().size()[i] : 0.0f;
  // The reverse of the sum in RectIn: a size of 300 in a parent of 800 with anchors 0 and 0.5
  // needs a sizeDelta of -100.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Refresh();
}

void RectTransform::Stretch() {
  anchorMin_ = Vec2(0.0f);
  anchorMax_ = Vec2(1.0f);
  sizeDelta_ = Vec2(0.0f);
  anchoredPosition_ = Vec2(0.0f);
  Refresh();
}

Rect RectTransform::rect() const {
  RectTransform* parent = parentRect();
  if (!parent) return RectIn(nullptr);
  // Recurses upwards until an object whose direct parent has no rectangle.
  Rect pr = parent->rect();
  return RectIn(&pr);
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
  Rect r = rect();
  const Transform& t = transform();
  corners[0] = t.TransformPoint({r.min.x, r.min.y, 0.0f});
  corners[1] = t.TransformPoint({r.min.x, r.max.y, 0.0f});
  corners[2] = t.TransformPoint({r.max.x, r.max.y, 0.0f});
  corners[3] = t.TransformPoint({r.max.x, r.min.y, 0.0f});
}

void RectTransform::Refresh() {
  if (IsDestroyed()) return;
  RectTransform* parent = parentRect();
  if (!parent) {
    RefreshIn(nullptr);
    return;
  }
  Rect pr = parent->rect();
  RefreshIn(&pr);
}

}  // namespace engine
