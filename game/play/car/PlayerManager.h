#pragma once
// The player's car in a drivable scene. For now it spawns the default car at the scene's marker
// "PlayerPrefabPosition" (consuming the marker), freezes and releases it, and mutes and unmutes
// the car's sounds; the car choice, materials, gear display and difficulty come with the full
// car manager.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "game/play/session/Manager.h"

namespace engine {
class Rigidbody;
}

namespace game {

class PlayerManager : public Manager {
 public:
  // Spawns the car.
  PlayerManager();
  // Without a car (tests and scenes that place their own).
  struct NoCar {};
  explicit PlayerManager(NoCar) {}
  ~PlayerManager() override;

  // The chosen car's index, 0 to 5 ("SELECTED_CAR", default 0).
  static int32_t GetCarConstant();

  // Each running frame: releases the car.
  virtual void Update();
  // Frozen (kinematic) or released; only on a change.
  virtual void MakeKinematic();
  virtual void DisableKinematic();
  // Every audio source on objects tagged "CarAudio", looked up at each call.
  virtual void MuteAllAudioSources();
  virtual void UnMuteAllAudioSources();

  engine::Ref<engine::GameObject> PlayerObject;
  engine::Ref<engine::Rigidbody> playerRigidBody;

 protected:
  void SetAudioMuted(bool muted);
};

}  // namespace game
