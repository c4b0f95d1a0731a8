#pragma once
// A round read-out of the combo's multiplier drawn in immediate mode at the bottom right of the
// screen: a fill circle grows with the value toward the multiplier's threshold inside a fixed
// outline, and the multiplier ("x2") sits in the middle. Each time the multiplier rises the other
// fill colour comes to the front and starts small again. Nothing in the game makes one yet.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

// One circle of the read-out: its centre and radii in screen pixels and its picture.
struct PointsDynamicCircle {
  float x = 0.0f;
  float y = 0.0f;
  float maxRadius = 0.0f;
  float currentRadius = 0.0f;
  std::string texture;  // Resource path of the picture ("Textures/circleOutline")
};

class MultiplierHUD {
 public:
  static constexpr float kStartShare = 0.02f;  // Share of a threshold the value restarts at
  static constexpr int kHighestRise = 3;       // The last multiplier that can still rise
  static constexpr const char* kBlackFill = "Textures/circleFillBlack";
  static constexpr const char* kWhiteFill = "Textures/circleFillWhite";
  static constexpr const char* kOutline = "Textures/circleOutline";

  // A text style of the immediate-mode label.
  struct TextStyle {
    float fontSize = 30.0f;
    engine::Vec4 color{1.0f};
  };

  // One thing Draw puts on the screen, in order: a circle picture or the label.
  struct DrawStep {
    enum class Kind { Circle, Label } kind = Kind::Circle;
    std::string texture;  // Circles: the picture
    float x = 0.0f;       // Centre
    float y = 0.0f;
    float radius = 0.0f;  // Circles
    std::string text;     // Label
    TextStyle style;      // Label
  };

  // A read-out for a screen of this size in pixels (the window's by default).
  MultiplierHUD();
  MultiplierHUD(int screenWidth, int screenHeight);

  // Multiplier 0, value at its start, black behind, circles placed for the screen.
  void Reset();
  // Flips the front circle after a rise, sizes it to the value and raises the multiplier once the
  // value passes its threshold.
  void Update();
  // What Draw shows this frame, in drawing order.
  std::vector<DrawStep> DrawSteps() const;
  // Draws the steps into the GUI of the current world (pictures show in a window only; without
  // one a circle is drawn as a plain disc).
  void Draw() const;
  // One point off the value, never below where it started.
  void Penalize(float deltaTime);
  static int32_t getStartingCurrentValue(int32_t max);

  std::vector<int32_t> multiplierValues{100, 600, 950, 1400, 2200};
  int32_t currentValue = 0;
  int32_t currentMultiplier = 0;
  int32_t defaultCurrentValue = 0;
  bool multiplierJustChanged = false;
  bool isBlackInFront = false;
  TextStyle whiteText{30.0f, engine::Vec4(1.0f)};
  TextStyle blackText{30.0f, engine::Vec4(0.0f, 0.0f, 0.0f, 1.0f)};
  PointsDynamicCircle blackCircle;
  PointsDynamicCircle whiteCircle;
  PointsDynamicCircle outlineCircle;

 private:
  // The threshold of the current multiplier (the last one for a multiplier out of range).
  int32_t Threshold() const;
  int screenWidth_;
  int screenHeight_;
};

}  // namespace game
