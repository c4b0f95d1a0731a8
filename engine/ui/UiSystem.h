#pragma once
// The UI service of a world: lays out every canvas each frame, sets the state tints of the
// controls, lists what to draw in order, finds the control under a pointer, and draws through
// ImGui's draw lists when a GUI frame is open. Made by the first canvas that wakes.
//
// Screen pixels here are x right, y down from the window's top-left corner (ImGui's). The
// screen size is the GUI's display size when one runs, else the size set here (1920 x 1080 when
// headless), so layouts read the same in tests as in a window of that size.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

struct ImFont;

namespace engine {

class Selectable;

// One thing to draw, in screen pixels.
struct UiDrawItem {
  enum class Kind { Quad, Label };
  Kind kind = Kind::Quad;
  const Graphic* graphic = nullptr;
  const Text* label = nullptr;      // Kind::Label
  Vec2 corners[4];                  // Lower-left, upper-left, upper-right, lower-right
  Vec2 uv[4];                       // Texture coordinates at the corners (texture space, y up)
  std::string texture;              // Empty: a plain colour
  Vec4 color{1.0f};
  float pixelsPerUnit = 1.0f;       // Screen pixels per canvas unit, for label sizes
};

class UiSystem : public System {
 public:
  Vec2 screenSize() const { return screen_; }
  void SetScreenSize(const Vec2& pixels) { screen_ = pixels; }

  // For world-space canvases: a world point to a screen pixel; false when it cannot be seen.
  // The renderer sets it from the world camera; world-space canvases are not drawn without it.
  std::function<bool(const Vec3& world, Vec2& screenPixel)> worldToScreen;
  // Texture resource path to an ImGui texture id (nullptr when unknown); set by the renderer.
  std::function<void*(const std::string& texture)> textureLookup;
  // The font for labels of a pixel size; ImGui's current font when unset.
  std::function<ImFont*(float pixels)> fontForSize;

  // Lays out every root canvas and sets control tints.
  void UpdateLayout(World& world);
  // Active, enabled root canvases in draw order (first drawn first).
  std::vector<Canvas*> RootCanvases(World& world) const;
  // What to draw this frame, in order; lays out first.
  std::vector<UiDrawItem> BuildDrawList(World& world);
  // The topmost interactable control whose rectangle holds the pixel.
  Selectable* HitTest(World& world, const Vec2& screenPixel);
  // A world point of a canvas tree to a screen pixel.
  bool ToScreen(const Canvas& root, const Vec3& world, Vec2& screenPixel) const;

  void Render(World& world) override;

 private:
  void Collect(const Canvas& root, Transform& at, std::vector<UiDrawItem>& out) const;
  bool ScreenCorners(const Canvas& root, const RectTransform& rect, const Rect& area, Vec2 out[4]) const;
  Vec2 screen_{1920.0f, 1080.0f};
};

// Draws the items into an ImGui draw list (UiDraw.cpp); needs a current ImGui context.
void DrawUiItems(const std::vector<UiDrawItem>& items, const UiSystem& ui, void* imDrawList);

}  // namespace engine
