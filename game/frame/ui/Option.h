#pragma once
// The left/right selector row every menu uses: a list of entries, the current one shown
// localized on the row's two labels (its selected and deselected look), and arrows and Prev/Next
// buttons shown so that the player can never step past either end. A step inside the list
// applies at once: the row's Save runs, then it redraws. There is no wrap-around.
//
// Layout: `parentObject` is the control the UI selects and holds "Selected/Label" and
// "DeSelected/Label"; the arrows lie under the parent of the row component's object at
// "Selected/LArrow", "Selected/RArrow", "DeSelected/LArrow", "DeSelected/RArrow"; the buttons
// "Prev" and "Next" are children of the row component's object.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class World;
}

namespace game {

class Option : public engine::Behaviour {
 public:
  Option() = default;

  engine::Ref<engine::GameObject> parentObject;
  int index = 0;
  int optionListLength = 0;  // The LAST valid index (entry count - 1), not the count
  std::vector<std::string> stringList;
  std::vector<std::string> valueList;  // May stay empty
  std::string delimeter;
  engine::Ref<engine::GameObject> lArrow_Selected, rArrow_Selected;
  engine::Ref<engine::GameObject> lArrow_DeSelected, rArrow_DeSelected;
  engine::Ref<engine::GameObject> PreviousOptionObject, NextOptionObject;

  // Every row lets the text service redraw the rows of its world on a language change.
  void Awake() override { InstallLanguageRedraw(); }
  // The start step: by default the base set-up alone.
  void Start() override { StartInit(); }
  // Stores and applies the current entry.
  virtual void Save() = 0;
  virtual void Previous();
  virtual void Next();
  virtual void UpdateOptionTextAndArrows();

  // Finds the arrows and buttons, brings a saved index from outside the list back into it (the
  // store is not written until the player steps) and redraws.
  void StartInit();
  void UpdateArrows();

  // Redraws every active row of a world (after a language change).
  static void RedrawAll(engine::World& world);
  // Lets the text service redraw the rows when the language changes (harmless to repeat).
  static void InstallLanguageRedraw();

 protected:
  // Selects the row's control again at the end of the frame.
  void Reselect();

 private:
  engine::Routine ReselectAtEndOfFrame();
};

}  // namespace game
