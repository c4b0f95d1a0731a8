#pragma once
// The store service's screens drawn over the game: a dimmed screen, a panel in the middle with
// the screen's title and its lines, and a line that says how to close it. The player closes a
// screen with the menu action "UICancel" of player 0 or the Escape key; the sign-in screen
// closed that way cancels the sign-in it shows.
//
// The layout is worked out apart from the drawing, so tests read where everything goes without
// a window; the drawing goes into ImGui's foreground list, above the game's own UI.

#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class World;
struct StoreScreen;

struct StoreScreenLayout {
  struct Line {
    std::string text;
    Vec2 position{0.0f};  // Top-left corner, screen pixels from the window's top-left
    float size = 0.0f;    // Font size in pixels
    Vec4 color{1.0f};
  };
  Vec2 panelMin{0.0f}, panelMax{0.0f};  // Screen pixels, y down
  std::vector<Line> lines;              // The title first, then the screen's lines, then the hint
  int linesShown = 0;                   // Of the screen's own lines (the rest do not fit)
};

inline constexpr const char* kStoreScreenCloseHint = "Esc: back";

StoreScreenLayout LayoutStoreScreen(const StoreScreen& screen, const Vec2& screenPixels);

// The player asked to close the screen this frame ("UICancel" of player 0, or Escape).
bool StoreScreenCloseRequested(World& world);

// Draws the layout into the world's GUI frame.
void DrawStoreScreen(World& world, const StoreScreenLayout& layout);

}  // namespace engine
