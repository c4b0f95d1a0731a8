// The garage's car, livery and colour rows over the six models: the cars the open worlds offer,
// a saved car or livery outside them corrected and stored, a car step that resets the livery and
// keeps the colour, no change at either end, and each step shown on the visible model.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/garage/CarSelectOptions.h"
#include "game/frontend/garage/ColorSelectOptions.h"
#include "game/frontend/garage/GarageRows.h"
#include "game/frontend/garage/LiverySelectOptions.h"
#include "game/play/car/LoadingManager.h"
#include "game/frontend/garage/GarageScene.h"

namespace {

using game::SaveGame;

// Tests the garage rows by writing a save, building the models and rows over it, stepping the
// option components, and reading the result back from the save, the labels and the visible model.
// The save has to be written before Build(), because the rows take up and correct the stored
// values while they are built and first stepped. Build() also fills the three row pointers, so
// nothing may use them earlier. The last test builds the whole garage scene instead and works
// without those pointers.
class GarageRows : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    // The base fixture provides the world, so it has to run before the two lines that follow.
    FrameTest::SetUp();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
  }
  // Call it before Build(): the rows start from what is stored at that time.
  void Save(std::initializer_list<std::pair<const char*, int>> values) {
    for (auto [key, value] : values) SaveGame::SetInt(key, value);
  }
  // The object names matter: Row(), Label() and Shown() look up "Canvas" and "Models" by name.
  void Build() {
    engine::GameObject* models = world->CreateObject("Models");
    game::BuildGarageModels(*world, &models->transform());
    engine::Canvas* canvas = engine::CreateCanvas(*world, "Canvas");
    game::BuildCarSelectRows(*world, &canvas->transform());
    // One step lets the rows start, so a saved value outside the range has been corrected by the
    // time a test looks.
    testsupport::Step(*world, 1);
    // The pointers belong to the latest Build(), so a test that builds several times must read
    // them afresh after each one.
    car = Row<game::CarSelectOptions>("CarRow");
    livery = Row<game::LiverySelectOptions>("LiveryRow");
    color = Row<game::ColorSelectOptions>("ColorRow");
  }
  // The path has to exist, since each Find result is used unchecked.
  template <class T>
  T* Row(const char* name) {
    return world->Find("Canvas")->transform().Find("GarageRows/" + std::string(name) + "/Row")->gameObject()->GetComponent<T>();
  }
  std::string Label(const char* row) {
    engine::Transform* t = world->Find("Canvas")->transform().Find("GarageRows/" + std::string(row) + "/Selected/Label");
    return t->gameObject()->GetComponent<engine::Text>()->text;
  }
  // The one model shown, or "".
  std::string Shown() {
    // Names are joined without a separator, so two visible models give a string that equals no
    // single model name. One comparison therefore checks both which model is shown and that it is
    // alone.
    std::string shown;
    engine::Transform& models = world->Find("Models")->transform();
    for (engine::Transform* m : models.children()) {
      if (m->gameObject()->activeSelf()) shown += m->gameObject()->name;
    }
    return shown;
  }
  bool Logged(const std::string& text) {
    for (const auto& line : game::BrimbleDebug::logs()) {
      if (line.message.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // The default of -99 is expected by no test, so a key that was never stored fails the comparison
  // instead of passing as 0.
  int Saved(const char* key) { return SaveGame::GetInt(key, -99); }

  game::CarSelectOptions* car = nullptr;
  game::LiverySelectOptions* livery = nullptr;
  game::ColorSelectOptions* color = nullptr;
};

TEST_F(GarageRows, TheOpenWorldsOfferTheCarsAndASavedCarOutsideThemIsCorrectedAndStored) {
  // saved is the stored car, car the one expected after correction, and entries the expected
  // number of cars on offer.
  struct Case {
    const char* what;
    std::vector<const char*> open;
    int saved;
    int car;
    int entries;
  };
  // A saved car that is not on offer drops to the best one below it: with worlds 2 and 3 open
  // three cars are offered, so 4 becomes 2. Car 9 becomes 5, the last of six, and -1, with nothing
  // below it, becomes 0.
  const Case cases[] = {
      {"fresh, car 3", {}, 3, 0, 1},
      {"world 3, car 4", {"WORLD_2_IS_UNLOCKED", "WORLD_3_IS_UNLOCKED"}, 4, 2, 3},
      {"completed, car 5", {"HAS_COMPLETED_GAME"}, 5, 5, 6},
      {"completed, car 9", {"HAS_COMPLETED_GAME"}, 9, 5, 6},
      {"completed, car -1", {"HAS_COMPLETED_GAME"}, -1, 0, 6},
      {"world 5, car 5", {"WORLD_2_IS_UNLOCKED", "WORLD_3_IS_UNLOCKED", "WORLD_4_IS_UNLOCKED", "WORLD_5_IS_UNLOCKED"}, 5, 4, 5},
      // Worlds opened out of order offer only their own cars: the best below the saved one.
      {"world 4 alone, car 2", {"WORLD_4_IS_UNLOCKED"}, 2, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs an empty save. A HAS_COMPLETED_GAME left over from an earlier case would
    // give the world 5 case six entries instead of five. The two set-up calls after it repeat what
    // SetUp() did.
    Fresh();
    world->MakeCurrent();
    game::BrimbleDebug::Initialize();
    for (const char* key : c.open) SaveGame::SetInt(key, 1);
    // Livery 2 and colour 4 are both non-zero, so a reset to 0 can be told from a value that was
    // kept.
    Save({{"SELECTED_CAR", c.saved}, {"SELECTED_LIVERY", 2}, {"SELECTED_COLOR", 4}});
    Build();
    EXPECT_EQ(static_cast<int>(car->CarIndexList.size()), c.entries);
    // index is a place in the list of offered cars, not a car number, so it is looked up in
    // CarIndexList before it is compared.
    EXPECT_EQ(car->CarIndexList[static_cast<size_t>(car->index)], c.car);
    EXPECT_EQ(Shown(), game::CarSelectOptions::kModelNames[static_cast<size_t>(c.car)]);
    // A correction is expected exactly when the resulting car differs from the saved one. The log
    // line and the livery reset both hang on this.
    const bool fixed = c.car != c.saved;
    EXPECT_EQ(Logged("FIXING EXPLOIT: player has a car they shouldn't have yet"), fixed);
    EXPECT_EQ(Saved("SELECTED_CAR"), c.car);
    // A corrected car counts as a change of car: saved car 4 with livery 2 ends as car 2 with
    // livery 0, while colour 4 stays.
    EXPECT_EQ(Saved("SELECTED_LIVERY"), fixed ? 0 : 2);
    EXPECT_EQ(Saved("SELECTED_COLOR"), 4);
    EXPECT_EQ(livery->index, fixed ? 0 : 2);
  }
}

TEST_F(GarageRows, ACarStepResetsTheLiveryKeepsTheColourAndNothingChangesAtTheEnds) {
  Save({{"HAS_COMPLETED_GAME", 1}, {"SELECTED_CAR", 1}, {"SELECTED_LIVERY", 2}, {"SELECTED_COLOR", 4}});
  Build();
  EXPECT_EQ(Label("CarRow"), "txt_the17");
  EXPECT_EQ(Label("LiveryRow"), "txt_rising");
  EXPECT_EQ(Label("ColorRow"), "txt_Orange");
  car->Next();
  EXPECT_EQ(Saved("SELECTED_CAR"), 2);
  EXPECT_EQ(Saved("SELECTED_LIVERY"), 0);
  EXPECT_EQ(Saved("SELECTED_COLOR"), 4);
  EXPECT_EQ(Shown(), "Player_E30_ModelOnly");
  EXPECT_EQ(Label("LiveryRow"), "txt_blank");
  // The new model wears the kept colour.
  engine::GameObject* e30 = world->Find("Player_E30_ModelOnly");
  auto* body = e30->transform().Find("Body/Mesh/Body")->gameObject()->GetComponent<engine::MeshRenderer>();
  // Colour values are compared, not material pointers, so it does not matter whether the body
  // holds the shared paint or a copy.
  EXPECT_EQ(body->material()->color, engine::Materials::Find("Materials/OrangeLegacy")->color);

  // The last car: a step right changes no car and keeps the chosen livery.
  for (int i = 0; i < 3; ++i) car->Next();
  // Three steps from car 2 reach car 5, the last of the six.
  EXPECT_EQ(Saved("SELECTED_CAR"), 5);
  // Those steps reset the livery to 0, so this makes it 1, a value that a wrongly repeated reset
  // would visibly lose.
  livery->Next();
  ASSERT_EQ(Saved("SELECTED_LIVERY"), 1);
  car->Next();
  EXPECT_EQ(Saved("SELECTED_CAR"), 5);
  EXPECT_EQ(Saved("SELECTED_LIVERY"), 1);
  EXPECT_EQ(Label("LiveryRow"), "txt_polka");
  // The first car, likewise, on the left.
  for (int i = 0; i < 6; ++i) car->Previous();
  // Five of the six steps lead from car 5 to car 0, and the sixth has no effect.
  EXPECT_EQ(Saved("SELECTED_CAR"), 0);
  livery->Next();
  car->Previous();
  EXPECT_EQ(Saved("SELECTED_LIVERY"), 1);
}

TEST_F(GarageRows, LiveryAndColourStepsAreStoredAndWornByTheVisibleModel) {
  Save({{"SELECTED_CAR", 0}, {"SELECTED_LIVERY", 0}, {"SELECTED_COLOR", 0}});
  Build();
  engine::Transform& liveries = world->Find("Player_AE86_ModelOnly")->transform();
  // Gives the digits of the active livery objects, so "" means none and "12" would mean two at
  // once.
  auto activeLivery = [&] {
    std::string on;
    for (int n = 1; n <= 3; ++n) {
      if (liveries.Find("Body/Liveries/Livery" + std::to_string(n))->gameObject()->activeSelf()) on += std::to_string(n);
    }
    return on;
  };
  // Livery 0 has no object of its own; the objects are numbered from 1.
  EXPECT_EQ(activeLivery(), "");
  livery->Next();
  livery->Next();
  EXPECT_EQ(Saved("SELECTED_LIVERY"), 2);
  EXPECT_EQ(activeLivery(), "2");
  EXPECT_EQ(Label("LiveryRow"), "txt_rising");
  // The first of the five steps goes from 2 to 3, and the other four stop at that end without
  // wrapping round to 0.
  for (int i = 0; i < 5; ++i) livery->Next();
  EXPECT_EQ(Saved("SELECTED_LIVERY"), 3);

  color->Next();
  EXPECT_EQ(Saved("SELECTED_COLOR"), 1);
  auto* body = liveries.Find("Body/Mesh/Body")->gameObject()->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(body->material()->color, engine::Materials::Find("Materials/BlueLegacy")->color);
  // A second start step does not list the colours twice.
  color->Start();
  // Listing the colours twice would leave 16 strings. The length of 7 beside eight strings shows
  // that it is the last index, not a count.
  EXPECT_EQ(color->stringList.size(), 8u);
  EXPECT_EQ(color->optionListLength, 7);
}

// The row takes the nearest valid livery, so 7 becomes 3 and not the blank 0.
TEST_F(GarageRows, ASavedLiveryOutsideTheFourIsClampedPrintedAndStored) {
  Save({{"SELECTED_CAR", 0}, {"SELECTED_LIVERY", 7}});
  Build();
  EXPECT_EQ(livery->index, 3);
  EXPECT_EQ(Saved("SELECTED_LIVERY"), 3);
  EXPECT_TRUE(Logged("The saved livery 7 is no livery: livery 3 is stored"));
  EXPECT_EQ(Label("LiveryRow"), "txt_carbon");
}

TEST_F(GarageRows, TheGarageSceneShowsTheSavedCarUnderAFixedCameraWithoutPhysics) {
  // HAS_COMPLETED_GAME opens all six cars, so car 2 is one the player may have.
  Save({{"HAS_COMPLETED_GAME", 1}, {"SELECTED_CAR", 2}, {"SELECTED_COLOR", 4}, {"SELECTED_LIVERY", 1}});
  world->BeginBuild();
  game::BuildGarageScene(*world);
  world->EndBuild();
  testsupport::Step(*world, 2);
  engine::GameObject* shown = world->Find("Player_E30_ModelOnly");
  // An assertion, because the pointer is used below.
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(world->Find("Player_AE86_ModelOnly"), nullptr);
  EXPECT_TRUE(shown->transform().Find("Body/Liveries/Livery1")->gameObject()->activeSelf());
  // The model must have no bodies or colliders at all; switched-off ones would fail too.
  EXPECT_EQ(shown->GetComponentsInChildren<engine::Rigidbody>(true).size(), 0u);
  EXPECT_EQ(shown->GetComponentsInChildren<engine::Collider>(true).size(), 0u);
  EXPECT_EQ(world->FindObjectOfType<game::LoadingManager>(), nullptr);
  EXPECT_NE(world->Find("Main Camera"), nullptr);
}

}  // namespace
