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

// The largest gear count a text may ask for (the writer writes at most 20 ratios).
constexpr int32_t kMaxGears = 20;

// The axles of the car with their section names: "frontAxle", "rearAxle", "otherAxle<n>".
template <class F>
void ForEachNamedAxle(Axles& axles, F&& f) {
  f(axles.frontAxle, std::string("frontAxle"));
  f(axles.rearAxle, std::string("rearAxle"));
  for (size_t k = 0; k < axles.otherAxles.size(); ++k) f(axles.otherAxles[k], "otherAxle" + std::to_string(k + 1));
}

std::string_view TransmissionName(Drivetrain::Transmissions t) {
  switch (t) {
    case Drivetrain::Transmissions::RWD: return "RWD";
    case Drivetrain::Transmissions::FWD: return "FWD";
    case Drivetrain::Transmissions::AWD: return "AWD";
    case Drivetrain::Transmissions::XWD: return "XWD";
  }
  return "RWD";
}

std::string_view SurfaceName(SurfaceType s) {
  switch (s) {
    case SurfaceType::track: return "track";
    case SurfaceType::grass: return "grass";
    case SurfaceType::sand: return "sand";
    case SurfaceType::offroad: return "offroad";
    case SurfaceType::oil: return "oil";
  }
  return "track";
}

}  // namespace

void Setup::Awake() {
  loadingSetup = true;
  SetComponent();
}

void Setup::Start() {
  if (!filePath.empty()) {
    LoadSetup();
  } else {
    loadingSetup = false;
  }
}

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
  if (filePath.empty() || !engine::Resources::IsSafeRelativePath(filePath)) return {};
  std::string folder = usePersistentDataPath ? engine::Application::persistentDataPath().string()
                                             : (engine::Resources::AssetRoot() / "Resources").string();
  return folder + "/" + filePath;
}

std::string Setup::LoadValue(std::string_view parameter, std::string_view section) const {
  return st::LoadValue(setupFileText, parameter, section);
}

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

void Setup::LoadSetup() {
  loadingSetup = true;
  message.clear();
  SetComponent();
  std::string path = FilePath();
  if (filePath.empty()) {
    message = "(file path empty)";
  } else if (LoadFromFile(path, true)) {
    ApplySetupText(setupFileText);
  }
  if (!message.empty()) engine::Log::Error("Rolvex: error during setup loading " + message);
  loadingSetup = false;
}

void Setup::ApplySetupText(std::string text) {
  loadingSetup = true;
  setupFileText = std::move(text);
  engineApplied_ = false;
  if (st::HasSection(setupFileText, "body")) LoadBodyData();
  if (st::HasSection(setupFileText, "engine")) LoadEngineData();
  if (st::HasSection(setupFileText, "transmission")) LoadTransmissionData();
  // After the gearbox: a gear count there replaces the ratio array, top gear included.
  if (engineApplied_) ApplyDifficulty();
  LoadSuspensionsData();
  LoadBrakesData();
  LoadTiresData();
  LoadWheelsData();
  LoadWingsData();
  if (st::HasSection(setupFileText, "controllerType")) LoadControllerTypeData();
  LoadControllersData();
  LoadPhysicMaterialsData();
  if (st::HasSection(setupFileText, "arcader")) LoadArcaderData();
  LoadFuelTanksData();
  if (st::HasSection(setupFileText, "forcefeedback")) LoadForceFeedBackData();
  engine::Log::Info("Car loaded succesfully");
  loadingSetup = false;
}

// --- Typed reads and writes ---

void Setup::WarnBadValue(std::string_view section, std::string_view key, std::string_view raw) const {
  engine::Log::Warning("Rolvex: value \"" + std::string(st::Trim(raw)) + "\" of " + std::string(key) + " in [" +
                       std::string(section) + "] of setup file \"" + filePath + "\" is not valid");
}

bool Setup::Read(std::string_view section, std::string_view key, float& target) {
  value = LoadValue(key, section);
  if (st::Trim(value).empty()) return false;
  if (std::optional<float> v = st::ParseFloat(value)) {
    target = *v;
    return true;
  }
  WarnBadValue(section, key, value);
  return false;
}

bool Setup::Read(std::string_view section, std::string_view key, int32_t& target) {
  value = LoadValue(key, section);
  if (st::Trim(value).empty()) return false;
  if (std::optional<int32_t> v = st::ParseInt(value)) {
    target = *v;
    return true;
  }
  WarnBadValue(section, key, value);
  return false;
}

bool Setup::Read(std::string_view section, std::string_view key, bool& target) {
  value = LoadValue(key, section);
  if (st::Trim(value).empty()) return false;
  if (std::optional<bool> v = st::ParseBool(value)) {
    target = *v;
    return true;
  }
  WarnBadValue(section, key, value);
  return false;
}

bool Setup::Read(std::string_view section, std::string_view key, engine::Vec3& target) {
  value = LoadValue(key, section);
  if (st::Trim(value).empty()) return false;
  if (std::optional<engine::Vec3> v = st::ParseVector(value)) {
    target = *v;
    return true;
  }
  WarnBadValue(section, key, value);
  return false;
}

void Setup::Write(std::string_view section, std::string_view key, float v) { SaveValue(key, st::FormatFloat(v), section); }
void Setup::Write(std::string_view section, std::string_view key, int32_t v) {
  SaveValue(key, std::to_string(v), section);
}
void Setup::Write(std::string_view section, std::string_view key, bool v) { SaveValue(key, st::FormatBool(v), section); }
void Setup::Write(std::string_view section, std::string_view key, const engine::Vec3& v) {
  SaveValue(key, st::FormatVector(v), section);
}

// --- The car body's hooks ---

void Setup::ApplyCenterOfMass(const engine::Vec3& position) {
  if (CarDynamics* cd = cardynamics.get()) cd->SetCenterOfMass(position);
}

void Setup::ApplyController() {
  if (CarDynamics* cd = cardynamics.get()) cd->SetController(CarDynamics::ControllerName(cd->controller));
}

// --- Load groups ---

void Setup::LoadBodyData() {
  if (engine::Rigidbody* rb = GetComponent<engine::Rigidbody>()) {
    float mass = rb->mass();
    if (Read("body", "weight", mass)) rb->SetMass(mass);
  }
  if (CarDynamics* cd = cardynamics.get()) {
    Read("body", "weightRepartition", cd->frontRearWeightRepartition);
    engine::Vec3 com{0.0f};
    if (Read("body", "centerOfMass", com)) ApplyCenterOfMass(com);
    Read("body", "inertiaFactor", cd->inertiaFactor);
  }
  if (AerodynamicResistance* aero = aerodynamicResistance.get()) {
    Read("body", "dragCoefficent", aero->Cx);
    Read("body", "dragArea", aero->Area);
  }
}

void Setup::LoadEngineData() {
  Drivetrain* d = drivetrain.get();
  if (!d) return;
  engineApplied_ = true;
  const char* s = "engine";
  Read(s, "minRPM", d->minRPM);
  Read(s, "maxRPM", d->maxRPM);

  d->engineTorqueFromFile = false;
  d->torqueRPMValuesLen = 0;
  dataLines.clear();
  for (size_t start = 0; start <= setupFileText.size();) {
    size_t lf = setupFileText.find('\n', start);
    if (lf == std::string::npos) lf = setupFileText.size();
    dataLines.push_back(setupFileText.substr(start, lf - start));
    start = lf + 1;
  }
  std::vector<std::array<float, 2>> rows = st::TorqueCurve(setupFileText);
  if (!rows.empty()) {
    d->torqueRPMValues = rows;
    d->torqueRPMValuesLen = static_cast<int32_t>(rows.size());
    if (d->maxRPM == 0.0f) {
      for (size_t k = rows.size(); k-- > 0;) {
        if (rows[k][1] > 0.0f) {
          d->maxRPM = rows[k][0];
          break;
        }
      }
    }
  }
  d->engineTorqueFromFile = d->torqueRPMValuesLen > 0;

  if (!d->engineTorqueFromFile) {
    Read(s, "maxPower", d->maxPower);
    Read(s, "maxPowerRPM", d->maxPowerRPM);
    Read(s, "maxTorque", d->maxTorque);
    Read(s, "maxTorqueRPM", d->maxTorqueRPM);
  }
  Read(s, "canStall", d->canStall);
  Read(s, "revLimiter", d->revLimiter);
  Read(s, "revLimiterTime", d->revLimiterTime);
  Read(s, "engineInertia", d->engineInertia);
  Read(s, "engineFrictionFactor", d->engineFrictionFactor);
  Read(s, "engineOrientation", d->engineOrientation);
  float f = d->fuelConsumptionAtCostantSpeed();
  if (Read(s, "fuelConsumptionAtCostantSpeed", f)) d->SetFuelConsumptionAtCostantSpeed(f);
  f = d->fuelConsumptionSpeed();
  if (Read(s, "fuelConsumptionSpeed", f)) d->SetFuelConsumptionSpeed(f);
}

void Setup::ApplyDifficulty() {
  Drivetrain* d = drivetrain.get();
  if (!d || d->engineTorqueFromFile) return;
  int32_t difficulty = VehicleServices::Get().GetInt("GAME_SETTINGS_DIFFICULTY", 1);
  if (difficulty == 0) {
    d->maxPower = 370.0f;
    d->maxTorque = 370.0f;
    d->finalDriveRatio = 6.8f;
    if (!d->gearRatios.empty()) d->gearRatios.back() = 1.2f;
  } else if (difficulty == 1) {
    d->maxPower = 490.0f;
    d->maxTorque = 420.0f;
    d->finalDriveRatio = 5.8f;
  } else {
    d->maxPower = 600.0f;
    d->maxTorque = 510.0f;
    d->finalDriveRatio = 4.5f;
  }
}

void Setup::LoadTransmissionData() {
  Drivetrain* d = drivetrain.get();
  if (!d) return;
  const char* s = "transmission";
  std::string type(st::Trim(LoadValue("transmissionType", s)));
  if (type == "RWD") d->transmission = Drivetrain::Transmissions::RWD;
  if (type == "FWD") d->transmission = Drivetrain::Transmissions::FWD;
  if (type == "AWD") d->transmission = Drivetrain::Transmissions::AWD;

  int32_t gears = 0;
  if (Read(s, "gears", gears)) {
    if (gears >= 0 && gears <= kMaxGears) {
      d->gearRatios.assign(static_cast<size_t>(gears) + 2, 0.0f);
    } else {
      engine::Log::Warning("Rolvex: gears " + std::to_string(gears) + " in setup file \"" + filePath +
                           "\" is outside 0.." + std::to_string(kMaxGears) + "; the gear ratios are kept");
    }
  }
  if (!d->gearRatios.empty()) Read(s, "gear-ratio-r", d->gearRatios[0]);
  for (int k = 1; k <= kMaxGears; ++k) {
    if (static_cast<size_t>(k) + 1 < d->gearRatios.size()) {
      Read(s, "gear-ratio-" + std::to_string(k), d->gearRatios[static_cast<size_t>(k) + 1]);
    }
  }
  Read(s, "drivetrainInertia", d->drivetrainInertia);
  Read(s, "differentialLockCoefficient", d->differentialLockCoefficient);
  Read(s, "shifter", d->shifter);
  Read(s, "autoReverse", d->autoReverse);
  Read(s, "shiftDownRPM", d->shiftDownRPM);
  if (st::Trim(LoadValue("shiftUpRPM", s)) != "0") Read(s, "shiftUpRPM", d->shiftUpRPM);
  Read(s, "shiftTime", d->shiftTime);
  Read(s, "clutchMaxTorque", d->clutchMaxTorque);
  Read(s, "autoClutch", d->autoClutch);
  Read(s, "engageRPM", d->engageRPM);
  Read(s, "disengageRPM", d->disengageRPM);
}

void Setup::LoadSuspensionsData() {
  Axles* a = axles.get();
  if (!a) return;
  ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
    std::string s = "suspensions-" + name;
    if (!st::HasSection(setupFileText, s)) return;
    Read(s, "suspensionTravel", axle.suspensionTravel);
    Read(s, "suspensionRate", axle.suspensionRate);
    Read(s, "bumpRate", axle.bumpRate);
    Read(s, "reboundRate", axle.reboundRate);
    Read(s, "fastBumpFactor", axle.fastBumpFactor);
    Read(s, "fastReboundFactor", axle.fastReboundFactor);
    Read(s, "camber", axle.camber);
    Read(s, "antiRollBarRate", axle.antiRollBarRate);
    Read(s, "maxSteeringAngle", axle.maxSteeringAngle);
  });
}

void Setup::LoadBrakesData() {
  if (Axles* a = axles.get()) {
    ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
      std::string s = "brakes-" + name;
      if (!st::HasSection(setupFileText, s)) return;
      Read(s, "brakeFrictionTorque", axle.brakeFrictionTorque);
      Read(s, "handbrakeFrictionTorque", axle.handbrakeFrictionTorque);
    });
  }
  if (CarDynamics* cd = cardynamics.get()) {
    Read("brakes", "frontRearBrakeBalance", cd->frontRearBrakeBalance);
    Read("brakes", "frontRearHandBrakeBalance", cd->frontRearHandBrakeBalance);
  }
}

void Setup::LoadTireType(const std::string& raw, Axle& axle) {
  std::string name = st::ToLower(st::Trim(raw));
  if (name.empty()) return;
  CarDynamics::Tires tires;
  if (CarDynamics::TiresFromName(name, tires)) {
    axle.tires = tires;
  } else {
    engine::Log::Warning("Rolvex: tire type \"" + name + "\" in setup file \"" + filePath + "\" doesn't exist");
  }
}

void Setup::LoadTiresData() {
  Axles* a = axles.get();
  if (!a) return;
  ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
    std::string s = "tires-" + name;
    if (!st::HasSection(setupFileText, s)) return;
    value = LoadValue("tireType", s);
    LoadTireType(value, axle);
    Read(s, "forwardGripFactor", axle.forwardGripFactor);
    Read(s, "sidewaysGripFactor", axle.sidewaysGripFactor);
    Read(s, "tiresPressure", axle.tiresPressure);
    Read(s, "optimalTiresPressure", axle.optimalTiresPressure);
  });
}

void Setup::LoadWheelData(Wheel* wheel, const std::string& name) {
  if (!wheel || !st::HasSection(setupFileText, name)) return;
  Read(name, "mass", wheel->mass);
  Read(name, "radius", wheel->radius);
  Read(name, "rimRadius", wheel->rimRadius);
  Read(name, "width", wheel->width);
}

void Setup::LoadWheelsData() {
  Axles* a = axles.get();
  if (!a) return;
  ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
    LoadWheelData(axle.leftWheel.get(), "wheels-" + name + "-left");
    LoadWheelData(axle.rightWheel.get(), "wheels-" + name + "-right");
  });
}

void Setup::LoadWingsData() {
  for (size_t k = 0; k < wings.size(); ++k) {
    Wing* w = wings[k].get();
    std::string s = "wing" + std::to_string(k + 1);
    if (!w || !st::HasSection(setupFileText, s)) continue;
    Read(s, "dragCoefficient", w->dragCoefficient);
    Read(s, "angleOfAttack", w->angleOfAttack);
    Read(s, "area", w->area);
  }
}

void Setup::LoadControllerTypeData() {
  CarDynamics* cd = cardynamics.get();
  if (!cd) return;
  std::string name = st::ToLower(st::Trim(LoadValue("controller", "controllerType")));
  if (name == "axis") cd->controller = CarDynamics::Controller::axis;
  if (name == "mouse") cd->controller = CarDynamics::Controller::mouse;
  if (name == "mobile") cd->controller = CarDynamics::Controller::mobile;
  if (name == "external") cd->controller = CarDynamics::Controller::external;
  ApplyController();
  // The input source may have changed.
  axisCarController = GetComponent<AxisCarController>();
  mouseCarController = GetComponent<MouseCarController>();
}

void Setup::LoadControllerData(CarController& c, std::string_view kind) {
  std::string s = std::string(kind) + "Controller";
  Read(s, "smoothInput", c.smoothInput);
  Read(s, "throttleTime", c.throttleTime);
  Read(s, "throttleReleaseTime", c.throttleReleaseTime);
  Read(s, "maxThrottleInReverse", c.maxThrottleInReverse);
  Read(s, "brakesTime", c.brakesTime);
  Read(s, "brakesReleaseTime", c.brakesReleaseTime);
  Read(s, "steerTime", c.steerTime);
  // The player's steering sensitivity 0..9: 4 keeps the text's sweep, 0 slows it to x1.4, 9
  // speeds it to x0.5.
  float sensitivity = static_cast<float>(VehicleServices::Get().GetInt("GAME_SETTINGS_STEERING_SENSITIVITY", 4));
  c.steerTime *= 2.0f - ((sensitivity + 1.0f) / 10.0f + 0.5f);
  Read(s, "steerReleaseTime", c.steerReleaseTime);
  Read(s, "veloSteerTime", c.veloSteerTime);
  Read(s, "veloSteerReleaseTime", c.veloSteerReleaseTime);
  Read(s, "steerCorrectionFactor", c.steerCorrectionFactor);
  // The text only says the car has steer assistance; whether it is on is the player's setting.
  if (!st::Trim(LoadValue("steerAssistance", s)).empty()) {
    c.steerAssistance = VehicleServices::Get().GetInt("GAME_SETTINGS_STEER_ASSIST", 1) == 1;
  }
  Read(s, "SteerAssistanceMinVelocity", c.SteerAssistanceMinVelocity);
  Read(s, "TCS", c.TCS);
  Read(s, "TCSThreshold", c.TCSThreshold);
  Read(s, "TCSMinVelocity", c.TCSMinVelocity);
  Read(s, "ABS", c.ABS);
  Read(s, "ABSThreshold", c.ABSThreshold);
  Read(s, "ABSMinVelocity", c.ABSMinVelocity);
  Read(s, "ESP", c.ESP);
  Read(s, "ESPStrength", c.ESPStrength);
  Read(s, "ESPMinVelocity", c.ESPMinVelocity);
}

void Setup::LoadControllersData() {
  if (AxisCarController* c = axisCarController.get()) {
    LoadControllerData(*c, "axis");
  } else if (MouseCarController* m = mouseCarController.get()) {
    LoadControllerData(*m, "mouse");
  }
}

void Setup::LoadPhysicMaterialsData() {
  CarDynamics* cd = cardynamics.get();
  if (!cd) return;
  for (MyPhysicMaterial& m : cd->physicMaterials) {
    std::string s = "physicMaterials-" + std::string(SurfaceName(m.surfaceType));
    if (!st::HasSection(setupFileText, s)) continue;
    Read(s, "grip", m.grip);
    Read(s, "rollingFriction", m.rollingFriction);
    Read(s, "staticFriction", m.staticFriction);
    Read(s, "isSkidSmoke", m.isSkidSmoke);
    Read(s, "isSkidMark", m.isSkidMark);
    Read(s, "isDirty", m.isDirty);
  }
}

void Setup::LoadArcaderData() {
  Arcader* a = arcader.get();
  if (!a) return;
  bool on = a->enabled();
  if (Read("arcader", "enabled", on)) a->SetEnabled(on);
  Read("arcader", "minVelocity", a->minVelocity);
  Read("arcader", "overallStrength", a->overallStrength);
  Read("arcader", "COGHelperStrength", a->COGHelperStrength);
  Read("arcader", "torqueHelperStrength", a->torqueHelperStrength);
  Read("arcader", "gripHelperStrength", a->gripHelperStrength);
}

void Setup::LoadFuelTanksData() {
  for (size_t k = 0; k < fuelTanks.size(); ++k) {
    FuelTank* t = fuelTanks[k].get();
    std::string s = "fuelTank-" + std::to_string(k + 1);
    if (!t || !st::HasSection(setupFileText, s)) continue;
    float v = 0.0f;
    if (Read(s, "tankCapacity", v)) t->SetTankCapacity(v);
    if (Read(s, "currentFuel", v)) t->SetCurrentFuel(v);
    if (Read(s, "tankWeight", v)) t->SetTankWeight(v);
    if (Read(s, "fuelDensity", v)) t->SetFuelDensity(v);
  }
}

void Setup::LoadForceFeedBackData() {
  ForceFeedback* ff = forceFeedback.get();
  if (!ff) return;
  const char* s = "forcefeedback";
  if (CarDynamics* cd = cardynamics.get()) Read(s, "enabled", cd->enableForceFeedback);
  Read(s, "factor", ff->factor);
  Read(s, "multiplier", ff->multiplier);
  Read(s, "smoothingFactor", ff->smoothingFactor);
  Read(s, "clampValue", ff->clampValue);
  // The writer spells it with a capital B: read both, the old spelling first.
  if (!Read(s, "invertForcefeedback", ff->invertForceFeedback)) Read(s, "invertForceFeedback", ff->invertForceFeedback);
}

// --- Writer ---

void Setup::SaveSetup() {
  message.clear();
  SetComponent();
  std::string path = FilePath();
  if (filePath.empty()) {
    message = "(file path empty)";
  } else if (LoadFromFile(path, false)) {
    savingSetup = true;
    SaveBodyData();
    SaveEngineData();
    SaveTransmissionData();
    SaveSuspensionsData();
    SaveBrakesData();
    SaveTiresData();
    SaveWheelsData();
    SaveWingsData();
    SaveControllerTypeData();
    SaveControllersData();
    SavePhysicMaterialsData();
    SaveArcaderData();
    SaveFuelTanksData();
    SaveForceFeedBackData();
    if (SaveToFile(path)) engine::Log::Info("Rolvex: setup saved succesfully in the file '" + path + "'");
  }
  if (!message.empty()) engine::Log::Error("Rolvex: error during setup saving " + message);
  savingSetup = false;
}

void Setup::SaveBodyData() {
  engine::Rigidbody* rb = GetComponent<engine::Rigidbody>();
  if (rb) Write("body", "weight", rb->mass());
  if (CarDynamics* cd = cardynamics.get()) {
    Write("body", "weightRepartition", cd->frontRearWeightRepartition);
    engine::Transform* cog = transform().Find("COG");
    engine::Vec3 com = cog ? cog->localPosition() : rb ? rb->centerOfMass() : engine::Vec3(0.0f);
    Write("body", "centerOfMass", com);
    Write("body", "inertiaFactor", cd->inertiaFactor);
  }
  if (AerodynamicResistance* aero = aerodynamicResistance.get()) {
    Write("body", "dragCoefficent", aero->Cx);
    Write("body", "dragArea", aero->Area);
  }
}

void Setup::SaveEngineData() {
  Drivetrain* d = drivetrain.get();
  if (!d) return;
  const char* s = "engine";
  Write(s, "maxPower", d->maxPower);
  Write(s, "maxPowerRPM", d->maxPowerRPM);
  Write(s, "maxTorque", d->maxTorque);
  Write(s, "maxTorqueRPM", d->maxTorqueRPM);
  Write(s, "minRPM", d->minRPM);
  Write(s, "maxRPM", d->maxRPM);
  Write(s, "revLimiter", d->revLimiter);
  Write(s, "revLimiterTime", d->revLimiterTime);
  Write(s, "engineInertia", d->engineInertia);
  Write(s, "engineFrictionFactor", d->engineFrictionFactor);
  Write(s, "engineOrientation", d->engineOrientation);
  Write(s, "canStall", d->canStall);
  Write(s, "fuelConsumptionAtCostantSpeed", d->fuelConsumptionAtCostantSpeed());
  Write(s, "fuelConsumptionSpeed", d->fuelConsumptionSpeed());
}

void Setup::SaveTransmissionData() {
  Drivetrain* d = drivetrain.get();
  if (!d) return;
  const char* s = "transmission";
  SaveValue("transmissionType", TransmissionName(d->transmission), s);
  Write(s, "finalDriveRatio", d->finalDriveRatio);
  Write(s, "drivetrainInertia", d->drivetrainInertia);
  Write(s, "differentialLockCoefficient", d->differentialLockCoefficient);
  Write(s, "shifter", d->shifter);
  Write(s, "automatic", d->automatic);
  Write(s, "autoReverse", d->autoReverse);
  Write(s, "shiftDownRPM", d->shiftDownRPM);
  Write(s, "shiftUpRPM", d->shiftUpRPM);
  Write(s, "shiftTime", d->shiftTime);
  Write(s, "clutchMaxTorque", d->clutchMaxTorque);
  Write(s, "autoClutch", d->autoClutch);
  Write(s, "engageRPM", d->engageRPM);
  Write(s, "disengageRPM", d->disengageRPM);
  int32_t gears = std::clamp(static_cast<int32_t>(d->gearRatios.size()) - 2, 0, kMaxGears);
  Write(s, "gears", gears);
  if (!d->gearRatios.empty()) Write(s, "gear-ratio-r", d->gearRatios[0]);
  for (int32_t k = 1; k <= gears; ++k) Write(s, "gear-ratio-" + std::to_string(k), d->gearRatios[static_cast<size_t>(k) + 1]);
}

void Setup::SaveSuspensionsData() {
  Axles* a = axles.get();
  if (!a) return;
  ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
    std::string s = "suspensions-" + name;
    Write(s, "suspensionTravel", axle.suspensionTravel);
    Write(s, "suspensionRate", axle.suspensionRate);
    Write(s, "bumpRate", axle.bumpRate);
    Write(s, "reboundRate", axle.reboundRate);
    Write(s, "fastBumpFactor", axle.fastBumpFactor);
    Write(s, "fastReboundFactor", axle.fastReboundFactor);
    Write(s, "camber", axle.camber);
    Write(s, "antiRollBarRate", axle.antiRollBarRate);
    Write(s, "maxSteeringAngle", axle.maxSteeringAngle);
  });
}

void Setup::SaveBrakesData() {
  if (Axles* a = axles.get()) {
    ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
      std::string s = "brakes-" + name;
      Write(s, "brakeFrictionTorque", axle.brakeFrictionTorque);
      Write(s, "handbrakeFrictionTorque", axle.handbrakeFrictionTorque);
    });
  }
  if (CarDynamics* cd = cardynamics.get()) {
    Write("brakes", "frontRearBrakeBalance", cd->frontRearBrakeBalance);
    Write("brakes", "frontRearHandBrakeBalance", cd->frontRearHandBrakeBalance);
  }
}

void Setup::SaveTiresData() {
  Axles* a = axles.get();
  if (!a) return;
  ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
    std::string s = "tires-" + name;
    SaveValue("tireType", CarDynamics::TiresName(axle.tires), s);
    Write(s, "forwardGripFactor", axle.forwardGripFactor);
    Write(s, "sidewaysGripFactor", axle.sidewaysGripFactor);
    Write(s, "tiresPressure", axle.tiresPressure);
    Write(s, "optimalTiresPressure", axle.optimalTiresPressure);
  });
}

void Setup::SaveWheelsData() {
  Axles* a = axles.get();
  if (!a) return;
  auto save = [&](Wheel* w, const std::string& s) {
    if (!w) return;
    Write(s, "mass", w->mass);
    Write(s, "radius", w->radius);
    Write(s, "rimRadius", w->rimRadius);
    Write(s, "width", w->width);
  };
  ForEachNamedAxle(*a, [&](Axle& axle, const std::string& name) {
    save(axle.leftWheel.get(), "wheels-" + name + "-left");
    save(axle.rightWheel.get(), "wheels-" + name + "-right");
  });
}

void Setup::SaveWingsData() {
  for (size_t k = 0; k < wings.size(); ++k) {
    Wing* w = wings[k].get();
    if (!w) continue;
    std::string s = "wing" + std::to_string(k + 1);
    Write(s, "dragCoefficient", w->dragCoefficient);
    Write(s, "angleOfAttack", w->angleOfAttack);
    Write(s, "area", w->area);
  }
}

void Setup::SaveControllerTypeData() {
  if (CarDynamics* cd = cardynamics.get()) SaveValue("controller", CarDynamics::ControllerName(cd->controller), "controllerType");
}

void Setup::SaveControllerData(CarController& c, std::string_view kind) {
  std::string s = std::string(kind) + "Controller";
  Write(s, "smoothInput", c.smoothInput);
  Write(s, "throttleTime", c.throttleTime);
  Write(s, "throttleReleaseTime", c.throttleReleaseTime);
  Write(s, "maxThrottleInReverse", c.maxThrottleInReverse);
  Write(s, "brakesTime", c.brakesTime);
  Write(s, "brakesReleaseTime", c.brakesReleaseTime);
  Write(s, "steerTime", c.steerTime);
  Write(s, "steerReleaseTime", c.steerReleaseTime);
  Write(s, "veloSteerTime", c.veloSteerTime);
  Write(s, "veloSteerReleaseTime", c.veloSteerReleaseTime);
  Write(s, "steerCorrectionFactor", c.steerCorrectionFactor);
  Write(s, "steerAssistance", c.steerAssistance);
  Write(s, "SteerAssistanceMinVelocity", c.SteerAssistanceMinVelocity);
  Write(s, "TCS", c.TCS);
  Write(s, "TCSThreshold", c.TCSThreshold);
  Write(s, "TCSMinVelocity", c.TCSMinVelocity);
  Write(s, "ABS", c.ABS);
  Write(s, "ABSThreshold", c.ABSThreshold);
  Write(s, "ABSMinVelocity", c.ABSMinVelocity);
  Write(s, "ESP", c.ESP);
  Write(s, "ESPStrength", c.ESPStrength);
  Write(s, "ESPMinVelocity", c.ESPMinVelocity);
}

void Setup::SaveControllersData() {
  if (AxisCarController* c = axisCarController.get()) SaveControllerData(*c, "axis");
  if (MouseCarController* m = mouseCarController.get()) SaveControllerData(*m, "mouse");
}

void Setup::SavePhysicMaterialsData() {
  CarDynamics* cd = cardynamics.get();
  if (!cd) return;
  for (const MyPhysicMaterial& m : cd->physicMaterials) {
    std::string s = "physicMaterials-" + std::string(SurfaceName(m.surfaceType));
    Write(s, "grip", m.grip);
    Write(s, "rollingFriction", m.rollingFriction);
    Write(s, "staticFriction", m.staticFriction);
    Write(s, "isSkidSmoke", m.isSkidSmoke);
    Write(s, "isSkidMark", m.isSkidMark);
    Write(s, "isDirty", m.isDirty);
  }
}

void Setup::SaveArcaderData() {
  Arcader* a = arcader.get();
  if (!a) return;
  Write("arcader", "enabled", a->enabled());
  Write("arcader", "minVelocity", a->minVelocity);
  Write("arcader", "overallStrength", a->overallStrength);
  Write("arcader", "COGHelperStrength", a->COGHelperStrength);
  Write("arcader", "torqueHelperStrength", a->torqueHelperStrength);
  Write("arcader", "gripHelperStrength", a->gripHelperStrength);
}

void Setup::SaveFuelTanksData() {
  for (size_t k = 0; k < fuelTanks.size(); ++k) {
    FuelTank* t = fuelTanks[k].get();
    if (!t) continue;
    std::string s = "fuelTank-" + std::to_string(k + 1);
    Write(s, "tankCapacity", t->tankCapacity());
    Write(s, "currentFuel", t->currentFuel());
    Write(s, "tankWeight", t->tankWeight());
    Write(s, "fuelDensity", t->fuelDensity());
  }
}

void Setup::SaveForceFeedBackData() {
  ForceFeedback* ff = forceFeedback.get();
  if (!ff) return;
  const char* s = "forcefeedback";
  if (CarDynamics* cd = cardynamics.get()) Write(s, "enabled", cd->enableForceFeedback);
  Write(s, "factor", ff->factor);
  Write(s, "multiplier", ff->multiplier);
  Write(s, "smoothingFactor", ff->smoothingFactor);
  Write(s, "clampValue", ff->clampValue);
  Write(s, "invertForceFeedback", ff->invertForceFeedback);
}

}  // namespace game
