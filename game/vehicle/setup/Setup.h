#pragma once
// The car-setup text's component: when the car starts it overwrites the car's tuning from one
// setup text (the built-in resource "CarSetup/r34", or with `canSaveFile` the file `filePath`):
// body, engine, gearbox, suspensions, brakes, tyres, wheels, wings, input source and driver aids,
// surface materials, drift assist, fuel tanks and force feedback, in that order. Three of the
// player's settings are folded in while loading: difficulty (engine power, final drive, top
// gear), steering sensitivity and steer assist.
//
// The drivetrain waits for it: while an enabled Setup is still loading (`loadingSetup`), the
// engine's figures are not computed. Loading always ends with `loadingSetup` false, whatever the
// text holds. `SaveSetup` writes the current tuning back into the text and stores it; it is an
// authoring operation that the game never calls.
//
// A file path names a file inside the persistent data folder (`usePersistentDataPath`) or inside
// the resources; it is joined with "/" and may not leave that folder.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class Drivetrain;
class CarDynamics;
class ForceFeedback;
class Arcader;
class AerodynamicResistance;
class Axles;
struct Axle;
class AxisCarController;
class MouseCarController;
class CarController;
class FuelTank;
class Wing;
class Wheel;

class Setup : public engine::Behaviour {
 public:
  // Applied before the car's other parts start, so they start from the text's values.
  int ExecutionOrder() const override { return -100; }
  void Awake() override;
  void Start() override;

  void LoadSetup();
  void SaveSetup();
  // Applies a whole setup text (the load sequence without the file access).
  void ApplySetupText(std::string text);

  std::string LoadValue(std::string_view parameter, std::string_view section) const;
  void SaveValue(std::string_view parameter, std::string_view value, std::string_view section);
  bool LoadFromFile(const std::string& path, bool checkIfNotExist);
  bool SaveToFile(const std::string& path);
  void SetComponent();
  // The file's path: `filePath` inside the persistent data folder or the resources; empty when
  // `filePath` is empty or would leave that folder.
  std::string FilePath() const;

  static constexpr const char* kResourcePath = "CarSetup/r34";

  std::string setupFileText;
  std::vector<std::string> dataLines;
  engine::Ref<Drivetrain> drivetrain;
  engine::Ref<CarDynamics> cardynamics;
  engine::Ref<ForceFeedback> forceFeedback;
  engine::Ref<Arcader> arcader;
  engine::Ref<AerodynamicResistance> aerodynamicResistance;
  engine::Ref<Axles> axles;
  engine::Ref<AxisCarController> axisCarController;
  engine::Ref<MouseCarController> mouseCarController;
  std::vector<engine::Ref<FuelTank>> fuelTanks;  // On the car and its children, hierarchy order
  std::vector<engine::Ref<Wing>> wings;          // On the car and its children, hierarchy order
  bool loadingSetup = false;  // True from creation until the text has been applied
  bool savingSetup = false;   // True while SaveSetup writes
  std::string filePath;       // Empty: no setup
  bool usePersistentDataPath = false;
  bool canSaveFile = false;   // False: the built-in resource; true: the file
  std::string value;          // The last value looked up
  std::string message;        // Error of the current load or save

 private:
  // The groups of the text, in load order.
  void LoadBodyData();
  void LoadEngineData();
  void LoadTransmissionData();
  void ApplyDifficulty();
  void LoadSuspensionsData();
  void LoadBrakesData();
  void LoadTiresData();
  void LoadTireType(const std::string& value, Axle& axle);
  void LoadWheelsData();
  void LoadWheelData(Wheel* wheel, const std::string& name);
  void LoadWingsData();
  void LoadControllerTypeData();
  void LoadControllersData();
  void LoadControllerData(CarController& controller, std::string_view kind);
  void LoadPhysicMaterialsData();
  void LoadArcaderData();
  void LoadFuelTanksData();
  void LoadForceFeedBackData();

  void SaveBodyData();
  void SaveEngineData();
  void SaveTransmissionData();
  void SaveSuspensionsData();
  void SaveBrakesData();
  void SaveTiresData();
  void SaveWheelsData();
  void SaveWingsData();
  void SaveControllerTypeData();
  void SaveControllersData();
  void SaveControllerData(CarController& controller, std::string_view kind);
  void SavePhysicMaterialsData();
  void SaveArcaderData();
  void SaveFuelTanksData();
  void SaveForceFeedBackData();

  // Typed reads: an absent or empty value keeps the target; a value that does not parse keeps
  // it too and logs a warning.
  bool Read(std::string_view section, std::string_view key, float& target);
  bool Read(std::string_view section, std::string_view key, int32_t& target);
  bool Read(std::string_view section, std::string_view key, bool& target);
  bool Read(std::string_view section, std::string_view key, engine::Vec3& target);
  void WarnBadValue(std::string_view section, std::string_view key, std::string_view raw) const;
  void Write(std::string_view section, std::string_view key, float v);
  void Write(std::string_view section, std::string_view key, int32_t v);
  void Write(std::string_view section, std::string_view key, bool v);
  void Write(std::string_view section, std::string_view key, const engine::Vec3& v);

  // The car body's centre of mass and input source, through the car body.
  void ApplyCenterOfMass(const engine::Vec3& position);
  void ApplyController();

  bool engineApplied_ = false;
};

}  // namespace game
