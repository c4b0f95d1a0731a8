/*
 * Builds the player's car from a prefab, places and paints it, and keeps handles to its body,
 * drivetrain, sounds and gear display. The constructor runs RefreshPlayer, which destroys the old
 * car, has CreateCar make the next and then lets InitializePlayer renew the handles and apply the
 * transmission and difficulty settings. CreateCar also makes ghost cars when given replay data;
 * those are returned to the caller and never become PlayerObject. The selected car, colour and
 * livery live in the save, and changing them there doesn't touch the car already in the scene.
 */
#include "game/play/car/PlayerManager.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/garage/LoadCarColor.h"
#include "game/frontend/garage/LoadLivery.h"
#include "game/play/car/prefabs/PlayerCarPrefabs.h"
#include "game/play/track/TrackSurfaces.h"
#include "game/progression/PlayerSpawnSingleton.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/CarLayers.h"
#include "game/vehicle/control/CarController.h"
#include "game/vehicle/drivetrain/Drivetrain.h"

namespace game {

namespace {

// The livery paints a car model is drawn with, by the name of a renderer's own copy, and the
// shared paint that replaces it.
struct PaintSwap {
  const char* instanceName;
  const char* resource;
};
constexpr PaintSwap kPaintSwaps[] = {
    {"white (Instance)", "Materials/whiteLegacy"},   {"Blue (Instance)", "Materials/BlueLegacy"},
    {"Green (Instance)", "Materials/GreenLegacy"},   {"Grey (Instance)", "Materials/GreyLegacy"},
    {"Noir (Instance)", "Materials/NoirLegacy"},     {"Orange (Instance)", "Materials/OrangeLegacy"},
    {"Pink (Instance)", "Materials/PinkLegacy"},     {"Red (Instance)", "Materials/RedLegacy"},
    {"Yellow (Instance)", "Materials/YellowLegacy"},
};

const char* const kSkidmarkPaths[] = {"Body/Wheels/WheelFL/Skidmarks", "Body/Wheels/WheelFR/Skidmarks",
                                      "Body/Wheels/WheelRL/Skidmarks", "Body/Wheels/WheelRR/Skidmarks"};

// Gives nullptr when either the child or its renderer is missing, so callers can skip parts that a
// car model lacks.
engine::Renderer* RendererAt(engine::GameObject* car, std::string_view path) {
  engine::Transform* t = car->transform().Find(path);
  return t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
}

// The first car's prefab stands for the whole set: if it is registered, the others are taken to be
// as well.
void EnsurePrefabs() {
  if (!engine::Prefabs::Has(std::string("Prefabs/Cars/") + PlayerCarPrefabs::kNames[0])) PlayerCarPrefabs::Register();
}

}  // namespace

PlayerManager::PlayerManager() { RefreshPlayer(); }

PlayerManager::~PlayerManager() = default;

void PlayerManager::RefreshPlayer() {
  if (engine::GameObject* old = PlayerObject.get()) old->world().Destroy(old);
  // Cleared before the new car is made, so that a failed creation leaves an empty handle and not
  // the destroyed car.
  PlayerObject.reset();
  BrimbleDebug::Log("RefreshPlayer");
  int index = GetCarConstant();
  // A replay being watched must show the car it was recorded with, whatever car the save has
  // selected.
  if (const ReplayManager::ReplayData* replay = ReplayManager::Instance().PlaybackData()) index = replay->carIndex;
  if (index >= 0 && index < kNumCars) {
    PlayerObject = CreateCar(index, nullptr);
  } else {
    BrimbleDebug::LogError("ERROR: unknown car");
  }
  if (PlayerObject) {
    InitializePlayer();
  } else {
    BrimbleDebug::LogError("PlayerObject is null");
  }
}

// The caller's name serves the warning alone. Without a spawn singleton the pose is the origin
// with no rotation.
PlayerManager::Pose PlayerManager::OverworldPose(const char* caller) {
  if (PlayerSpawnSingleton* spawn = PlayerSpawnSingleton::instance()) {
    return {spawn->GetOverworldSpawnPosition(), spawn->GetOverworldSpawnRotation()};
  }
  BrimbleDebug::LogWarning("No PlayerSpawnSingleton in {0}: the car goes to the origin", caller);
  return {engine::Vec3(0.0f), engine::Identity()};
}

// Tries the scene's marker first, then for a ghost the pose remembered from that marker, then the
// fixed spawn spot and last the overworld pose. The player's car normally uses up the marker, so a
// ghost made after it starts from the same place: a marker at (5, 0, 10) puts both there. A player
// car made again later skips the remembered pose and falls to the spot or the overworld.
PlayerManager::Pose PlayerManager::SpawnPose(bool ghost) {
  engine::World& world = engine::World::Current();
  if (engine::GameObject* marker = world.Find("PlayerPrefabPosition")) {
    spawnPosition = marker->transform().position();
    spawnRotation = marker->transform().rotation();
    hasSpawnPose = true;
    // The marker is used once: a later lookup must not find it again.
    world.Destroy(marker);
    return {spawnPosition, spawnRotation};
  }
  // A flag rather than "not the zero vector": a marker at the origin is a pose too.
  if (ghost && hasSpawnPose) return {spawnPosition, spawnRotation};
  if (engine::GameObject* spot = world.Find("PlayerSpawnPositionNew")) {
    BrimbleDebug::Log("spawned in CAR??");
    return {spot->transform().position(), spot->transform().rotation()};
  }
  BrimbleDebug::Log("spawned in overworld");
  return OverworldPose("CreateCar");
}

void PlayerManager::ApplyBasePaints(engine::GameObject* car) {
  if (engine::Renderer* body = RendererAt(car, "Body/Mesh/Body")) {
    body->SetSharedMaterial(engine::Materials::Find("Materials/whiteLegacy"));
  }
  if (engine::Renderer* misc = RendererAt(car, "Body/Mesh/Misc")) {
    misc->SetSharedMaterial(engine::Materials::Find("Materials/NoirLegacy"));
  }
  engine::Transform* liveries = car->transform().Find("Body/Liveries");
  if (!liveries) return;
  for (engine::Transform* livery : liveries->children()) {
    for (engine::MeshRenderer* r : livery->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
      // The list is edited apart from the renderer, so the swaps take effect when it is handed
      // back below.
      std::vector<std::shared_ptr<engine::Material>> slots = r->materials();
      for (std::shared_ptr<engine::Material>& slot : slots) {
        for (const PaintSwap& swap : kPaintSwaps) {
          // The whole name must match, suffix included: "Red (Instance)" becomes the RedLegacy
          // paint, while a slot with a name outside the table keeps its material.
          if (slot->name != swap.instanceName) continue;
          // A shared paint that can't be found leaves the slot as it was.
          if (std::shared_ptr<engine::Material> shared = engine::Materials::Find(swap.resource)) slot = shared;
          break;
        }
      }
      r->SetSharedMaterials(std::move(slots));
    }
  }
}

// Returns nullptr for an index outside 0 to kNumCars - 1 or a prefab that can't be made. The model
// follows carConstant even for a ghost; the replay data decides the spawn rule and the ghost's
// setup, not which car is built.
engine::GameObject* PlayerManager::CreateCar(int carConstant, const ReplayManager::ReplayData* ghostReplayData) {
  if (carConstant < 0 || carConstant >= kNumCars) {
    BrimbleDebug::LogError("ERROR: unknown car");
    return nullptr;
  }
  // This can use up the scene's marker, so it comes after the range check: an unknown index leaves
  // the marker for the next attempt.
  Pose pose = SpawnPose(ghostReplayData != nullptr);
  CarLayers::NameLayers();
  EnsurePrefabs();
  engine::GameObject* car =
      engine::Prefabs::Instantiate(std::string("Prefabs/Cars/") + carResourceNames[static_cast<size_t>(carConstant)]);
  if (!car) {
    BrimbleDebug::LogError("ERROR: the car {0} could not be made", carResourceNames[static_cast<size_t>(carConstant)]);
    return nullptr;
  }
  car->transform().SetPositionAndRotation(pose.position, pose.rotation);
  ApplyBasePaints(car);
  if (CarDynamics* dynamics = car->GetComponent<CarDynamics>()) TrackSurfaces::Configure(*dynamics);
  // Comes after the base paints, so the recorded livery and colour are applied on top of them.
  if (ghostReplayData) SetupGhostCar(car, *ghostReplayData);
  return car;
}

// Turns a finished car into a ghost that touches nothing and wears the recording's looks instead
// of the saved ones.
void PlayerManager::SetupGhostCar(engine::GameObject* carObject, const ReplayManager::ReplayData& data) {
  if (!carObject) return;
  for (engine::Collider* c : carObject->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  // A kinematic body isn't moved by forces or gravity; with its colliders off, the ghost would
  // otherwise fall through the track. DisableKinematic acts on the player's body alone, so it
  // doesn't undo this.
  if (engine::Rigidbody* body = carObject->GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
  if (LoadLivery* livery = carObject->GetComponentInChildren<LoadLivery>(true)) {
    livery->SetLivery(data.carLivery);
    livery->isGhost = true;
  }
  if (LoadCarColor* color = carObject->GetComponentInChildren<LoadCarColor>(true)) {
    color->SetColor(data.carColor);
    color->isGhost = true;
  }
  // Each wheel's own skid marks, not only the first one's.
  for (const char* path : kSkidmarkPaths) {
    if (engine::Renderer* marks = RendererAt(carObject, path)) {
      marks->material()->color = engine::Vec4(0.5f, 0.5f, 0.5f, 1.0f);
    }
  }
}

// Must run again for each new player car, because the handles and the settings belong to one car.
// A missing body or drivetrain is only logged; the methods that use them test the handle first.
void PlayerManager::InitializePlayer() {
  engine::GameObject* car = PlayerObject.get();
  if (!car) return;
  playerRigidBody = car->GetComponent<engine::Rigidbody>();
  drivetrain = car->GetComponent<Drivetrain>();
  if (!playerRigidBody) BrimbleDebug::LogWarning("The player car has no rigid body: it is never frozen");
  if (!drivetrain) BrimbleDebug::LogWarning("The player car has no drivetrain: no gear and no difficulty");
  carAudioSources.clear();
  // The search covers the whole world by tag, not just this car's children.
  for (engine::GameObject* object : car->world().FindGameObjectsWithTag("CarAudio")) {
    for (engine::AudioSource* source : object->GetComponents<engine::AudioSource>()) carAudioSources.emplace_back(source);
  }
  // LoadDifficulty needs the drivetrain handle taken above; without it the difficulty is skipped.
  SetTransmission();
  LoadDifficulty();
}

void PlayerManager::SetTransmission() {
  if (!gearDisplaySearched_) {
    // Set before the search, so a scene without a gear display is searched and warned about once,
    // not on every refresh.
    gearDisplaySearched_ = true;
    // The display starts hidden, so it is looked up below its active root.
    if (engine::GameObject* overlay = engine::World::Current().Find("InGameOverlay")) {
      if (engine::Transform* t = overlay->transform().Find("Canvas/SafeRegionScale/GearDisplay")) {
        gearDisplayObject = t->gameObject();
      }
    }
    if (!gearDisplayObject) BrimbleDebug::LogWarning("No gear display in this scene");
  }
  engine::GameObject* display = gearDisplayObject.get();
  // A missing setting counts as automatic, and a saved value other than 1 means manual.
  if (SaveGame::GetInt("GAME_SETTINGS_AUTOMATIC_TRANSMISSION", 1) == 1) {
    if (display) display->SetActive(false);
    isTransmissionAutomatic = true;
    BrimbleDebug::Log("hide gear display");
  } else {
    if (display) {
      display->SetActive(true);
      engine::Transform* label = display->transform().Find("label");
      // The label is looked up in manual mode alone; in automatic, Update leaves it untouched
      // because of the flag.
      gearDisplay = label ? label->gameObject()->GetComponent<engine::Text>() : nullptr;
    }
    isTransmissionAutomatic = false;
  }
}

// The table is applied to the drivetrain itself, so each new car needs it again. A missing setting
// counts as difficulty 1.
void PlayerManager::LoadDifficulty() {
  Drivetrain* d = drivetrain.get();
  if (!d) return;
  int difficulty = SaveGame::GetInt("GAME_SETTINGS_DIFFICULTY", 1);
  ApplyDifficultyTable(*d, difficulty);
}

// Refreshes the gear label in manual mode and then releases the car if it was frozen.
void PlayerManager::Update() {
  engine::Text* label = gearDisplay.get();
  Drivetrain* d = drivetrain.get();
  if (!isTransmissionAutomatic && label && d) {
    int gear = d->gear;
    // A setup text may give more gears than the labels name: those show their number.
    label->text = gear >= 0 && gear < static_cast<int>(gear_names.size()) ? gear_names[static_cast<size_t>(gear)]
                                                                           : std::to_string(gear - 1);
    // The label turns red within 200 rpm on either side of the limit: with a maxRPM of 7000, 6850
    // is red and 6800 is still white.
    bool nearRedLine = std::fabs(d->maxRPM - d->rpm) < 200.0f;
    label->color = nearRedLine ? engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f) : engine::Vec4(1.0f);
  }
  // A freeze therefore lasts until the next Update; whoever wants the car held must call
  // MakeKinematic again after each one.
  DisableKinematic();
}

void PlayerManager::MakeKinematic() {
  engine::Rigidbody* body = playerRigidBody.get();
  if (body && !body->isKinematic()) body->SetKinematic(true);
}

void PlayerManager::DisableKinematic() {
  engine::Rigidbody* body = playerRigidBody.get();
  if (body && body->isKinematic()) body->SetKinematic(false);
}

void PlayerManager::StartInFirstGear() {
  // Gear numbers run one ahead of the shown number (Update prints gear - 1), so 2 is first gear.
  if (Drivetrain* d = drivetrain.get()) d->gear = 2;
}

// Writes first gear again on every frame for half a second, about 30 times at 60 frames per
// second, so that a shift made in between doesn't last. If the car is destroyed meanwhile, the
// loop runs out its time without touching the new one.
engine::Routine PlayerManager::StartInFirstGearHack() {
  // The car may be replaced while this runs: hold it by handle.
  engine::Ref<Drivetrain> held = drivetrain;
  float elapsed = 0.0f;
  while (elapsed < 0.5f) {
    if (Drivetrain* d = held.get()) d->gear = 2;
    co_await engine::NextFrame{};
    // This is scaled time, so while the game is paused by its time scale the gear goes on being
    // held.
    elapsed += engine::Time::deltaTime();
  }
}

// Moves the existing car to the overworld pose instead of making a new one, so its handles stay
// valid.
void PlayerManager::SpawnInOverworld() {
  engine::GameObject* car = PlayerObject.get();
  if (!car) {
    BrimbleDebug::LogError("Player is null in SpawnInOverworld()");
    return;
  }
  Pose pose = OverworldPose("SpawnInOverworld");
  if (engine::Rigidbody* body = playerRigidBody.get()) {
    body->SetPosition(pose.position);
    body->SetRotation(pose.rotation);
    // Both speeds are cleared, or the car would drive or spin away from the spawn point.
    body->SetAngularVelocity(engine::Vec3(0.0f));
    body->SetVelocity(engine::Vec3(0.0f));
  } else {
    car->transform().SetPositionAndRotation(pose.position, pose.rotation);
  }
  // The inputs the car holds start again from rest.
  if (CarController* controller = car->GetComponent<CarController>()) {
    controller->throttleInput = 0.0f;
    controller->brakeInput = 0.0f;
    controller->steerInput = 0.0f;
    controller->handbrakeInput = 0.0f;
    controller->clutchInput = 0.0f;
  }
}

// Changes the car in the scene in place, without a refresh; a car lacking one of the two
// components still gets the other.
void PlayerManager::RefreshColorAndLivery() {
  engine::GameObject* car = PlayerObject.get();
  if (!car) return;
  if (LoadLivery* livery = car->GetComponentInChildren<LoadLivery>(true)) livery->LoadAndSaveRandomLivery();
  if (LoadCarColor* color = car->GetComponentInChildren<LoadCarColor>(true)) color->LoadAndSaveRandomColor();
}

void PlayerManager::MuteAllAudioSources() { SetAudioMuted(true); }
void PlayerManager::UnMuteAllAudioSources() { SetAudioMuted(false); }

// Looks the sources up afresh instead of using carAudioSources, so tagged objects added since
// InitializePlayer are covered too. Sources created after the call keep their own mute state.
// Without a world nothing happens.
void PlayerManager::SetAudioMuted(bool muted) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  for (engine::GameObject* object : world->FindGameObjectsWithTag("CarAudio")) {
    for (engine::AudioSource* source : object->GetComponents<engine::AudioSource>()) source->mute = muted;
  }
}

// The saved index is returned unchecked, with 0 for a missing entry; RefreshPlayer and CreateCar
// test its range.
int PlayerManager::GetCarConstant() { return SaveGame::GetInt("SELECTED_CAR", 0); }

// Stores the choice alone; the car in the scene changes at the next RefreshPlayer.
void PlayerManager::SetSelectedCar(int carConstant) {
  SaveGame::SetInt("SELECTED_CAR", carConstant);
  SaveGame::Save();
}

void PlayerManager::ResetColorAndLivery() {
  SaveGame::SetInt("SELECTED_COLOR", 0);
  SaveGame::SetInt("SELECTED_LIVERY", 0);
  SaveGame::Save();
}

// Unlike ResetColorAndLivery, this keeps the saved colour.
void PlayerManager::ResetLivery() {
  SaveGame::SetInt("SELECTED_LIVERY", 0);
  SaveGame::Save();
}

std::string PlayerManager::GetCurrentCarString(int index) {
  // An index out of range falls back to the first name: both -1 and kNumCars give car_names[0],
  // where CreateCar would refuse them.
  return car_names[static_cast<size_t>(index >= 1 && index < kNumCars ? index : 0)];
}

}  // namespace game
