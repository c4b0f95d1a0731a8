#pragma once
// The run's HUD. For now it carries the laps-and-time line ("InGameOverlay/Canvas/SafeRegionScale/
// TimeLaps": its "label" and its text "GUI_Laps_Time"); the combo, total and award pop-ups come
// with the HUD itself.

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

class ScoreHUD {
 public:
  ScoreHUD();  // Finds its labels; missing ones are skipped
  virtual ~ScoreHUD() = default;

  virtual void Update() {}
  // The laps-or-time text ("1|3", "1:59").
  virtual void UpdateLapsTimeText(const std::string& text);
  // The line's caption (the localized "txt_lap1" or "txt_time").
  virtual void SetLapsAndTimeLabel(const std::string& text);

  const std::string& lapsTimeText() const { return lapsTimeText_; }
  const std::string& lapsAndTimeLabel() const { return lapsAndTimeLabel_; }

  engine::Ref<engine::Text> lapsAndTimeLabelText;
  engine::Ref<engine::Text> lapsAndTimeText;

 protected:
  struct NoLabels {};
  explicit ScoreHUD(NoLabels) {}

 private:
  std::string lapsTimeText_;
  std::string lapsAndTimeLabel_;
};

}  // namespace game
