#include "game/play/hud/ScoreHUD.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
engine::Text* LabelAt(engine::World& world, const char* path) {
  engine::GameObject* overlay = world.Find("InGameOverlay");
  if (!overlay) return nullptr;
  engine::Transform* t = overlay->transform().Find(path);
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

ScoreHUD::ScoreHUD() {
  engine::World& world = engine::World::Current();
  lapsAndTimeLabelText = LabelAt(world, "Canvas/SafeRegionScale/TimeLaps/label");
  lapsAndTimeText = LabelAt(world, "Canvas/SafeRegionScale/TimeLaps/GUI_Laps_Time");
}

void ScoreHUD::UpdateLapsTimeText(const std::string& text) {
  lapsTimeText_ = text;
  if (engine::Text* label = lapsAndTimeText.get()) label->text = text;
}

void ScoreHUD::SetLapsAndTimeLabel(const std::string& text) {
  lapsAndTimeLabel_ = text;
  if (engine::Text* label = lapsAndTimeLabelText.get()) label->text = text;
}

}  // namespace game
