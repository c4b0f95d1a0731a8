/*
 * Lays out the canvases, turns their graphics into a flat list of screen-space items, and uses
 * that list both for drawing and for finding what lies under a pixel. BuildDrawList runs the
 * layout first, then walks each root canvas in drawing order, so the last item is the topmost and
 * the pointer queries search from the back. The layout also stores the world and screen size that
 * the conversions between world and pixels read later.
 */
#include "engine/ui/UiSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTextures.h"

namespace engine {

namespace {

float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Bit for bit, so a value set again is told from one that changed (-0 and NaN included).
template <class V>
bool SameBits(const V& a, const V& b) {
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

bool InsideQuad(const Vec2 q[4], const Vec2& p) {
  // Inside a convex quad: on one side of every edge.
  int sign = 0;
  // The winding doesn't matter, only that the signs agree. A point exactly on an edge gives zero
  // there, which is ignored, so edges count as inside.
  for (int i = 0; i < 4; ++i) {
    float c = Cross(q[(i + 1) % 4] - q[i], p - q[i]);
    int s = c > 0.0f ? 1 : (c < 0.0f ? -1 : 0);
    if (s == 0) continue;
    if (sign == 0) sign = s;
    if (s != sign) return false;
  }
  return true;
}

}  // namespace

UiSystem::~UiSystem() { ReleaseUiTextures(); }

Vec2 UiSystem::screenSize() const {
  // Before the first layout no world is known, and the default size stands in.
  if (!world_) return {static_cast<float>(RenderSystem::kDefaultWidth), static_cast<float>(RenderSystem::kDefaultHeight)};
  const RenderSystem& rs = world_->GetOrCreateSystem<RenderSystem>();
  return {static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight())};
}

void UiSystem::SetScreenSize(const Vec2& pixels) {
  // Has no effect until a layout has set the world.
  if (world_) world_->GetOrCreateSystem<RenderSystem>().SetScreenSize(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
}

void UiSystem::UpdateLayout(World& world) {
  // Has to come before screenSize, which reads world_.
  world_ = &world;
  screen_ = screenSize();
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (!canvas->isRootCanvas()) continue;
    RectTransform* rect = canvas->rectTransform();
    if (canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
      // The canvas covers the screen; its world space is screen pixels with y up.
      float scale = canvas->ScaleFactorFor(screen_);
      Transform& t = canvas->transform();
      // Set only what changes, so the world poses kept below the canvas stay kept while the
      // screen keeps its size.
      const Vec3 position{screen_.x * 0.5f, screen_.y * 0.5f, 0.0f};
      // Compared in local space, because the local position is what the Transform can be asked for
      // without rounding from a conversion back.
      if (!SameBits(t.parent() ? t.parent()->InverseTransformPoint(position) : position, t.localPosition())) {
        t.SetPosition(position);
      }
      const Quat rotation = t.parent() ? glm::normalize(glm::inverse(t.parent()->rotation()) * Identity())
                                       : glm::normalize(Identity());
      if (!SameBits(rotation, t.localRotation())) t.SetRotation(Identity());
      Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3(1.0f);
      // A parent scale of zero is replaced by 1 to avoid dividing by zero.
      auto safe = [](float s) { return s != 0.0f ? s : 1.0f; };
      // Divides the parent's scale out so that the canvas ends up at the wanted world scale: with
      // scale 1.5 under a parent scaled by 2, the local scale is 0.75.
      const Vec3 localScale{scale / safe(parentScale.x), scale / safe(parentScale.y), scale / safe(parentScale.z)};
      if (!SameBits(localScale, t.localScale())) t.SetLocalScale(localScale);
      if (rect) {
        // The fields are written directly, because each setter would refresh the whole tree; the
        // single Refresh below covers them all. The centred pivot matches the position at the
        // middle of the screen.
        rect->anchorMin_ = rect->anchorMax_ = rect->pivot_ = Vec2(0.5f);
        // In canvas units: a screen 1920 wide at scale 1.5 gives 1280 units, which the Transform's
        // scale brings back to 1920 pixels.
        rect->sizeDelta_ = screen_ / scale;
      }
    }
    // Runs for world-space canvases as well, so their children also follow a changed parent size.
    if (rect) rect->Refresh();
  }
  EventSystem* events = world.FindObjectOfType<EventSystem>();
  // Looked up once here and passed to every control, instead of each one asking for the event
  // system.
  GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  for (Selectable* s : world.FindObjectsOfType<Selectable>()) {
    if (Graphic* g = s->graphic()) g->SetTint(s->StateTint(selected));
  }
}

std::vector<Canvas*> UiSystem::RootCanvases(World& world) const {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.FindObjectsOfType<Canvas>()) {
    if (c->enabled() && c->isRootCanvas()) roots.push_back(c);
  }
  // World-space pages first (under every overlay), then by sorting layer and order.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    bool ao = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    bool bo = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return !ao;
    if (a->sortingLayer != b->sortingLayer) return a->sortingLayer < b->sortingLayer;
    return a->sortingOrder < b->sortingOrder;
  });
  return roots;
}

bool UiSystem::ToScreen(const Canvas& root, const Vec3& world, Vec2& out) const {
  if (root.renderMode == Canvas::RenderMode::ScreenSpaceOverlay) {
    // World y runs up and the output y runs down: on a screen 1080 high, world y 1000 becomes 80.
    out = {world.x, screen_.y - world.y};
    return true;
  }
  // When set, this function replaces the camera altogether.
  if (worldToScreen) return worldToScreen(world, out);
  Camera* camera = Camera::main();
  if (!camera) {
    std::vector<Camera*> all = Camera::allCameras();
    camera = all.empty() ? nullptr : all.front();
  }
  if (!camera) return false;
  Vec3 p = camera->WorldToScreenPoint(world);
  out = {p.x, screen_.y - p.y};
  // A point at or behind the camera's plane is reported as not visible, although out has been
  // written by then.
  return p.z > 0.0f;
}

bool UiSystem::ScreenCorners(const Canvas& root, const RectTransform& rect, const Rect& a, Vec2 out[4]) const {
  const Transform& t = rect.transform();
  const Vec3 local[4] = {{a.min.x, a.min.y, 0.0f}, {a.min.x, a.max.y, 0.0f}, {a.max.x, a.max.y, 0.0f},
                         {a.max.x, a.min.y, 0.0f}};
  for (int i = 0; i < 4; ++i) {
    // One corner that can't be projected rejects the whole rectangle, so callers must not use a
    // partly filled out.
    if (!ToScreen(root, t.TransformPoint(local[i]), out[i])) return false;
  }
  return true;
}

// Adds an object's own graphics before it goes to the children, which puts children on top of
// their parent and later siblings on top of earlier ones. The clip is passed by value, so a mask
// narrows it for the objects below and leaves siblings alone.
void UiSystem::Collect(const Canvas& root, Transform& at, std::vector<UiDrawItem>& out, Clip clip) const {
  GameObject* object = at.gameObject();
  if (object->IsDestroyed() || !object->activeInHierarchy()) return;
  // A disabled nested canvas hides its whole subtree, whereas a disabled graphic below hides just
  // itself.
  if (auto* nested = object->GetComponent<Canvas>(); nested && !nested->enabled()) return;
  RectTransform* rect = object->GetComponent<RectTransform>();
  if (rect) {
    for (Graphic* g : object->GetComponents<Graphic>()) {
      if (!g->enabled()) continue;
      UiDrawItem item;
      item.graphic = g;
      item.color = g->drawColor();
      if (auto* image = dynamic_cast<Image*>(g)) {
        Image::Quad q = image->DrawnQuad();
        if (!ScreenCorners(root, *rect, q.area, item.corners)) continue;
        item.texture = image->sprite.texture;
        // The texture corners follow the order of ScreenCorners: lower-left, upper-left,
        // upper-right, lower-right.
        item.uv[0] = {q.uvMin.x, q.uvMin.y};
        item.uv[1] = {q.uvMin.x, q.uvMax.y};
        item.uv[2] = {q.uvMax.x, q.uvMax.y};
        item.uv[3] = {q.uvMax.x, q.uvMin.y};
      } else if (auto* label = dynamic_cast<Text*>(g)) {
        if (!ScreenCorners(root, *rect, rect->rect(), item.corners)) continue;
        item.kind = UiDrawItem::Kind::Label;
        item.label = label;
        // The length of the left edge on screen, which stays right when the label is rotated. An
        // edge of 60 pixels for 40 units gives 1.5 pixels per unit, so a font size of 14 is drawn
        // at 21.
        float height = Magnitude(Vec3(item.corners[1] - item.corners[0], 0.0f));
        float units = rect->rect().height();
        // A rectangle without height has no ratio to measure, so the canvas's scale is used.
        item.pixelsPerUnit = units > 0.0f ? height / units : root.ScaleFactorFor(screen_);
      } else {
        continue;
      }
      item.clipped = clip.on;
      item.clipMin = clip.min;
      item.clipMax = clip.max;
      out.push_back(std::move(item));
    }
  }
  // Comes after the object's own graphics were added, so a mask clips what is below it and not its
  // own object.
  if (auto* mask = object->GetComponent<RectMask>(); rect && mask && mask->enabled()) {
    Vec2 corners[4];
    if (ScreenCorners(root, *rect, rect->rect(), corners)) {
      // The clip is an upright box, so a rotated mask clips to the box around its corners.
      Vec2 lo = corners[0], hi = corners[0];
      for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
      }
      if (clip.on) {
        lo = glm::max(lo, clip.min);
        // Keeps hi from falling below lo when the two areas don't meet: 150 to 200 inside 0 to 100
        // gives 150 to 150, an empty clip instead of an inverted one.
        hi = glm::max(lo, glm::min(hi, clip.max));
      }
      clip = Clip{true, lo, hi};
    }
  }
  for (Transform* child : at.children()) Collect(root, *child, out, clip);
}

std::vector<UiDrawItem> UiSystem::BuildDrawList(World& world) {
  // Must run before the walk, which relies on the screen size and the positions it sets.
  UpdateLayout(world);
  std::vector<UiDrawItem> items;
  for (Canvas* root : RootCanvases(world)) Collect(*root, root->transform(), items, Clip{});
  return items;
}

// Builds a new draw list for each call, so the answer fits the present layout. The pixel has y
// running down, like the item corners.
Selectable* UiSystem::HitTest(World& world, const Vec2& pixel) {
  std::vector<UiDrawItem> items = BuildDrawList(world);
  // The last drawn is on top.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycastTarget || !InsideQuad(it->corners, pixel)) continue;
    // The control on the graphic's object or above it takes the click.
    for (Transform* t = &it->graphic->transform(); t; t = t->parent()) {
      // A control that isn't interactable is passed over, and the search goes on to the objects
      // above it.
      if (auto* s = t->gameObject()->GetComponent<Selectable>(); s && s->IsInteractable()) return s;
    }
    return nullptr;  // A graphic above the controls blocks the click
  }
  return nullptr;
}

namespace {

bool TakesPointer(GameObject* object) {
  for (const auto& c : object->components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (auto* s = dynamic_cast<Selectable*>(c.get())) {
      if (s->IsInteractable()) return true;
      // A Button is also a click handler, so without this a disabled one would be accepted by the
      // test below. Other components on the object can still take the pointer.
      continue;
    }
    if (dynamic_cast<PointerDownHandler*>(c.get()) || dynamic_cast<PointerUpHandler*>(c.get()) ||
        dynamic_cast<PointerClickHandler*>(c.get())) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Searches like HitTest but accepts any object with a pointer handler, not just controls.
GameObject* UiSystem::PointerTarget(World& world, const Vec2& pixel) {
  std::vector<UiDrawItem> items = BuildDrawList(world);
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (!it->graphic->raycastTarget || !InsideQuad(it->corners, pixel)) continue;
    for (Transform* t = &it->graphic->transform(); t; t = t->parent()) {
      if (TakesPointer(t->gameObject())) return t->gameObject();
    }
    // The topmost graphic under the pixel settles the matter even when nothing above it in the
    // tree takes the pointer.
    return nullptr;
  }
  return nullptr;
}

bool UiSystem::ScreenToLocal(const RectTransform& rect, const Vec2& pixel, Vec2& local) const {
  const Canvas* canvas = nullptr;
  for (const Transform* t = &rect.transform(); t; t = t->parent()) {
    // The loop goes on to the top of the tree, so the outermost match is the one kept.
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->isRootCanvas()) canvas = c;
  }
  // Just for overlay canvases, where a pixel with y flipped is already a world position. In other
  // cases local is left untouched.
  if (!canvas || canvas->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) return false;
  // Falls back to asking for the size while no layout has stored a usable one.
  Vec2 screen = screen_.x > 0.0f ? screen_ : screenSize();
  Vec3 p = rect.transform().InverseTransformPoint({pixel.x, screen.y - pixel.y, 0.0f});
  local = {p.x, p.y};
  return true;
}

void UiSystem::Render(World& world) {
  if (!world.FindSystem<Gui>()) {
    // Without a GUI nothing is drawn, but positions and tints are still kept up to date.
    UpdateLayout(world);
    return;
  }
  Gui::Get(world);  // Its context current and its frame open
  std::vector<UiDrawItem> items = BuildDrawList(world);
  for (const UiDrawItem& item : items) {
    // Asked for on each frame, which also covers text assigned directly to the field without
    // SetText.
    if (item.label) Gui::RequestGlyphs(item.label->text);
  }
  // Under the GUI's own windows, over the scene.
  DrawUiItems(items, *this, ImGui::GetBackgroundDrawList());
}

}  // namespace engine
