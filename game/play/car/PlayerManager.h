#pragma once
// The player's car in a drivable scene. The manager picks the car from the save (the replay's car
// while one plays back), spawns it at the scene's car marker "PlayerPrefabPosition" (consuming
// it, and remembering its pose for ghost cars), else at "PlayerSpawnPositionNew", else at the
// overworld's spawn pose; gives the body its base paints; applies the gearbox and difficulty
// settings; freezes and releases the car; shows the manual gear; mutes the car's sounds; and
// builds ghost cars. It is a plain object owned by whoever made it (the event's level manager,
// the overworld root or a scene's LoadingManager); its routine runs on a component of the
// owner's scene.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/GameServices.h"
#include "game/play/ReplayManager.h"
#include "game/play/session/Manager.h"

namespace engine {
class AudioSource;
class Rigidbody;
class Text;
}  // namespace engine

namespace game {

class Drivetrain;

class PlayerManager : public Manager {
 public:
  // Car constants, the values saved under "SELECTED_CAR".
  static constexpr int AE_86 = 0, SUPRA = 1, BMW_E30 = 2, SX_240 = 3, AE_71 = 4, MINIVAN = 5;
  static constexpr int kNumCars = 6;
  // The car prefabs under "Prefabs/Cars/", by car constant.
  static constexpr std::array<const char*, kNumCars> carResourceNames = {
      "Player_AE86", "Player_Supra", "Player_E30", "Player_240", "Player_AE71", "Player_MINIVAN"};
  // The text keys of the cars' names, by car constant.
  static constexpr std::array<const char*, kNumCars> car_names = {"txt_the16",   "txt_the17",      "txt_das3",
                                                                  "txt_missile", "txt_hooniwagon", "txt_hoonivan"};
  // The gear label by Drivetrain::gear (0 reverse, 1 neutral, 2 first gear).
  static constexpr std::array<const char*, 8> gear_names = {"R", "N", "1", "2", "3", "4", "5", "6"};

  // Spawns the car (RefreshPlayer).
  PlayerManager();
  // Without a car (tests and scenes that place their own).
  struct NoCar {};
  explicit PlayerManager(NoCar) {}
  ~PlayerManager() override;

  // Replaces the car: the saved one, or the replay's during playback; none for an unknown index.
  void RefreshPlayer();
  // Builds car `carConstant` at the spawn pose with its base paints; with `ghostReplayData`, a
  // ghost dressed from it. nullptr for an unknown car.
  engine::GameObject* CreateCar(int carConstant, const ReplayManager::ReplayData* ghostReplayData = nullptr);
  // No collisions, frozen, the replay's livery and colour kept, grey skid marks.
  void SetupGhostCar(engine::GameObject* carObject, const ReplayManager::ReplayData& data);
  void InitializePlayer();
  // The gear display: hidden with the automatic gearbox, else its label is the gear label.
  void SetTransmission();
  // Power, torque, final drive and (for difficulty 0) the top gear by "GAME_SETTINGS_DIFFICULTY".
  void LoadDifficulty();

  // Each running frame: the manual gear label, then the car released.
  virtual void Update();
  void UpdatePaused() { MakeKinematic(); }
  // Frozen (kinematic) or released; only on a change.
  virtual void MakeKinematic();
  virtual void DisableKinematic();
  void StartInFirstGear();
  // A routine for a component of the scene to run: first gear at once and every frame until
  // 0.5 s of frame time have passed.
  engine::Routine StartInFirstGearHack();
  // The car to the overworld's spawn pose, at rest, its inputs cleared.
  void SpawnInOverworld();
  // A random new livery, then a random new colour, both saved.
  void RefreshColorAndLivery();
  // Every audio source on objects tagged "CarAudio", looked up at each call.
  virtual void MuteAllAudioSources();
  virtual void UnMuteAllAudioSources();

  // The saved car.
  static int GetCarConstant();
  static void SetSelectedCar(int carConstant);
  static void ResetColorAndLivery();
  static void ResetLivery();
  // The body's white base (which its colour tints), the trim's black and the liveries' paints,
  // on a car or a garage model.
  static void ApplyBasePaints(engine::GameObject* car);
  // The name key of car `index`; car 0's for any index outside 1..5.
  static std::string GetCurrentCarString(int index);
  static const std::array<const char*, kNumCars>& GetCarNamesArray() { return car_names; }

  // The automatic gearbox is chosen (the overworld pause screen restores the gear display by it).
  // The world's own: it keeps its last value across scenes.
  static inline const WorldLocal<bool> isTransmissionAutomatic;

  engine::Ref<engine::GameObject> PlayerObject;
  engine::Ref<engine::Rigidbody> playerRigidBody;
  engine::Ref<Drivetrain> drivetrain;
  std::vector<engine::Ref<engine::AudioSource>> carAudioSources;
  engine::Ref<engine::Text> gearDisplay;
  engine::Ref<engine::GameObject> gearDisplayObject;
  // The pose of the scene's car marker, kept for ghost cars.
  engine::Vec3 spawnPosition{0.0f};
  engine::Quat spawnRotation = engine::Identity();
  bool hasSpawnPose = false;

 protected:
  void SetAudioMuted(bool muted);

 private:
  struct Pose {
    engine::Vec3 position;
    engine::Quat rotation;
  };
  Pose SpawnPose(bool ghost);
  static Pose OverworldPose(const char* caller);
  bool gearDisplaySearched_ = false;
};

}  // namespace game
