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
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/vehicle/setup/SetupKeys.h"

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
  // Empties the message, gathers the parts and loads the text from `path` (set here); false, with
  // the message set, when there is no text to work on.
  bool OpenText(bool checkIfNotExist, std::string& path);
  // The sections of one group of keys with the parts their keys land in, in text order. The reader
  // fills one input source (axis, else mouse); the writer writes every source the car has.
  std::vector<std::pair<std::string, SetupKeys::Parts>> Sections(SetupKeys::Group group, bool reading);
  // Reads every key of the group, section by section, where the text has the section.
  void ReadSections(SetupKeys::Group group);
  void ReadSection(SetupKeys::Group group, const std::string& section, SetupKeys::Parts& parts);
  // One key: an absent or empty value keeps the field; a value that does not parse keeps it too
  // and logs a warning. True when the value was stored.
  bool Read(const SetupKeys::Key& key, std::string_view name, const std::string& section, SetupKeys::Parts& parts);
  void WriteSections(SetupKeys::Group group);

  // The load steps with rules of their own.
  void LoadEngineData();
  void ApplyDifficulty();
  void LoadControllerTypeData();
  void LoadControllersData();

  bool engineApplied_ = false;
};

}  // namespace game
