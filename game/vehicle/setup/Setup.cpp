// Reading and writing the car-setup text.

#include "game/vehicle/setup/Setup.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Files.h"
#include "game/vehicle/body/AerodynamicResistance.h"
#include "game/vehicle/assist/Arcader.h"
#include "game/vehicle/control/AxisCarController.h"
#include "game/vehicle/body/Axles.h"
#include "game/vehicle/body/CarDynamics.h"
#include "game/vehicle/drivetrain/Drivetrain.h"
#include "game/vehicle/control/ForceFeedback.h"
#include "game/vehicle/body/FuelTank.h"
#include "game/vehicle/control/MouseCarController.h"
#include "game/vehicle/setup/SetupText.h"
#include "game/vehicle/VehicleServices.h"
#include "game/vehicle/wheel/Wheel.h"
#include "game/vehicle/body/Wing.h"

namespace game {

namespace st = SetupText;

namespace {

using SetupKeys::Group;
using SetupKeys::Key;
using SetupKeys::Parts;

// The axles of the car with their section names: "frontAxle", "rearAxle", "otherAxle<n>".
template <class F>
void ForEachNamedAxle(Axles& axles, F&& f) {
  f(axles.frontAxle, std::string("frontAxle"));
  f(axles.rearAxle, std::string("rearAxle"));
  // Numbered from 1, so otherAxles[0] is "otherAxle1".
  for (size_t k = 0; k < axles.otherAxles.size(); ++k) f(axles.otherAxles[k], "otherAxle" + std::to_string(k + 1));
}

std::string_view SurfaceName(SurfaceType s) {
  switch (s) {
    case SurfaceType::track: return "track";
    case SurfaceType::grass: return "grass";
    case SurfaceType::sand: return "sand";
    case SurfaceType::offroad: return "offroad";
    case SurfaceType::oil: return "oil";
  }
  // A value the switch doesn't list is named as track.
  return "track";
}

// One section per part of a list, numbered from 1 after `prefix` ("wing1", "fuelTank-2" ...).
template <class T>
void AddNumbered(std::vector<std::pair<std::string, Parts>>& out, const std::string& prefix,
                 const std::vector<engine::Ref<T>>& list, T* Parts::*slot) {
  for (size_t k = 0; k < list.size(); ++k) {
    // A part that is gone is skipped but still uses up its number, so the third wing stays "wing3"
    // when the second is missing.
    if (T* part = list[k].get()) {
      Parts parts;
      parts.*slot = part;
      out.emplace_back(prefix + std::to_string(k + 1), parts);
    }
  }
}

// The groups in the writer's order: as they first appear in the table.
std::vector<Group> WriterGroups() {
  std::vector<Group> groups;
  for (const Key& key : SetupKeys::Table()) {
    if (std::find(groups.begin(), groups.end(), key.group) == groups.end()) groups.push_back(key.group);
  }
  return groups;
}

}  // namespace

// The flag goes up here, before Start, so that parts which look at it in between already see a
// load pending.
void Setup::Awake() {
  loadingSetup = true;
  SetComponent();
}

// The flag raised in Awake has to come down on both paths, or the drivetrain would go on waiting.
// An empty filePath also turns off loading of the built-in resource, although that resource has a
// path of its own.
void Setup::Start() {
  if (!filePath.empty()) {
    LoadSetup();
  } else {
    loadingSetup = false;
  }
}

// Runs in Awake and again before each load or save from file. The two lists are emptied first so
// that a repeat doesn't enter the same tanks and wings twice. Parts the car lacks leave an empty
// reference, which the section and key code tests for.
void Setup::SetComponent() {
  engine::GameObject* go = gameObject();
  drivetrain = go->GetComponent<Drivetrain>();
  cardynamics = go->GetComponent<CarDynamics>();
  forceFeedback = go->GetComponent<ForceFeedback>();
  arcader = go->GetComponent<Arcader>();
  aerodynamicResistance = go->GetComponent<AerodynamicResistance>();
  axles = go->GetComponent<Axles>();
  axisCarController = go->GetComponent<AxisCarController>();
  mouseCarController = go->GetComponent<MouseCarController>();
  fuelTanks.clear();
  for (FuelTank* t : go->GetComponentsInChildren<FuelTank>(true)) fuelTanks.emplace_back(t);
  wings.clear();
  for (Wing* w : go->GetComponentsInChildren<Wing>(true)) wings.emplace_back(w);
}

std::string Setup::FilePath() const {
  // The empty result is the refusal signal: LoadFromFile, when it works on a file, and SaveToFile
  // both turn it into a message.
  if (filePath.empty() || !engine::Resources::IsSafeRelativePath(filePath)) return {};
  std::string folder = usePersistentDataPath ? engine::Application::persistentDataPath().string()
                                             : (engine::Resources::AssetRoot() / "Resources").string();
  return folder + "/" + filePath;
}

std::string Setup::LoadValue(std::string_view parameter, std::string_view section) const {
  return st::LoadValue(setupFileText, parameter, section);
}

// Changes the text in memory; nothing reaches the disk until SaveToFile.
void Setup::SaveValue(std::string_view parameter, std::string_view v, std::string_view section) {
  st::SaveValue(setupFileText, parameter, v, section);
}

bool Setup::LoadFromFile(const std::string& path, bool checkIfNotExist) {
  if (!canSaveFile) {
    std::optional<std::string> text = engine::Resources::LoadText(kResourcePath);
    if (!text) return false;
    setupFileText = std::move(*text);
    return true;
  }
  if (path.empty()) {
    message = "(file path '" + filePath + "' is not a file inside the data folder)";
    return false;
  }
  // With an error code, exists reports a failed lookup as false instead of throwing, so such a
  // failure is handled like a missing file.
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::optional<std::string> text = engine::Files::ReadAll(path);
    if (!text) {
      message = "(file '" + path + "' couldn't be read)";
      return false;
    }
    setupFileText = std::move(*text);
    return true;
  }
  // Loading passes true and fails here. Saving passes false, and the missing file then counts as
  // success with setupFileText left as it was.
  if (checkIfNotExist) {
    message = "(file '" + path + "' couldn't be found)";
    return false;
  }
  return true;
}

bool Setup::SaveToFile(const std::string& path) {
  if (path.empty()) {
    message = "(file path '" + filePath + "' is not a file inside the data folder)";
    return false;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) engine::Log::Info("Rolvex: file '" + path + "' not found, creating it");
  if (!engine::Files::WriteAtomically(path, setupFileText)) {
    message = "(file '" + path + "' couldn't be written)";
    return false;
  }
  return true;
}

bool Setup::OpenText(bool checkIfNotExist, std::string& path) {
  // Callers take a non-empty message as the sign of an error, so one left from an earlier run must
  // go first.
  message.clear();
  SetComponent();
  path = FilePath();
  if (filePath.empty()) {
    message = "(file path empty)";
    return false;
  }
  return LoadFromFile(path, checkIfNotExist);
}

void Setup::LoadSetup() {
  loadingSetup = true;
  std::string path;
  if (OpenText(true, path)) ApplySetupText(setupFileText);
  if (!message.empty()) engine::Log::Error("Rolvex: error during setup loading " + message);
  loadingSetup = false;
}

// Works on the parts SetComponent gathered earlier and doesn't gather them itself. The order of
// the steps matters for the gearbox, the difficulty and the input source; a section the text lacks
// is not read.
void Setup::ApplySetupText(std::string text) {
  loadingSetup = true;
  setupFileText = std::move(text);
  // Cleared so that a text without an engine section doesn't get the difficulty applied because of
  // an earlier text.
  engineApplied_ = false;
  ReadSections(Group::body);
  // Tested here because LoadEngineData drops the current torque curve before it reads a new one.
  if (st::HasSection(setupFileText, "engine")) LoadEngineData();
  // The gear count sizes the ratio array before the ratios are read.
  ReadSections(Group::gears);
  ReadSections(Group::transmission);
  // After the gearbox: a gear count there replaces the ratio array, top gear included.
  if (engineApplied_) ApplyDifficulty();
  ReadSections(Group::suspensions);
  ReadSections(Group::axleBrakes);
  ReadSections(Group::brakes);
  ReadSections(Group::tires);
  ReadSections(Group::wheels);
  ReadSections(Group::wings);
  // Has to come before the controller keys: choosing another input source can change which
  // component those keys are stored in.
  if (st::HasSection(setupFileText, "controllerType")) LoadControllerTypeData();
  LoadControllersData();
  ReadSections(Group::physicMaterials);
  ReadSections(Group::arcader);
  ReadSections(Group::fuelTank);
  ReadSections(Group::forcefeedback);
  engine::Log::Info("Car loaded succesfully");
  loadingSetup = false;
}

// --- The sections and their keys ---

std::vector<std::pair<std::string, Parts>> Setup::Sections(Group group, bool reading) {
  std::vector<std::pair<std::string, Parts>> out;
  auto add = [&](std::string section, Parts parts) { out.emplace_back(std::move(section), parts); };
  CarDynamics* cd = cardynamics.get();
  Drivetrain* d = drivetrain.get();
  Axles* a = axles.get();
  switch (group) {
    case Group::body:
      // Some of these parts may be null. The section is still listed, and a key whose own part is
      // missing is passed over through its getter.
      add("body", {.body = GetComponent<engine::Rigidbody>(), .dynamics = cd, .aero = aerodynamicResistance.get()});
      break;
    // Three groups share the one [engine] section, so that LoadEngineData can read the limits,
    // then the curve, then the rest at separate moments.
    case Group::enginePower:
    case Group::engineLimits:
    case Group::engine:
      if (d) add("engine", {.drivetrain = d});
      break;
    // Two groups on one section again: the reader takes the gear keys first, then the remaining
    // gearbox keys.
    case Group::transmission:
    case Group::gears:
      if (d) add("transmission", {.drivetrain = d});
      break;
    case Group::suspensions:
    case Group::axleBrakes:
    case Group::tires: {
      const char* prefix = group == Group::suspensions ? "suspensions-" : group == Group::tires ? "tires-" : "brakes-";
      // Parts holds the address of the car's own axle, so a stored value lands on the car
      // directly. The result must not outlive a change to the axle list. Names come out as
      // "suspensions-frontAxle" or "brakes-otherAxle1".
      if (a) ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) { add(prefix + name, {.axle = &axle}); });
      break;
    }
    case Group::brakes:
      add("brakes", {.dynamics = cd});
      break;
    case Group::wheels:
      if (a) {
        ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
          if (Wheel* w = axle.leftWheel.get()) add("wheels-" + name + "-left", {.wheel = w});
          if (Wheel* w = axle.rightWheel.get()) add("wheels-" + name + "-right", {.wheel = w});
        });
      }
      break;
    case Group::wings:
      AddNumbered(out, "wing", wings, &Parts::wing);
      break;
    case Group::controllerType:
      add("controllerType", {.dynamics = cd});
      break;
    case Group::controller:
      // The reader fills the axis source, or the mouse source when the car has no axis source;
      // the writer writes every source the car has.
      if (AxisCarController* axis = axisCarController.get()) add("axisController", {.controller = axis});
      if (MouseCarController* mouse = mouseCarController.get(); mouse && (!reading || out.empty())) {
        add("mouseController", {.controller = mouse});
      }
      break;
    case Group::physicMaterials:
      if (cd) {
        // Taken by reference, because &m must point at the car's material and not at a loop copy.
        // Two materials with the same surface type share a section name.
        for (MyPhysicMaterial& m : cd->physicMaterials) {
          add("physicMaterials-" + std::string(SurfaceName(m.surfaceType)), {.material = &m});
        }
      }
      break;
    case Group::arcader:
      if (Arcader* arc = arcader.get()) add("arcader", {.arcader = arc});
      break;
    case Group::fuelTank:
      AddNumbered(out, "fuelTank-", fuelTanks, &Parts::tank);
      break;
    case Group::forcefeedback:
      // Both parts are needed: the "enabled" key lives on the car body, the other keys on the
      // force feedback component. Without that component the section is left out, "enabled"
      // included.
      if (ForceFeedback* ff = forceFeedback.get()) add("forcefeedback", {.dynamics = cd, .forceFeedback = ff});
      break;
  }
  // Setters see nothing but the Parts, so the file name goes along for their warnings.
  for (auto& section : out) section.second.filePath = filePath;
  return out;
}

void Setup::ReadSections(Group group) {
  // The section list is made afresh on each call, so it follows references that an earlier load
  // step has replaced.
  for (auto& [section, parts] : Sections(group, true)) ReadSection(group, section, parts);
}

void Setup::ReadSection(Group group, const std::string& section, Parts& parts) {
  if (!st::HasSection(setupFileText, section)) return;
  for (const Key& key : SetupKeys::Table()) {
    // The getter doubles as the test that the target exists, because the setters use their part
    // without checking it. It is asked key by key, after the earlier keys were stored: with 5
    // gears the array has 7 entries, so "gear-ratio-6", at position 7, is skipped.
    if (key.group != group || !key.read || !key.get(parts)) continue;
    // When the old spelling gave a stored value, the current one is not looked at; when it was
    // absent or refused, the current one gets its turn.
    if (!key.oldName.empty() && Read(key, key.oldName, section, parts)) continue;
    Read(key, key.name, section, parts);
  }
}

bool Setup::Read(const Key& key, std::string_view name, const std::string& section, Parts& parts) {
  value = LoadValue(name, section);
  // This is a view into the member value, so value must not change until the warning below has
  // used it.
  std::string_view text = st::Trim(value);
  // Comes before parsing, so an absent key or the keep text is passed over without a warning.
  if (text.empty() || (!key.keepText.empty() && text == key.keepText)) return false;
  std::optional<SetupKeys::Value> v = SetupKeys::Parse(key.form, value);
  if (!v || (key.valid && !key.valid(*v))) {
    engine::Log::Warning("Rolvex: value \"" + std::string(text) + "\" of " + std::string(name) + " in [" + section +
                         "] of setup file \"" + filePath + "\" is not valid");
    return false;
  }
  key.set(parts, *v);
  return true;
}

// The read flag isn't consulted here, so write-only keys are written too. A getter without a value
// means there is nothing to save, and an old spelling is not written back.
void Setup::WriteSections(Group group) {
  for (auto& [section, parts] : Sections(group, false)) {
    for (const Key& key : SetupKeys::Table()) {
      if (key.group != group) continue;
      if (std::optional<SetupKeys::Value> v = key.get(parts)) SaveValue(key.name, SetupKeys::Format(*v), section);
    }
  }
}

// --- The load steps with rules of their own ---

void Setup::LoadEngineData() {
  Drivetrain* d = drivetrain.get();
  if (!d) return;
  // Lets ApplySetupText run the difficulty step later, once the gearbox has been read.
  engineApplied_ = true;
  // The limits come first because the curve below fills in maxRPM only when it is still 0 after
  // this read.
  ReadSections(Group::engineLimits);

  // An earlier text's curve must not count for this one; both are set again only if valid rows
  // remain.
  d->engineTorqueFromFile = false;
  d->torqueRPMValuesLen = 0;
  dataLines.clear();
  // The bound includes the text's size so that the empty piece after a final line feed is kept:
  // "a\nb\n" gives "a", "b" and "". The last piece sets start to size + 1, which ends the loop.
  for (size_t start = 0; start <= setupFileText.size();) {
    size_t lf = setupFileText.find('\n', start);
    if (lf == std::string::npos) lf = setupFileText.size();
    dataLines.push_back(setupFileText.substr(start, lf - start));
    start = lf + 1;
  }
  std::vector<std::array<float, 2>> rows = st::TorqueCurve(setupFileText);
  // A row outside the engine speeds a text may give is left out, with the reader's warning.
  std::erase_if(rows, [&](const std::array<float, 2>& row) {
    if (SetupKeys::ValidRPM(row[0])) return false;
    engine::Log::Warning("Rolvex: value \"" + st::FormatFloat(row[0]) + "," + st::FormatFloat(row[1]) +
                         "\" of torque-curve in [engine] of setup file \"" + filePath + "\" is not valid");
    return true;
  });
  if (!rows.empty()) {
    d->torqueRPMValues = rows;
    d->torqueRPMValuesLen = static_cast<int32_t>(rows.size());
    if (d->maxRPM == 0.0f) {
      // Searches backwards for the last row that still has torque. With rows 1000/200, 7000/150
      // and 8000/0, maxRPM becomes 7000.
      for (size_t k = rows.size(); k-- > 0;) {
        if (rows[k][1] > 0.0f) {
          d->maxRPM = rows[k][0];
          break;
        }
      }
    }
  }
  d->engineTorqueFromFile = d->torqueRPMValuesLen > 0;

  // The power and torque peaks are read only without a curve; with one, these keys in the text are
  // ignored.
  if (!d->engineTorqueFromFile) ReadSections(Group::enginePower);
  ReadSections(Group::engine);
}

void Setup::ApplyDifficulty() {
  Drivetrain* d = drivetrain.get();
  // An engine running on the file's torque curve is left alone by the difficulty table.
  if (!d || d->engineTorqueFromFile) return;
  int32_t difficulty = VehicleServices::Get().GetInt("GAME_SETTINGS_DIFFICULTY", 1);
  ApplyDifficultyTable(*d, difficulty);
}

// Whatever the text holds, the car body applies its input source again.
void Setup::LoadControllerTypeData() {
  CarDynamics* cd = cardynamics.get();
  if (!cd) return;
  ReadSections(Group::controllerType);
  // Passes the controller the body holds after the read, which is the former one when the text
  // names none or an unknown one.
  cd->SetController(CarDynamics::ControllerName(cd->controller));
  // The input source may have changed.
  axisCarController = GetComponent<AxisCarController>();
  mouseCarController = GetComponent<MouseCarController>();
}

void Setup::LoadControllersData() {
  for (auto& [section, parts] : Sections(Group::controller, true)) {
    ReadSection(Group::controller, section, parts);
    // The player's steering sensitivity 0..9: 4 keeps the text's sweep, 0 slows it to x1.4, 9
    // speeds it to x0.5.
    float sensitivity = static_cast<float>(VehicleServices::Get().GetInt("GAME_SETTINGS_STEERING_SENSITIVITY", 4));
    // Applied to whatever steerTime holds after the read. Sensitivity 6 gives 2 - (0.7 + 0.5) =
    // 0.8, so 0.5 becomes 0.4. The pointer can't be null, as Sections lists this group only for a
    // source it found.
    parts.controller->steerTime *= 2.0f - ((sensitivity + 1.0f) / 10.0f + 0.5f);
  }
}

// --- Writer ---

void Setup::SaveSetup() {
  std::string path;
  // A missing file starts from the current text.
  if (OpenText(false, path)) {
    savingSetup = true;
    // Runs after OpenText has put the file's text in place, so the car's values go into that text
    // rather than into one left from before.
    for (Group group : WriterGroups()) WriteSections(group);
    if (SaveToFile(path)) engine::Log::Info("Rolvex: setup saved succesfully in the file '" + path + "'");
  }
  // Covers a failure to open as well as a failure to write, since both leave their reason in
  // message.
  if (!message.empty()) engine::Log::Error("Rolvex: error during setup saving " + message);
  savingSetup = false;
}

}  // namespace game
