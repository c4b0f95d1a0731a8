/*
 * Keeps an index into a list and brings the labels, arrows and buttons in line with it. Previous
 * and Next move the index, call Save, redraw, and then have the row's control selected again.
 * StartInit fills the arrow and button references; a redraw that comes before it passes over the
 * empty ones.
 */
#include "game/frame/ui/Option.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/frame/text/Localization.h"

namespace game {

namespace {

engine::GameObject* Under(engine::Transform* root, const char* path) {
  engine::Transform* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

void Show(const engine::Ref<engine::GameObject>& object, bool show) {
  if (engine::GameObject* o = object.get()) o->SetActive(show);
}

void SetLabel(engine::GameObject* row, const char* path, const std::string& text) {
  engine::GameObject* label = row ? Under(&row->transform(), path) : nullptr;
  if (!label) return;
  if (auto* t = label->GetComponent<engine::Text>()) t->text = text;
}

}  // namespace

void Option::StartInit() {
  engine::Transform* parent = transform().parent();
  lArrow_Selected = Under(parent, "Selected/LArrow");
  rArrow_Selected = Under(parent, "Selected/RArrow");
  lArrow_DeSelected = Under(parent, "DeSelected/LArrow");
  rArrow_DeSelected = Under(parent, "DeSelected/RArrow");
  PreviousOptionObject = Under(&transform(), "Prev");
  NextOptionObject = Under(&transform(), "Next");
  // A saved index from another version or bad bytes would leave the row blank and hand Save an
  // index its tables do not have.
  index = std::clamp(index, 0, std::max(optionListLength, 0));
  UpdateOptionTextAndArrows();
}

void Option::Previous() {
  if (index > 0) {
    --index;
    Save();
    UpdateOptionTextAndArrows();
  } else if (index == 0) {
    UpdateOptionTextAndArrows();
  }
  Reselect();
}

void Option::Next() {
  // The second branch is reached with index 0 only in a list of one entry (optionListLength 0):
  // the row redraws but nothing is saved. At the end of a longer list neither branch runs.
  if (index < optionListLength) {
    ++index;
    Save();
    UpdateOptionTextAndArrows();
  } else if (index == 0) {
    UpdateOptionTextAndArrows();
  }
  Reselect();
}

void Option::UpdateOptionTextAndArrows() {
  // An index without an entry leaves the row as it is, arrows included. This also covers a
  // language redraw that reaches a row whose list is still empty.
  if (index < 0 || index >= static_cast<int>(stringList.size())) return;
  std::string value;
  // valueList may be shorter than stringList; an entry without a value shows its name followed by
  // the delimiter alone.
  if (!valueList.empty() && index < static_cast<int>(valueList.size())) value = Localization::getString(valueList[index]);
  std::string text = Localization::getString(stringList[index]) + delimeter + value;
  engine::GameObject* row = parentObject.get();
  SetLabel(row, "Selected/Label", text);
  SetLabel(row, "DeSelected/Label", text);
  UpdateArrows();
}

void Option::UpdateArrows() {
  bool left = index != 0;
  // With optionListLength 3, index 0 shows only the right side, 1 and 2 show both, and 3 only the
  // left; with length 0 both are hidden.
  bool right = !(index != 0 && index == optionListLength) && !(index == 0 && optionListLength == 0);
  Show(lArrow_Selected, left);
  Show(lArrow_DeSelected, left);
  Show(PreviousOptionObject, left);
  Show(rArrow_Selected, right);
  Show(rArrow_DeSelected, right);
  Show(NextOptionObject, right);
}

void Option::Reselect() {
  if (gameObject()->activeInHierarchy()) StartRoutine(ReselectAtEndOfFrame());
}

engine::Routine Option::ReselectAtEndOfFrame() {
  // Waiting makes this selection override one made earlier in the frame. The row and the event
  // system are fetched after the wait, since either may be gone by then.
  co_await engine::EndOfFrame{};
  engine::EventSystem* events = engine::EventSystem::current();
  if (engine::GameObject* row = parentObject.get(); row && events) events->SetSelectedGameObject(row);
}

void Option::RedrawAll(engine::World& world) {
  for (Option* row : world.FindObjectsOfType<Option>()) row->UpdateOptionTextAndArrows();
}

void Option::InstallLanguageRedraw() { Localization::SetOptionRowRedraw(&Option::RedrawAll); }

}  // namespace game
