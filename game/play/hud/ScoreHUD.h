#pragma once
// The run's HUD, driven by the level manager: the banked total ("GUI_Points"), the open combo
// with its multiplier in red ("GUI_Points_Added", which carries a ShakeText) and the laps-or-time
// line ("TimeLaps": its "label" and its text "GUI_Laps_Time"), all under
// "InGameOverlay/Canvas/SafeRegionScale". A missing label is skipped.
//
// The combo line cycles: empty; shown at full alpha on the first award; the live combo while it
// grows; on banking the banked amount, sliding out and fading for about a second while the total
// counts up to its new value with a tick sound; then empty again.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class ShakeText;
class PointsManager;

class ScoreHUD {
 public:
  static constexpr float kCountUpRate = 18.0f;          // Share of the gap closed per second
  static constexpr float kProgressSoundSpacing = 0.05f;  // s between count-up ticks

  ScoreHUD();  // Finds its labels; missing ones are skipped
  virtual ~ScoreHUD() = default;

  // Once per running frame.
  virtual void Update();
  // An award above 0 arrived: the combo line shows at full alpha.
  virtual void AddPoints(int32_t points);
  // The combo is being banked (before it is cleared): the banked amount slides out.
  virtual void PointsExpired();
  // The laps-or-time text ("1|3", "1:59").
  virtual void UpdateLapsTimeText(const std::string& text);
  // The line's caption (the localized "txt_lap1" or "txt_time").
  virtual void SetLapsAndTimeLabel(const std::string& text);

  const std::string& lapsTimeText() const { return lapsTimeText_; }
  const std::string& lapsAndTimeLabel() const { return lapsAndTimeLabel_; }

  engine::Ref<engine::Text> pointsText;
  engine::Ref<engine::Text> pointsToAddText;
  engine::Ref<ShakeText> pointsToAddShake;
  engine::Ref<engine::Text> lapsAndTimeLabelText;
  engine::Ref<engine::Text> lapsAndTimeText;
  int32_t pointsToAdd = 0;
  int32_t pointsAddedToTotal = 0;  // The total as shown while it counts up
  bool isPointsAddedTextFadingIn = false;
  bool isPointsAddedTextFadingOut = false;
  float timeSinceLastProgressSound = 0.0f;

 protected:
  struct NoLabels {};
  explicit ScoreHUD(NoLabels) {}

 private:
  static PointsManager* Points();
  void FadeInStep(float dt);
  void FadeOutStep(float dt);
  void ShowTotal(int32_t total);

  std::string lapsTimeText_;
  std::string lapsAndTimeLabel_;
};

}  // namespace game
