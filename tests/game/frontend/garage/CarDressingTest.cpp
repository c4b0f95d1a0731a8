// The dressing of a car body: the saved colour and livery, the replay's during playback, ghosts
// keeping the look they were given, colours outside the table, and random new looks.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/garage/CarColorStrings.h"
#include "game/frontend/garage/LoadCarColor.h"
#include "game/frontend/garage/LoadLivery.h"
#include "game/play/car/CarFixture.h"

namespace {

using testsupport::CarTest;
using CarDressing = CarTest;

std::string Legacy(int color) { return game::CarColorStrings::MaterialPath(color); }

TEST_F(CarDressing, TheColourTable) {
  EXPECT_EQ(game::CarColorStrings::GetNumColors(), 7);
  const char* names[] = {"White", "Blue", "Grey", "Noir", "Orange", "Green", "Yellow", "Pink"};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(game::CarColorStrings::carColorStrings[static_cast<size_t>(i)], std::string("txt_") + names[i]);
    EXPECT_EQ(Legacy(i), std::string("Materials/") + names[i] + "Legacy");
    EXPECT_NE(engine::Materials::Find(Legacy(i)), nullptr) << names[i];
  }
  // Outside the table: colour 0's path, never another.
  for (int i : {-1, 8, 12, 1 << 30}) EXPECT_EQ(Legacy(i), "Materials/WhiteLegacy") << i;
  // Both spellings of white are one paint.
  EXPECT_EQ(engine::Materials::Find("Materials/whiteLegacy"), engine::Materials::Find("Materials/WhiteLegacy"));
}

TEST_F(CarDressing, TheCarWearsTheSavedLookOrTheReplays) {
  struct Row {
    const char* what;
    int savedColor, savedLivery;
    bool playback;
    int replayColor, replayLivery;
    int color, livery;  // What the car shows
  };
  const std::vector<Row> rows = {
      {"saved", 4, 2, false, 0, 0, 4, 2},
      {"fresh save", -100, -100, false, 0, 0, 0, 0},
      {"replay", 4, 2, true, 1, 3, 1, 3},
      {"saved colour outside the table", 12, 1, false, 0, 0, 0, 1},
      {"replay colour outside the table", 3, 1, true, -5, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Fresh();
    if (row.savedColor != -100) game::SaveGame::SetInt("SELECTED_COLOR", row.savedColor);
    if (row.savedLivery != -100) game::SaveGame::SetInt("SELECTED_LIVERY", row.savedLivery);
    if (row.playback) PlayBack(game::PlayerManager::SX_240, row.replayColor, row.replayLivery);
    game::PlayerManager manager;
    engine::GameObject* car = manager.PlayerObject.get();
    ASSERT_NE(car, nullptr);
    // The white base until the body starts, then its colour.
    EXPECT_EQ(BodyColor(car), Paint("Materials/whiteLegacy"));
    testsupport::Step(*world, 1);
    EXPECT_EQ(BodyColor(car), Paint(Legacy(row.color)));
    EXPECT_EQ(ShownLivery(car), row.livery);
  }
}

TEST_F(CarDressing, SetLiveryShowsOneOrNone) {
  game::PlayerManager manager;
  auto* livery = manager.PlayerObject->GetComponentInChildren<game::LoadLivery>(true);
  ASSERT_NE(livery, nullptr);
  const int rows[][2] = {{2, 2}, {0, 0}, {3, 3}, {1, 1}, {7, 0}, {-1, 0}};
  for (const auto& row : rows) {
    livery->SetLivery(row[0]);
    EXPECT_EQ(ShownLivery(manager.PlayerObject.get()), row[1]) << row[0];
  }
}

TEST_F(CarDressing, ABodyWithoutAMeshIsLeftAlone) {
  auto* color = world->CreateObject("Mesh")->AddComponent<game::LoadCarColor>();
  color->SetColor(3);
  EXPECT_TRUE(Logged("Car body mesh is null"));
}

TEST_F(CarDressing, RandomLooksAreNeverTheSavedOneAndAreStored) {
  game::PlayerManager manager;
  testsupport::Step(*world, 1);
  engine::GameObject* car = manager.PlayerObject.get();
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE(seed);
    int savedColor = static_cast<int>(seed % 8), savedLivery = static_cast<int>(seed % 4);
    game::SaveGame::SetInt("SELECTED_COLOR", savedColor);
    game::SaveGame::SetInt("SELECTED_LIVERY", savedLivery);
    engine::Random::Seed(seed);
    manager.RefreshColorAndLivery();
    int color = engine::Preferences::GetInt("SELECTED_COLOR", -1);
    int livery = engine::Preferences::GetInt("SELECTED_LIVERY", -1);
    EXPECT_NE(color, savedColor);
    EXPECT_NE(livery, savedLivery);
    EXPECT_TRUE(game::CarColorStrings::IsColor(color));
    EXPECT_TRUE(livery >= 0 && livery <= 3);
    EXPECT_EQ(BodyColor(car), Paint(Legacy(color)));
    EXPECT_EQ(ShownLivery(car), livery);
  }
  // The same seed draws the same look.
  auto draw = [&] {
    game::PlayerManager::ResetColorAndLivery();
    engine::Random::Seed(99);
    manager.RefreshColorAndLivery();
    return std::pair(engine::Preferences::GetInt("SELECTED_COLOR", -1), engine::Preferences::GetInt("SELECTED_LIVERY", -1));
  };
  EXPECT_EQ(draw(), draw());
}

TEST_F(CarDressing, AGhostKeepsItsLookAndLeavesThePlayersCarAlone) {
  game::SaveGame::SetInt("SELECTED_COLOR", 4);
  game::SaveGame::SetInt("SELECTED_LIVERY", 2);
  engine::GameObject* marker = world->CreateObject("PlayerPrefabPosition");
  marker->transform().SetPosition({0.0f, 0.6f, 0.0f});
  game::PlayerManager manager;
  engine::GameObject* player = manager.PlayerObject.get();
  game::ReplayManager::ReplayData data;
  data.carColor = 1;
  data.carLivery = 3;
  // The player's own car model, so both bodies start from the same shared paints.
  engine::GameObject* ghost = manager.CreateCar(game::PlayerManager::AE_86, &data);
  ASSERT_NE(ghost, nullptr);
  testsupport::Step(*world, 2);
  EXPECT_EQ(BodyColor(player), Paint(Legacy(4)));
  EXPECT_EQ(ShownLivery(player), 2);
  EXPECT_EQ(BodyColor(ghost), Paint(Legacy(1)));
  EXPECT_EQ(ShownLivery(ghost), 3);
  // Asked to reload, the ghost keeps its look.
  ghost->GetComponentInChildren<game::LoadCarColor>(true)->Load();
  ghost->GetComponentInChildren<game::LoadLivery>(true)->Load();
  EXPECT_EQ(BodyColor(ghost), Paint(Legacy(1)));
  EXPECT_EQ(ShownLivery(ghost), 3);
  // Grey skid marks on each of the ghost's wheels, none on the player's; no ghost collider on.
  for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
    std::string path = std::string("Body/Wheels/") + wheel + "/Skidmarks";
    EXPECT_EQ(RendererAt(ghost, path)->sharedMaterial()->color, engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f)) << wheel;
    EXPECT_NE(RendererAt(player, path)->sharedMaterial()->color, engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f)) << wheel;
  }
  for (engine::Collider* c : ghost->GetComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
  EXPECT_TRUE(ghost->GetComponent<engine::Rigidbody>()->isKinematic());
  // The ghost's body colour is its own copy of the shared paint.
  EXPECT_EQ(Paint("Materials/whiteLegacy"), engine::Vec4(0.9f, 0.9f, 0.9f, 1.0f));
}

}  // namespace
