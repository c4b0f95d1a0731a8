#pragma once
// The immediate-mode GUI (Dear ImGui): one context per world, one font atlas for the program.
//
// Frame order. A world's Gui opens its ImGui frame (ImGui::NewFrame) in its System::BeginFrame,
// at the start of World::Tick, before any Start or Update. From then on, and until the frame is
// closed, code may issue ImGui calls and draw into ImGui draw lists: in a component's Update or
// LateUpdate, in a routine, in a System::Render (after every LateUpdate), or in an end-of-frame
// routine. Gui::Get(world) returns the world's Gui with its context current and its frame open
// (opening it if a caller comes first), so code always starts with it. The frame is closed
// (ImGui::Render) in the Gui's System::EndFrame, after the end-of-frame routines; no ImGui call
// may come after that (so none in a System::EndFrame). The window backend then, in Present,
// draws the 3D scene and over it the closed frame's draw data with OpenGL. Headless, the same
// frames open and close with the same draw lists, and nothing draws them.
//
// Fonts. DejaVu Sans (Latin, Greek, Cyrillic) merged with WenQuanYi Micro Hei (CJK) at a few
// pixel sizes; Font(size) picks the nearest. At start the atlas holds the default size with the
// Latin font's characters and whatever characters text asked for by then (labels set while the
// first scene was built: the current language's scripts). Other sizes join it when first asked
// for, other characters (kana, CJK ideographs, Hangul, full-width forms) when RequestGlyphs sees
// them; the font files are mapped only while the atlas is built. Outside a frame the atlas is rebuilt at
// once; inside one, before the next frame opens (a size asked for meanwhile is drawn with the
// nearest built one). So ImFont pointers stay the same, but must not be cached across a frame
// for their glyphs; text set this frame with new characters shows them from the next frame.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

struct ImDrawData;
struct ImFont;
struct ImFontAtlas;
struct ImGuiContext;

namespace engine {

class Gui final : public System {
 public:
  Gui();
  ~Gui() override;
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // The world's GUI, made on first use, with its context current and its frame open.
  static Gui& Get(World& world);

  ImGuiContext* context() const { return context_; }
  void MakeCurrent() const;
  bool frameOpen() const { return frameOpen_; }
  void OpenFrame(World& world);        // ImGui::NewFrame, unless open already
  void CloseFrame();                   // ImGui::Render, unless closed already
  // The last closed frame's draw data; nullptr before the first closes.
  ImDrawData* drawData() const;
  int64_t framesClosed() const { return framesClosed_; }

  // Set by the window backend: runs just before each ImGui::NewFrame (display size, input,
  // the renderer's font texture).
  std::function<void()> platformNewFrame;

  void BeginFrame(World& world) override;
  void EndFrame(World& world) override;

  // --- Fonts (shared by every world) ---
  static const std::vector<float>& FontSizes();     // Pixel sizes offered, ascending
  static ImFont* Font(float sizePixels);            // The nearest size offered (see above)
  static ImFontAtlas& Atlas();                      // Built on first use
  static void RequestGlyphs(std::string_view utf8); // Characters to add to the atlas
  static bool HasGlyph(uint32_t codepoint);         // In the atlas now
  static uint64_t atlasGeneration();                // Changes with every rebuild
  // The atlas's one-channel pixels, for a renderer to upload. They are dropped once uploaded
  // and built again when next wanted, from the same glyphs (so the same pixels, and the
  // generation stays); false when that is not possible now (inside a frame).
  static bool AtlasPixels(unsigned char*& pixels, int& width, int& height);
  // Frees the atlas's pixels, once a renderer holds a copy (they stay inside a frame).
  static void DropAtlasPixels();

 private:
  ImGuiContext* context_ = nullptr;
  bool frameOpen_ = false;
  int64_t framesClosed_ = 0;
};

}  // namespace engine
