#include "game/play/car/PlayerManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/play/track/TrackSurfaces.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/body/CarLayers.h"
#include "game/vehicle/body/CarRigBuilder.h"

namespace game {

PlayerManager::PlayerManager() {
  engine::World& world = engine::World::Current();
  CarLayers::NameLayers();
  if (!engine::Prefabs::Has(CarRigBuilder::kPrefabPath)) CarRigBuilder::RegisterPrefab();
  engine::GameObject* car = engine::Prefabs::Instantiate(CarRigBuilder::kPrefabPath);
  if (!car) {
    BrimbleDebug::LogError("ERROR: the player car could not be made");
    return;
  }
  if (engine::GameObject* marker = world.Find("PlayerPrefabPosition")) {
    car->transform().SetPositionAndRotation(marker->transform().position(), marker->transform().rotation());
    // The marker is used once: a later lookup must not find it again.
    world.Destroy(marker);
  } else {
    BrimbleDebug::LogWarning("No PlayerPrefabPosition: the car starts at the origin");
  }
  // The car's body colliders count as the car for the course's triggers.
  for (engine::Collider* collider : car->GetComponentsInChildren<engine::Collider>(true)) {
    if (!collider->isTrigger() && collider->gameObject()->tag == "Untagged") collider->gameObject()->tag = "Car";
  }
  if (CarDynamics* dynamics = car->GetComponent<CarDynamics>()) TrackSurfaces::Configure(*dynamics);
  PlayerObject = car;
  playerRigidBody = car->GetComponent<engine::Rigidbody>();
}

PlayerManager::~PlayerManager() = default;

int32_t PlayerManager::GetCarConstant() { return SaveGame::GetInt(PlayerPrefsConstants::SELECTED_CAR, 0); }

void PlayerManager::Update() { DisableKinematic(); }

void PlayerManager::MakeKinematic() {
  engine::Rigidbody* body = playerRigidBody.get();
  if (body && !body->isKinematic()) body->SetKinematic(true);
}

void PlayerManager::DisableKinematic() {
  engine::Rigidbody* body = playerRigidBody.get();
  if (body && body->isKinematic()) body->SetKinematic(false);
}

void PlayerManager::MuteAllAudioSources() { SetAudioMuted(true); }
void PlayerManager::UnMuteAllAudioSources() { SetAudioMuted(false); }

void PlayerManager::SetAudioMuted(bool muted) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  for (engine::GameObject* object : world->FindGameObjectsWithTag("CarAudio")) {
    for (engine::AudioSource* source : object->GetComponents<engine::AudioSource>()) source->mute = muted;
  }
}

}  // namespace game
