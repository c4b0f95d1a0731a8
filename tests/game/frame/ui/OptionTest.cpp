// The option row: its arrows and buttons at each place in lists of 1 and 3 entries, steps that
// never pass an end (and save only when they move), the reselect at the end of the frame, a
// saved index outside the list and the redraw after a language change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/text/Localization.h"
#include "game/frame/ui/Option.h"

namespace {

using testsupport::Step;

// A row of the given entries whose Save writes its index under "TEST_ROW".
class SavedRow : public game::Option {
 public:
  std::vector<std::string> entries;
  int saves = 0;
  void Start() override {
    index = game::SaveGame::GetInt("TEST_ROW", 0);
    stringList = entries;
    optionListLength = static_cast<int>(stringList.size()) - 1;
    StartInit();
  }
  void Save() override {
    ++saves;
    game::SaveGame::SetInt("TEST_ROW", index);
  }
};

class OptionRow : public testsupport::FrameTest {
 protected:
  // The row prefab: root "Row" (the selected control) with both looks and their arrows, the
  // component on "Row/Widget" with its "Prev" and "Next" buttons; a second control to select.
  SavedRow* Build(std::vector<std::string> entries) {
    world->MakeCurrent();
    world->BeginBuild();
    events = world->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    other = world->CreateObject("Other");
    root = world->CreateObject("Row");
    for (const char* look : {"Selected", "DeSelected"}) {
      engine::GameObject* l = world->CreateObject(look, &root->transform());
      world->CreateObject("Label", &l->transform())->AddComponent<engine::Text>();
      world->CreateObject("LArrow", &l->transform());
      world->CreateObject("RArrow", &l->transform());
    }
    engine::GameObject* widget = world->CreateObject("Widget", &root->transform());
    world->CreateObject("Prev", &widget->transform());
    world->CreateObject("Next", &widget->transform());
    row = widget->AddComponent<SavedRow>();
    row->entries = std::move(entries);
    row->parentObject = root;
    world->EndBuild();
    Step(*world, 1);
    return row;
  }
  std::string Text(const char* look) {
    return root->transform().Find(std::string(look) + "/Label")->gameObject()->GetComponent<engine::Text>()->text;
  }
  bool Active(const char* path) { return root->transform().Find(path)->gameObject()->activeSelf(); }
  // Left arrows and Prev shown; right arrows and Next shown.
  std::pair<bool, bool> Arrows() {
    bool left = Active("Selected/LArrow");
    bool right = Active("Selected/RArrow");
    EXPECT_EQ(Active("DeSelected/LArrow"), left);
    EXPECT_EQ(Active("Widget/Prev"), left);
    EXPECT_EQ(Active("DeSelected/RArrow"), right);
    EXPECT_EQ(Active("Widget/Next"), right);
    return {left, right};
  }

  engine::EventSystem* events = nullptr;
  engine::GameObject* other = nullptr;
  engine::GameObject* root = nullptr;
  SavedRow* row = nullptr;
};

TEST_F(OptionRow, ThreeEntriesStepWithinTheListAndSaveOnlyWhenTheyMove) {
  Build({"a", "b", "c"});
  EXPECT_EQ(Text("Selected"), "a");
  EXPECT_EQ(Text("DeSelected"), "a");
  EXPECT_EQ(Arrows(), std::make_pair(false, true));

  struct Step_ {
    bool next;
    int index, saves;
    const char* text;
    bool left, right;
  };
  const std::vector<Step_> steps = {
      {false, 0, 0, "a", false, true},  // At entry 0 Previous only redraws
      {true, 1, 1, "b", true, true},    {true, 2, 2, "c", true, false},
      {true, 2, 2, "c", true, false},   // At the last entry Next does nothing
      {false, 1, 3, "b", true, true},   {false, 0, 4, "a", false, true},
  };
  for (const Step_& s : steps) {
    SCOPED_TRACE(testing::Message() << (s.next ? "Next to " : "Previous to ") << s.index);
    s.next ? row->Next() : row->Previous();
    EXPECT_EQ(row->index, s.index);
    EXPECT_EQ(row->saves, s.saves);
    EXPECT_EQ(game::SaveGame::GetInt("TEST_ROW", -1), s.saves ? s.index : -1);
    EXPECT_EQ(Text("Selected"), s.text);
    EXPECT_EQ(Arrows(), std::make_pair(s.left, s.right));
  }
}

TEST_F(OptionRow, AtTheLastEntryNextDoesNotEvenRedraw) {
  game::SaveGame::SetInt("TEST_ROW", 2);
  Build({"a", "b", "c"});
  root->transform().Find("Selected/Label")->gameObject()->GetComponent<engine::Text>()->text = "scribbled";
  row->Next();
  EXPECT_EQ(Text("Selected"), "scribbled");
  row->Previous();
  EXPECT_EQ(Text("Selected"), "b");
}

TEST_F(OptionRow, OneEntryHidesBothArrowsAndNeverSaves) {
  Build({"only"});
  EXPECT_EQ(Arrows(), std::make_pair(false, false));
  row->Next();
  row->Previous();
  EXPECT_EQ(row->index, 0);
  EXPECT_EQ(row->saves, 0);
  EXPECT_EQ(Text("Selected"), "only");
  EXPECT_EQ(Arrows(), std::make_pair(false, false));
}

TEST_F(OptionRow, TheRowIsSelectedAgainAtTheEndOfTheFrameAfterNext) {
  Build({"a", "b", "c"});
  events->SetSelectedGameObject(other);
  row->Next();
  // Not at once: the button press that called Next keeps the selection for this frame.
  EXPECT_EQ(events->currentSelectedGameObject(), other);
  Step(*world, 1);
  EXPECT_EQ(events->currentSelectedGameObject(), root);
}

TEST_F(OptionRow, ASavedIndexOutsideTheListIsBroughtInAndNotWritten) {
  for (int saved : {7, -3}) {
    SCOPED_TRACE(saved);
    Fresh();
    game::SaveGame::SetInt("TEST_ROW", saved);
    Build({"a", "b", "c"});
    int last = saved > 0 ? 2 : 0;
    EXPECT_EQ(row->index, last);
    EXPECT_EQ(Text("Selected"), saved > 0 ? "c" : "a");
    EXPECT_EQ(Arrows(), std::make_pair(saved > 0, saved < 0));
    EXPECT_EQ(row->saves, 0);
    EXPECT_EQ(game::SaveGame::GetInt("TEST_ROW", 0), saved);
  }
}

TEST_F(OptionRow, ALanguageChangeRedrawsEveryActiveRowInTheNewLanguage) {
  world->MakeCurrent();
  world->BeginBuild();
  game::BuildTextObject(*world);
  world->EndBuild();
  game::Localization::UpdateLanguage(game::Localization::LANGUAGE_ENGLISH);
  Build({"txt_lap1", "txt_Go!"});
  EXPECT_EQ(Text("Selected"), "Lap");
  row->Next();
  EXPECT_EQ(Text("Selected"), "Go!");
  game::Localization::UpdateLanguage(game::Localization::LANGUAGE_GERMAN);
  EXPECT_EQ(Text("Selected"), "Los!");
  EXPECT_EQ(Text("DeSelected"), "Los!");
  EXPECT_EQ(row->index, 1);
  EXPECT_EQ(row->saves, 1);
}

}  // namespace
