// The player car manager: where the car spawns, which car is built, its base paints, the
// difficulty, the gear label, the saved car, the first-gear hold and the car's sounds.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/car/CarFixture.h"
#include "game/play/car/LoadingManager.h"
#include "game/progression/PlayerSpawnSingleton.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/drivetrain/Drivetrain.h"

namespace {

using engine::Vec3;
using testsupport::CarTest;

using PlayerManagerTest = CarTest;

// The yaw is in degrees, with pitch and roll zero. The name matters, because the manager finds its
// spawn spots by object name.
engine::GameObject* Spot(engine::World& w, const char* name, Vec3 at, float yaw) {
  engine::GameObject* o = w.CreateObject(name);
  o->transform().SetPosition(at);
  o->transform().SetEulerAngles({0.0f, yaw, 0.0f});
  return o;
}

// Straight-line distance between the car's position and the given point. The car is dereferenced
// without a check, so callers assert that it is not null first.
float Distance(engine::GameObject* car, Vec3 at) { return glm::distance(car->transform().position(), at); }

// The order of preference is marker, then new spot, then the spawn service's pose, then the
// origin. Each row leaves out one more source from the top, so the next one has to decide. The
// ghost built afterwards shows which poses hold for a second car.
TEST_F(PlayerManagerTest, SpawnRulesTakeTheMarkerOnceThenTheNewSpotThenTheOverworldPose) {
  struct Row {
    const char* what;
    std::optional<Vec3> marker;        // "PlayerPrefabPosition", yaw 90
    std::optional<Vec3> newSpot;       // "PlayerSpawnPositionNew", yaw 180
    std::optional<Vec3> overworld;     // The spawn service's pose, yaw 270
    Vec3 car;                          // Where the first car goes
    Vec3 ghost;                        // Where a ghost built afterwards goes
    const char* logged;                // A line the first car logs
  };
  // The four points lie metres apart, so a car put at the wrong one misses the 1e-4 tolerance by
  // far.
  const Vec3 m(5.0f, 0.55f, -3.0f), n(-7.0f, 0.6f, 2.0f), o(30.0f, 1.0f, 40.0f), origin(0.0f);
  // The marker at the origin shows that a marker counts because it exists, not because its
  // position differs from zero. If zero were read as "not set", that car would land on the new
  // spot at (-7, 0.6, 2).
  const std::vector<Row> rows = {
      {"marker", m, n, o, m, m, "RefreshPlayer"},
      {"marker at the origin", origin, n, o, origin, origin, "RefreshPlayer"},
      {"no marker", std::nullopt, n, o, n, n, "spawned in CAR??"},
      {"overworld", std::nullopt, std::nullopt, o, o, o, "spawned in overworld"},
      {"nothing at all", std::nullopt, std::nullopt, std::nullopt, origin, origin, "No PlayerSpawnSingleton"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row needs a world of its own, or the marker or spawn service of an earlier row could
    // decide where this car goes.
    Fresh();
    if (row.marker) Spot(*world, "PlayerPrefabPosition", *row.marker, 90.0f);
    if (row.newSpot) Spot(*world, "PlayerSpawnPositionNew", *row.newSpot, 180.0f);
    if (row.overworld) {
      auto* spawn = world->CreateObject("PlayerSpawnSingleton")->AddComponent<game::PlayerSpawnSingleton>();
      spawn->spawnPosition = *row.overworld;
      spawn->spawnRotation = engine::Euler({0.0f, 270.0f, 0.0f});
    }
    // Construction builds and places the car, so every spot has to be in the world before this
    // line.
    game::PlayerManager manager;
    engine::GameObject* car = manager.PlayerObject.get();
    ASSERT_NE(car, nullptr);
    EXPECT_LT(Distance(car, row.car), 1e-4f);
    EXPECT_TRUE(Logged(row.logged));
    // The marker is gone from finds at once, and remembered.
    EXPECT_EQ(world->Find("PlayerPrefabPosition"), nullptr);
    // Only the marker's pose is remembered. In the other rows the flag stays false, although the
    // car was placed.
    EXPECT_EQ(manager.hasSpawnPose, row.marker.has_value());
    game::ReplayManager::ReplayData ghostData;
    // Passing replay data makes this a ghost. In the marker rows its pose can only come from
    // memory, since the marker can no longer be found.
    engine::GameObject* ghost = manager.CreateCar(game::PlayerManager::SUPRA, &ghostData);
    ASSERT_NE(ghost, nullptr);
    EXPECT_LT(Distance(ghost, row.ghost), 1e-4f);
    if (row.marker) {
      // The remembered pose includes the rotation: 90 is the marker's yaw, while the new spot has
      // 180 and the service 270.
      EXPECT_NEAR(ghost->transform().eulerAngles().y, 90.0f, 1e-3f);
    }
  }
}

// Saved values 0 to 5 each name a car, and 6 and -1 lie just outside that range. A running
// replay's car wins over the saved one: saved 0 with replay 4 builds the AE71. An unknown replay
// car does not fall back to the saved one, so saved 2 with replay 9 builds nothing.
TEST_F(PlayerManagerTest, TheSavedCarIsBuiltAndAnUnknownOneIsNot) {
  struct Row {
    int saved;
    std::optional<int> replayCar;  // The replay's car while one plays back
    const char* built;             // nullptr: no car
  };
  const std::vector<Row> rows = {
      {0, std::nullopt, "Player_AE86"},   {1, std::nullopt, "Player_Supra"}, {2, std::nullopt, "Player_E30"},
      {3, std::nullopt, "Player_240"},    {4, std::nullopt, "Player_AE71"},  {5, std::nullopt, "Player_MINIVAN"},
      {6, std::nullopt, nullptr},         {-1, std::nullopt, nullptr},       {0, 4, "Player_AE71"},
      {2, 9, nullptr},
  };
  for (const Row& row : rows) {
    // The -99 only marks "no replay" in the failure message and is never handed to the manager.
    SCOPED_TRACE(testing::Message() << "saved " << row.saved << " replay " << row.replayCar.value_or(-99));
    Fresh();
    // Both the saved car and the replay have to be set before the manager exists, because its
    // constructor chooses the car.
    game::SaveGame::SetInt("SELECTED_CAR", row.saved);
    if (row.replayCar) PlayBack(*row.replayCar, 0, 0);
    game::PlayerManager manager;
    engine::GameObject* car = manager.PlayerObject.get();
    // An unknown car leaves PlayerObject null and logs two lines. The row ends here because the
    // checks below dereference the car.
    if (!row.built) {
      EXPECT_EQ(car, nullptr);
      EXPECT_TRUE(Logged("ERROR: unknown car"));
      EXPECT_TRUE(Logged("PlayerObject is null"));
      continue;
    }
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->name, row.built);
    EXPECT_NE(manager.drivetrain.get(), nullptr);
    EXPECT_NE(manager.playerRigidBody.get(), nullptr);
    // The counted body box and the wall box are the car's.
    for (const char* name : {"Collider", "ColliderWall"}) {
      engine::Transform* box = car->transform().Find(name);
      ASSERT_NE(box, nullptr) << name;
      EXPECT_EQ(box->gameObject()->tag, "Car");
    }
  }
  // A ghost of an unknown car builds nothing.
  game::ReplayManager::ReplayData data;
  // The NoCar tag makes a manager without building a player car, so the results below come from
  // CreateCar alone.
  game::PlayerManager none(game::PlayerManager::NoCar{});
  EXPECT_EQ(none.CreateCar(6, &data), nullptr);
  EXPECT_EQ(none.CreateCar(-1, &data), nullptr);
}

TEST_F(PlayerManagerTest, RefreshPlayerReplacesTheCar) {
  game::PlayerManager manager;
  // A Ref rather than a raw pointer, so that it can still be tested once the car it refers to is
  // destroyed.
  engine::Ref<engine::GameObject> first = manager.PlayerObject;
  game::PlayerManager::SetSelectedCar(game::PlayerManager::MINIVAN);
  manager.RefreshPlayer();
  // No frame is stepped in between, so the old car has to be gone by the time RefreshPlayer
  // returns.
  EXPECT_FALSE(first);
  ASSERT_NE(manager.PlayerObject.get(), nullptr);
  EXPECT_EQ(manager.PlayerObject->name, "Player_MINIVAN");
}

// A car model whose liveries use the nine paint names and one the table does not know.
engine::GameObject* FixtureCar(engine::World& w) {
  engine::GameObject* root = w.CreateObject("Fixture");
  engine::GameObject* body = w.CreateObject("Body", &root->transform());
  engine::GameObject* mesh = w.CreateObject("Mesh", &body->transform());
  // These two renderers start without materials, so whatever the test finds on them was put there
  // by CreateCar.
  for (const char* part : {"Body", "Misc"}) {
    w.CreateObject(part, &mesh->transform())->AddComponent<engine::MeshRenderer>();
  }
  engine::GameObject* liveries = w.CreateObject("Liveries", &body->transform());
  engine::GameObject* livery = w.CreateObject("Livery1", &liveries->transform());
  auto* a = w.CreateObject("A", &livery->transform())->AddComponent<engine::MeshRenderer>();
  std::vector<std::shared_ptr<engine::Material>> slots;
  // The order here gives the slot numbers that the test's table uses: "white" is slot 0 and "Noir"
  // slot 4.
  for (const char* name : {"white", "Blue", "Green", "Grey", "Noir"}) slots.push_back(std::make_shared<engine::Material>(name));
  a->SetSharedMaterials(slots);
  // Deeper down and on a hidden livery too.
  engine::GameObject* hidden = w.CreateObject("Livery2", &liveries->transform());
  engine::GameObject* deep = w.CreateObject("Deep", &w.CreateObject("Group", &hidden->transform())->transform());
  auto* b = deep->AddComponent<engine::MeshRenderer>();
  slots.clear();
  for (const char* name : {"Orange", "Pink", "Red", "Yellow", "Decal"}) slots.push_back(std::make_shared<engine::Material>(name));
  b->SetSharedMaterials(slots);
  // Hiding the livery makes the repaint prove that it also reaches renderers under inactive
  // objects.
  hidden->SetActive(false);
  return root;
}

TEST_F(PlayerManagerTest, BasePaintsAndTheLiveryTableOnAFixtureModel) {
  // The fixture has to stand under the AE86's prefab path before CreateCar runs, since that path
  // is what the car is built from.
  engine::Prefabs::Register("Prefabs/Cars/Player_AE86", FixtureCar);
  game::PlayerManager manager(game::PlayerManager::NoCar{});
  engine::GameObject* car = manager.CreateCar(game::PlayerManager::AE_86);
  ASSERT_NE(car, nullptr);
  // Pointers are compared, so the renderer must hold the shared resource itself; a copy with the
  // same look would fail.
  EXPECT_EQ(RendererAt(car, "Body/Mesh/Body")->sharedMaterial(), engine::Materials::Find("Materials/whiteLegacy"));
  EXPECT_EQ(RendererAt(car, "Body/Mesh/Misc")->sharedMaterial(), engine::Materials::Find("Materials/NoirLegacy"));
  struct Slot {
    const char* renderer;
    size_t slot;
    const char* resource;  // nullptr: kept as its own copy
  };
  const Slot slots[] = {
      {"Body/Liveries/Livery1/A", 0, "Materials/whiteLegacy"},
      {"Body/Liveries/Livery1/A", 1, "Materials/BlueLegacy"},
      {"Body/Liveries/Livery1/A", 2, "Materials/GreenLegacy"},
      {"Body/Liveries/Livery1/A", 3, "Materials/GreyLegacy"},
      {"Body/Liveries/Livery1/A", 4, "Materials/NoirLegacy"},
      {"Body/Liveries/Livery2/Group/Deep", 0, "Materials/OrangeLegacy"},
      {"Body/Liveries/Livery2/Group/Deep", 1, "Materials/PinkLegacy"},
      {"Body/Liveries/Livery2/Group/Deep", 2, "Materials/RedLegacy"},
      {"Body/Liveries/Livery2/Group/Deep", 3, "Materials/YellowLegacy"},
      {"Body/Liveries/Livery2/Group/Deep", 4, nullptr},
  };
  for (const Slot& s : slots) {
    SCOPED_TRACE(testing::Message() << s.renderer << " slot " << s.slot);
    const auto& materials = RendererAt(car, s.renderer)->sharedMaterials();
    ASSERT_GT(materials.size(), s.slot);
    if (s.resource) {
      // Without this check a missing resource could pass, as a null material would equal a null
      // search result.
      ASSERT_NE(engine::Materials::Find(s.resource), nullptr);
      EXPECT_EQ(materials[s.slot], engine::Materials::Find(s.resource));
    } else {
      // A name outside the table gets no resource. The slot holds a separate instance,
      // recognisable by the suffix on its name.
      EXPECT_EQ(materials[s.slot]->name, "Decal (Instance)");
    }
  }
  engine::Prefabs::Clear();
}

// Difficulties 0 and 1 have their own tuning, and 7 gets the same numbers as 2, so a value above
// the known ones is tuned like 2. Only difficulty 0 shortens the top gear to 1.2.
TEST_F(PlayerManagerTest, DifficultyTunesTheDrivetrain) {
  struct Row {
    int difficulty;
    float power, torque, finalDrive;
    bool shortTopGear;
  };
  const Row rows[] = {{0, 370.0f, 370.0f, 6.8f, true},
                      {1, 490.0f, 420.0f, 5.8f, false},
                      {2, 600.0f, 510.0f, 4.5f, false},
                      {7, 600.0f, 510.0f, 4.5f, false}};
  game::PlayerManager manager;
  game::Drivetrain* d = manager.drivetrain.get();
  ASSERT_NE(d, nullptr);
  const float topGear = d->gearRatios.back();
  // The car's own top gear has to differ from 1.2, or the rows could not tell a shortened gear
  // from an untouched one.
  ASSERT_NE(topGear, 1.2f);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.difficulty);
    game::SaveGame::SetInt("GAME_SETTINGS_DIFFICULTY", row.difficulty);
    manager.RefreshPlayer();
    // RefreshPlayer replaced the car, so the drivetrain pointer from before belongs to a destroyed
    // object and must be fetched again.
    d = manager.drivetrain.get();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->maxPower, row.power);
    EXPECT_FLOAT_EQ(d->maxTorque, row.torque);
    EXPECT_FLOAT_EQ(d->finalDriveRatio, row.finalDrive);
    // A new car starts from its own top gear.
    EXPECT_FLOAT_EQ(d->gearRatios.back(), row.shortTopGear ? 1.2f : topGear);
  }
  // Difficulty 0, then another one on the same car: the short top gear stays.
  game::SaveGame::SetInt("GAME_SETTINGS_DIFFICULTY", 0);
  manager.RefreshPlayer();
  game::SaveGame::SetInt("GAME_SETTINGS_DIFFICULTY", 2);
  // LoadDifficulty retunes the existing car instead of building one. It writes the new power but
  // leaves the gear ratio alone, so the 1.2 from difficulty 0 remains.
  manager.LoadDifficulty();
  EXPECT_FLOAT_EQ(manager.drivetrain->maxPower, 600.0f);
  EXPECT_FLOAT_EQ(manager.drivetrain->gearRatios.back(), 1.2f);
}

// The HUD's gear display, hidden as the event scene builds it.
engine::Text* GearDisplay(engine::World& w) {
  // The nesting and the names form the path to the label: InGameOverlay, Canvas, SafeRegionScale,
  // GearDisplay, label. The display is hidden rather than the label, so tests check the label's
  // parent for visibility.
  engine::GameObject* overlay = w.CreateObject("InGameOverlay");
  engine::GameObject* canvas = w.CreateObject("Canvas", &overlay->transform());
  engine::GameObject* safe = w.CreateObject("SafeRegionScale", &canvas->transform());
  engine::GameObject* display = w.CreateObject("GearDisplay", &safe->transform());
  auto* label = w.CreateObject("label", &display->transform())->AddComponent<engine::Text>();
  display->SetActive(false);
  return label;
}

// Gear 0 is reverse and 1 is neutral, so a forward gear shows its index less one: 2 gives "1" and
// 21 gives "20". The label is red strictly within 200 rpm of maxRPM. At 7000 that means 6801 and
// 7199 are red, while 6800 and 7200 are not.
TEST_F(PlayerManagerTest, TheManualGearLabelTurnsRedNearTheRedLine) {
  struct Row {
    int gear;
    float rpm;  // maxRPM is 7000
    const char* text;
    bool red;
  };
  const Row rows[] = {{0, 3000.0f, "R", false}, {1, 6801.0f, "N", true},   {2, 6800.0f, "1", false},
                      {7, 7199.0f, "6", true},  {8, 7200.0f, "7", false},  {21, 6900.0f, "20", true}};
  engine::Text* label = GearDisplay(*world);
  // Zero selects the manual gearbox. The constructor reads the setting and shows or hides the
  // display, so this has to come first.
  game::SaveGame::SetInt("GAME_SETTINGS_AUTOMATIC_TRANSMISSION", 0);
  game::PlayerManager manager;
  EXPECT_FALSE(game::PlayerManager::isTransmissionAutomatic);
  EXPECT_TRUE(label->gameObject()->transform().parent()->gameObject()->activeSelf());
  ASSERT_EQ(manager.gearDisplay.get(), label);
  game::Drivetrain* d = manager.drivetrain.get();
  d->SetEnabled(false);  // Gear and engine speed stay as the rows set them
  d->maxRPM = 7000.0f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gear);
    d->gear = row.gear;
    d->rpm = row.rpm;
    manager.Update();
    EXPECT_EQ(label->text, row.text);
    // The colour is written both ways: gear 2 follows a red row and has to turn the same label
    // white again.
    EXPECT_EQ(label->color, row.red ? engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f) : engine::Vec4(1.0f));
  }
}

TEST_F(PlayerManagerTest, WithTheAutomaticGearboxTheLabelIsNeverWritten) {
  engine::Text* label = GearDisplay(*world);
  // A marker text that no gear produces, so any write to the label shows up.
  label->text = "untouched";
  // The display starts out visible here, so finding it hidden later proves that the manager hid
  // it.
  label->gameObject()->transform().parent()->gameObject()->SetActive(true);
  game::PlayerManager manager;  // The setting's default: automatic
  EXPECT_TRUE(game::PlayerManager::isTransmissionAutomatic);
  EXPECT_TRUE(Logged("hide gear display"));
  EXPECT_FALSE(label->gameObject()->transform().parent()->gameObject()->activeSelf());
  manager.drivetrain->maxRPM = 7000.0f;
  // 6900 is inside the red range below 7000, where a manual gearbox would rewrite the label.
  manager.drivetrain->rpm = 6900.0f;
  manager.Update();
  EXPECT_EQ(label->text, "untouched");
}

TEST_F(PlayerManagerTest, WithoutAGearDisplayTheCarStillRuns) {
  game::SaveGame::SetInt("GAME_SETTINGS_AUTOMATIC_TRANSMISSION", 0);
  game::PlayerManager manager;
  manager.SetTransmission();
  // One line in total is allowed, although the transmission is set up during construction and
  // again by the call above.
  EXPECT_EQ(CountLogged("No gear display"), 1);
  manager.MakeKinematic();
  manager.Update();
  // Update has to leave the body moving freely even though there is no label to write to.
  EXPECT_FALSE(manager.playerRigidBody->isKinematic());
}

// Any index outside 0 to 5 yields the key of car 0. Index 6 is the first one past the end,
// matching the six names counted below.
TEST_F(PlayerManagerTest, CarNameKeys) {
  struct Row {
    int index;
    const char* key;
  };
  const Row rows[] = {{0, "txt_the16"},      {1, "txt_the17"},      {2, "txt_das3"}, {3, "txt_missile"},
                      {4, "txt_hooniwagon"}, {5, "txt_hoonivan"},   {6, "txt_the16"}, {-1, "txt_the16"},
                      {1000, "txt_the16"}};
  for (const Row& row : rows) EXPECT_EQ(game::PlayerManager::GetCurrentCarString(row.index), row.key) << row.index;
  EXPECT_EQ(game::PlayerManager::GetCarNamesArray().size(), 6u);
}

TEST_F(PlayerManagerTest, TheSettersStoreAndSave) {
  game::SaveGame::SetInt("SELECTED_COLOR", 5);
  game::SaveGame::SetInt("SELECTED_LIVERY", 3);
  game::PlayerManager::SetSelectedCar(4);
  EXPECT_EQ(game::PlayerManager::GetCarConstant(), 4);
  // Reading through Preferences shows that the value reached the stored settings. The default of
  // -1 tells a missing key apart from a stored 0.
  EXPECT_EQ(engine::Preferences::GetInt("SELECTED_CAR", -1), 4);
  game::PlayerManager::ResetLivery();
  EXPECT_EQ(engine::Preferences::GetInt("SELECTED_LIVERY", -1), 0);
  // ResetLivery must leave the colour alone, hence the 5 set at the start.
  EXPECT_EQ(engine::Preferences::GetInt("SELECTED_COLOR", -1), 5);
  game::SaveGame::SetInt("SELECTED_LIVERY", 2);
  game::PlayerManager::ResetColorAndLivery();
  EXPECT_EQ(engine::Preferences::GetInt("SELECTED_COLOR", -1), 0);
  EXPECT_EQ(engine::Preferences::GetInt("SELECTED_LIVERY", -1), 0);
}

// Exists only to run the coroutine. It sits on an object other than the car, so the routine goes
// on after the car is destroyed.
class Host : public engine::Behaviour {};

TEST_F(PlayerManagerTest, FirstGearIsHeldForHalfASecondOfFrameTime) {
  game::PlayerManager manager(game::PlayerManager::NoCar{});
  engine::GameObject* car = world->CreateObject("Car");
  auto* drivetrain = car->AddComponent<game::Drivetrain>();
  // A disabled drivetrain does not change gear by itself, so only the test and the hold write to
  // it.
  drivetrain->SetEnabled(false);
  manager.drivetrain = drivetrain;
  drivetrain->gear = 4;
  auto* host = world->CreateObject("Root")->AddComponent<Host>();
  host->StartRoutine(manager.StartInFirstGearHack());
  // Gear 2 is first, since 1 is neutral. No frame has been stepped yet, so the routine must set it
  // before its first wait.
  EXPECT_EQ(drivetrain->gear, 2);  // At once
  // Each frame the player shifts; the hold puts first gear back until 0.5 s have passed.
  double held = 0.0;
  // The 64 frames have to last longer than half a second, so that frames after the release are
  // covered too. Overwriting held on each corrected frame leaves the time of the last one.
  for (int frame = 1; frame <= 64; ++frame) {
    drivetrain->gear = 4;
    testsupport::Step(*world, 1);
    if (drivetrain->gear == 2) held = frame * static_cast<double>(testsupport::kFrame);
  }
  // The frame that reaches 0.5 s no longer corrects the gear, so the last correction falls one
  // frame earlier.
  EXPECT_DOUBLE_EQ(held, 0.5 - testsupport::kFrame);
  // The car going away mid-hold is no fault.
  host->StartRoutine(manager.StartInFirstGearHack());
  world->Destroy(car);
  // These steps resume the routine after its drivetrain is gone. Nothing is compared; getting
  // through them is the check.
  testsupport::Step(*world, 3);
}

TEST_F(PlayerManagerTest, MuteReachesASoundAddedLater) {
  game::PlayerManager manager;
  engine::GameObject* later = world->CreateObject("audio");
  later->tag = "CarAudio";
  auto* source = later->AddComponent<engine::AudioSource>();
  // The new source is not on the list gathered when the car started, so muting has to look for it
  // again, here by its tag.
  manager.MuteAllAudioSources();
  EXPECT_TRUE(source->mute);
  // The argument true includes sources on inactive objects, which have to be muted as well.
  for (engine::AudioSource* own : manager.PlayerObject->GetComponentsInChildren<engine::AudioSource>(true)) {
    EXPECT_TRUE(own->mute);
  }
  manager.UnMuteAllAudioSources();
  EXPECT_FALSE(source->mute);
  // The sources found when the car started: the car's own, one per car sound.
  size_t own = manager.PlayerObject->GetComponentsInChildren<engine::AudioSource>(true).size();
  EXPECT_GE(own, 12u);
  // The sizes match because the later source stands outside the car and muting did not add it to
  // the list.
  EXPECT_EQ(manager.carAudioSources.size(), own);
}

TEST_F(PlayerManagerTest, SpawnInOverworldPlacesTheCarAtRest) {
  auto* spawn = world->CreateObject("PlayerSpawnSingleton")->AddComponent<game::PlayerSpawnSingleton>();
  spawn->spawnPosition = Vec3(12.0f, 0.6f, -4.0f);
  game::PlayerManager manager;
  testsupport::Step(*world, 2);
  // Gives the car a speed to lose, so the zero velocity checked below is the work of
  // SpawnInOverworld.
  manager.playerRigidBody->SetVelocity(Vec3(10.0f, 0.0f, 3.0f));
  manager.SpawnInOverworld();
  EXPECT_LT(Distance(manager.PlayerObject.get(), spawn->spawnPosition), 1e-4f);
  EXPECT_EQ(manager.playerRigidBody->velocity(), Vec3(0.0f));
  game::PlayerManager none(game::PlayerManager::NoCar{});
  // Without a car the call only logs and must not touch the missing body.
  none.SpawnInOverworld();
  EXPECT_TRUE(Logged("Player is null in SpawnInOverworld()"));
}

}  // namespace

TEST_F(PlayerManagerTest, CarSoundsFindThePlayerCarOfTheDriveOnlySceneAndItsForwardSpeed) {
  game::VehicleServices::Reset();
  const game::VehicleServices& services = game::VehicleServices::Get();
  EXPECT_EQ(services.PlayerCarForwardSpeed(), 0.0f);  // No player car anywhere
  game::PlayerManager manager;
  engine::GameObject* car = manager.PlayerObject.get();
  ASSERT_NE(car, nullptr);
  // Turning the car makes its forward axis differ from the world's, so a speed read off a world
  // axis would be wrong.
  car->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  // The velocity is 5 backwards and 8 sideways. Projected on the forward axis this gives -5 * 1 +
  // 8 * 0 = -5, whereas its plain length would be about 9.4.
  manager.playerRigidBody->SetVelocity(car->transform().forward() * -5.0f + car->transform().right() * 8.0f);
  // A manager that merely exists is not enough; the service reaches the car through
  // LoadingManager::playerManager.
  EXPECT_EQ(services.PlayerCarForwardSpeed(), 0.0f);  // Not yet the scene's car
  game::LoadingManager::playerManager = &manager;
  EXPECT_NEAR(services.PlayerCarForwardSpeed(), -5.0f, 1e-4f);  // Backing, the slide left out
  // The static pointer refers to a local manager that dies with this test, so it is cleared before
  // it can dangle into the next one.
  game::LoadingManager::playerManager = nullptr;
}
