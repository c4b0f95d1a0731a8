#pragma once
// The UI service of a world: lays out every canvas each frame, sets the state tints of the
// controls, lists what to draw in order, finds the control under a pointer, and draws through
// ImGui's draw lists when a GUI frame is open. Made by the first canvas that wakes.
//
// Screen pixels here are x right, y down from the window's top-left corner (ImGui's). The
// screen size is the render system's (the window's drawable size; 1280 x 720 headless), so
// layouts read the same in tests as in a window of that size. World-space canvases are seen
// through the main camera (else the first camera) unless worldToScreen says otherwise.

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
  bool clipped = false;             // Drawn only inside clipMin..clipMax (a RectMask above it)
  Vec2 clipMin{0.0f}, clipMax{0.0f};
};

class UiSystem : public System {
 public:
  ~UiSystem() override;

  Vec2 screenSize() const;
  void SetScreenSize(const Vec2& pixels);  // Sets the render system's screen size
  void Attach(World& world) { world_ = &world; }  // The world this system serves

  // For world-space canvases: a world point to a screen pixel; false when it cannot be seen.
  // Unset, the main camera (else the first camera) projects; without one nothing is drawn.
  std::function<bool(const Vec3& world, Vec2& screenPixel)> worldToScreen;
  // Texture path to an ImGui texture id (nullptr when unknown); unset, textures under assets/
  // are loaded and uploaded for the window (UiTextures.h).
  std::function<void*(const std::string& texture)> textureLookup;
  // The font for labels of a pixel size; the GUI's nearest font size when unset.
  std::function<ImFont*(float pixels)> fontForSize;

  // Lays out every root canvas and sets control tints.
  void UpdateLayout(World& world);
  // Active, enabled root canvases in draw order (first drawn first).
  std::vector<Canvas*> RootCanvases(World& world) const;
  // What to draw this frame, in order; lays out first.
  std::vector<UiDrawItem> BuildDrawList(World& world);
  // The topmost interactable control whose rectangle holds the pixel.
  Selectable* HitTest(World& world, const Vec2& screenPixel);
  // What a finger at the pixel presses: the nearest object at or above the topmost graphic hit
  // that takes pointer events (an interactable control, or a pointer down, up or click handler);
  // nullptr when nothing does, or a graphic above such objects covers the pixel.
  GameObject* PointerTarget(World& world, const Vec2& screenPixel);
  // A screen pixel in the local space of a UI object on a screen overlay canvas (the space of
  // its rect()); false for world-space canvases.
  bool ScreenToLocal(const RectTransform& rect, const Vec2& screenPixel, Vec2& local) const;
  // A world point of a canvas tree to a screen pixel.
  bool ToScreen(const Canvas& root, const Vec3& world, Vec2& screenPixel) const;

  // Lays out; when the world has a GUI, draws under its windows.
  void Render(World& world) override;

 private:
  struct Clip {
    bool on = false;
    Vec2 min{0.0f}, max{0.0f};
  };
  void Collect(const Canvas& root, Transform& at, std::vector<UiDrawItem>& out, Clip clip) const;
  bool ScreenCorners(const Canvas& root, const RectTransform& rect, const Rect& area, Vec2 out[4]) const;
  World* world_ = nullptr;  // Set by the first layout
  Vec2 screen_{0.0f};       // The screen size of this frame's layout
};

// Draws the items into an ImGui draw list (UiDraw.cpp); needs a current ImGui context.
void DrawUiItems(const std::vector<UiDrawItem>& items, const UiSystem& ui, void* imDrawList);

}  // namespace engine
