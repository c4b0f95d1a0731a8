#pragma once
// An immediate-mode text screen: two text styles and a black box over the middle of the screen.
// Draw shows nothing of its own; DrawBackground draws the box.

#include <string>

#include "engine/math/Math.h"

namespace game {

class GUIscreen {
 public:
  struct Style {
    std::string font = "Fonts/BebasNeue";
    float fontSize = 52.0f;
    bool centred = true;
    engine::Vec4 textColor{1.0f};
    engine::Vec4 background{0.0f, 0.0f, 0.0f, 0.0f};  // The box's fill; none until DrawBackground
  };

  Style guiStyle;
  Style guiStyleBlack{"Fonts/BebasNeue", 52.0f, true, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f)};
  bool isDisplayed = false;

  void Draw() {}
  // Makes the box style's background black and draws the empty box.
  void DrawBackground();

  // The box for a screen of this many pixels: left, top, width, height (half the screen, centred,
  // in whole pixels).
  struct Box {
    int left, top, width, height;
  };
  static Box BoxFor(int screenWidth, int screenHeight);
};

}  // namespace game
