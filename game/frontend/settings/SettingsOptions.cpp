/*
 * Implements the rows of the settings pages, where the player picks an entry and the choice goes
 * to the save store. SettingOption::Start loads the index, has BuildLists fill the texts and ends
 * with StartInit; Save stores the index and then calls Apply, where a row passes the change on to
 * the system concerned. The controller layout row has its own Save. The resolution and language
 * rows replace both Start and Save, because they store a size and a language number instead of a
 * row index.
 */
#include "game/frontend/settings/SettingsOptions.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/settings/BrimbleDefaultQualitySetting.h"
#include "game/frame/settings/SettingsManager.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/sound/VolumeComponents.h"
#include "game/frame/text/Localization.h"

namespace game {

using K = PlayerPrefsConstants;

namespace {

// Searches the world on each call and may find nothing, so callers test the result. The choice is
// already stored by then; only the immediate update is skipped.
SettingsManager* Settings(engine::World& world) { return world.FindObjectOfType<SettingsManager>(); }

}  // namespace

// --- The common row ---

void SettingOption::Start() {
  index = SaveGame::GetInt(Key(), DefaultValue());
  // Start can run more than once on a row, as DifficultyOption::Apply does with the stability row,
  // and without clearing the lists their entries would pile up.
  stringList.clear();
  valueList.clear();
  delimeter.clear();
  BuildLists();
  // This is the last valid index, not the count: three entries give 2.
  optionListLength = static_cast<int>(stringList.size()) - 1;
  // Runs once index and lists are ready but before StartInit, so a row can still correct its index
  // here, as ControllerLayoutOption does.
  Started();
  StartInit();
}

void SettingOption::Save() {
  // Stored before Apply, because Apply may have other systems read the setting back, as
  // VibrationOption does.
  SaveGame::SetInt(Key(), index);
  Apply();
}

void SettingOption::PercentEntries(const char* caption, int first, int step, int count) {
  delimeter = " - ";
  // The last entry is first + (count - 1) * step: 0, 10 and 11 give "0%" to "100%".
  for (int i = 0; i < count; ++i) {
    stringList.emplace_back(caption);
    valueList.push_back(std::to_string(first + i * step) + "%");
  }
}

// --- The rows ---

std::string_view CameraFOVOption::Key() const { return K::GAME_SETTINGS_CAMERA_FOV; }
void CameraFOVOption::BuildLists() {
  delimeter = " - ";
  // Sixteen entries from 50 to 80 in steps of 2. The store holds the index, not the value, so 5
  // stands for 60 and changing the range changes what existing saves mean.
  for (int i = 0; i < 16; ++i) {
    stringList.emplace_back("txt_camera1");
    valueList.push_back(std::to_string(50 + 2 * i));
  }
}

std::string_view StabilityAssistOption::Key() const { return K::GAME_SETTINGS_STABILITY_ASSIST; }

std::string_view DifficultyOption::Key() const { return K::GAME_SETTINGS_DIFFICULTY; }
void DifficultyOption::BuildLists() {
  delimeter = " - ";
  // The two lists run in parallel, so the caption is repeated for each level.
  for (const char* level : {"txt_easy", "txt_medium", "txt_hard"}) {
    stringList.emplace_back("txt_difficulty1");
    valueList.emplace_back(level);
  }
}
void DifficultyOption::Apply() {
  // Each difficulty brings its own stability value, which overwrites the player's earlier choice.
  // It must be stored before the row's Start below reads it; an index outside the table leaves the
  // stored value alone.
  if (index >= 0 && index < static_cast<int>(kStability.size())) {
    SaveGame::SetInt(K::GAME_SETTINGS_STABILITY_ASSIST, kStability[static_cast<size_t>(index)]);
  }
  // The stability row reads and shows the new value at once.
  if (StabilityAssistOption* stability = stabilityAssistOption.get()) stability->Start();
}

std::string_view EffectsVolumeOption::Key() const { return K::GAME_SETTINGS_EFFECTS_VOLUME; }
void EffectsVolumeOption::Apply() {
  SaveGame::Save();
  AudioSingleton::InitializeVolumes();
  if (engine::GameObject* ui = world().Find("AudioForUI")) {
    if (auto* volume = ui->GetComponent<SetVolumeOnAwake>()) volume->LoadVolume();
  }
}

std::string_view MusicVolumeOption::Key() const { return K::GAME_SETTINGS_MUSIC_VOLUME; }
void MusicVolumeOption::Apply() {
  if (SettingsManager* settings = Settings(world())) settings->UpdateSettings();
}

std::string_view VibrationOption::Key() const { return K::GAME_SETTINGS_VIBRATION; }
void VibrationOption::Apply() {
  // Must come before the pulse, which would otherwise be felt at the previous strength.
  VibrationSingleton::Init();
  // The rumble service scales every pulse by the setting just read, so a full-strength pulse is
  // felt at the chosen level (scaling it here too would square it).
  VibrationSingleton::VibrateLeftMotor(0.5f, 1.0f);
}

std::string_view SteeringOption::Key() const { return K::GAME_SETTINGS_STEERING_SENSITIVITY; }

std::string_view SteerAssistOption::Key() const { return K::GAME_SETTINGS_STEER_ASSIST; }
void SteerAssistOption::BuildLists() {
  delimeter = " - ";
  stringList = {"txt_steer1", "txt_steer1"};
  valueList = {"txt_off", "txt_on1"};
}

std::string_view TransmissionOption::Key() const { return K::GAME_SETTINGS_AUTOMATIC_TRANSMISSION; }
void TransmissionOption::BuildLists() {
  // The text is translated here, while other rows hand over text keys, so it stays in the language
  // that was current when Start last ran.
  const std::string caption = Localization::getString("txt_transmission1") + " - ";
  stringList = {caption + Localization::getString("txt_manual"), caption + Localization::getString("txt_auto")};
}

std::string_view ControlSchemeOption::Key() const { return K::GAME_SETTINGS_CONTROL_SCHEME; }
void ControlSchemeOption::BuildLists() { stringList = {"txt_Left/Right", "txt_Touch", "txt_Tilt"}; }

std::string_view FPSOption::Key() const { return K::GAME_SETTINGS_TARGET_FPS; }
void FPSOption::BuildLists() {
  // Index 0 is 30 and 1 is 60. This row sets no delimeter, so the space after the number belongs
  // to the entry.
  stringList = {"30 ", "60 "};
  valueList = {"txt_FPS", "txt_FPS"};
}

std::string_view FullscreenOption::Key() const { return K::GAME_SETTINGS_FULLSCREEN; }
void FullscreenOption::BuildLists() { stringList = {"Fullscreen Off", "Fullscreen On"}; }

std::string_view VsyncOption::Key() const { return K::GAME_SETTINGS_VSYNC; }
void VsyncOption::BuildLists() { stringList = {"vsync Off", "vsync On"}; }

std::string_view SplashScreenOption::Key() const { return K::GAME_SETTINGS_SPLASH_SCREEN; }
void SplashScreenOption::BuildLists() { stringList = {"splash screen - off", "splash screen - on"}; }
void SplashScreenOption::Apply() {
  if (SettingsManager* settings = Settings(world())) settings->UpdateSettings();
  BrimbleDebug::Log("{0}", index);
}

std::string_view GraphicsOption::Key() const { return K::GAME_SETTINGS_QUALITY_LEVEL; }
int GraphicsOption::DefaultValue() const { return BrimbleDefaultQualitySetting::getDefaultQualitySetting(); }
void GraphicsOption::BuildLists() { stringList = {"txt_Low", "txt_Medium", "txt_High"}; }
void GraphicsOption::Apply() {
  SettingsManager::ApplyQualityLevel(world());
  if (SettingsManager* settings = Settings(world())) settings->UpdateSettings();
}

// --- Controller layout ---

std::string_view ControllerLayoutOption::Key() const { return K::GAME_SETTINGS_CONTROLLER_LAYOUT; }
void ControllerLayoutOption::BuildLists() { stringList = {"layout 1", "layout 2", "layout 3", "layout 4"}; }

void ControllerLayoutOption::Started() {
  // A saved index from another version or bad bytes would name no layout.
  if (index < 0 || index >= static_cast<int>(ControlSchemeManager::LayoutIDList.size())) index = 0;
  engine::Transform* parent = transform().parent();
  engine::Transform* grandparent = parent ? parent->parent() : nullptr;
  for (size_t i = 0; i < LayoutObjects.size(); ++i) {
    // Pictures are numbered from 1, so index 0 belongs to "Layouts/Layout1" under the grandparent.
    // A missing one is kept as null and skipped when the row updates.
    engine::Transform* picture = grandparent ? grandparent->Find("Layouts/Layout" + std::to_string(i + 1)) : nullptr;
    LayoutObjects[i] = picture ? picture->gameObject() : nullptr;
  }
  // Loads the layout already on Start, so the active one matches the row even if the index was
  // just reset to 0.
  ControlSchemeManager::LoadNewLayout(ControlSchemeManager::LayoutIDList[static_cast<size_t>(index)]);
}

void ControllerLayoutOption::UpdateOptionTextAndArrows() {
  for (size_t i = 0; i < LayoutObjects.size(); ++i) {
    // Shows the picture of the current index and hides the others, so the preview follows the row
    // before anything is saved.
    if (engine::GameObject* picture = LayoutObjects[i].get()) picture->SetActive(static_cast<int>(i) == index);
  }
  Option::UpdateOptionTextAndArrows();
}

void ControllerLayoutOption::Save() {
  // Looks the index up without a check, so it relies on Started having corrected it. The base
  // Save, and with it Apply, isn't called.
  ControlSchemeManager::LoadNewLayout(ControlSchemeManager::LayoutIDList[static_cast<size_t>(index)]);
  SaveGame::SetInt(Key(), index);
}

// --- Resolution ---

void ResolutionOption::Start() {
  const int width = SaveGame::GetInt(K::GAME_SETTINGS_RESOLUTION_WIDTH, 0);
  const int height = SaveGame::GetInt(K::GAME_SETTINGS_RESOLUTION_HEIGHT, 0);
  // Without a render system the list stays as it was, and on a first Start the row then offers
  // only "auto".
  if (auto* rs = world().FindSystem<engine::RenderSystem>()) resolutions = rs->displayModes();
  stringList.clear();
  valueList.clear();
  delimeter.clear();
  index = -1;
  for (size_t i = 0; i < resolutions.size(); ++i) {
    const engine::DisplayMode& m = resolutions[i];
    stringList.push_back("resolution - " + std::to_string(m.width) + " x " + std::to_string(m.height));
    // There is no early exit, so when the device lists a size more than once the last match is
    // chosen.
    if (m.width == width && m.height == height) index = static_cast<int>(i);
  }
  stringList.emplace_back("resolution - auto");
  // "Auto" is the last row, one past the modes: with 10 modes it has index 10. It is also chosen
  // when the saved size isn't among the device's modes.
  if (index < 0) index = static_cast<int>(stringList.size()) - 1;
  optionListLength = static_cast<int>(stringList.size()) - 1;
  StartInit();
}

void ResolutionOption::Save() {
  // The "auto" row lies outside resolutions and is stored as 0 x 0, the same value Start assumes
  // when nothing is saved.
  const bool mode = index >= 0 && index < static_cast<int>(resolutions.size());
  SaveGame::SetInt(K::GAME_SETTINGS_RESOLUTION_WIDTH, mode ? resolutions[static_cast<size_t>(index)].width : 0);
  SaveGame::SetInt(K::GAME_SETTINGS_RESOLUTION_HEIGHT, mode ? resolutions[static_cast<size_t>(index)].height : 0);
}

// --- Language ---

int LanguageOption::RowOf(int language) {
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    if (kLanguages[i] == language) return static_cast<int>(i);
  }
  // A language that isn't listed falls back to the first row.
  return 0;
}

void LanguageOption::Start() {
  index = RowOf(SaveGame::GetInt(Localization::LANGUAGE_PREF, -1));
  langs.assign(kLanguages.begin(), kLanguages.end());
  stringList.assign(langs.size(), "txt_language");
  valueList.clear();
  delimeter.clear();
  optionListLength = static_cast<int>(langs.size()) - 1;
  StartInit();
}

void LanguageOption::Save() {
  // Translates the row back into the language number that is stored. Start must have filled langs
  // first, since the clamp needs at least one entry.
  const int language = langs[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(langs.size()) - 1))];
  SaveGame::SetInt(Localization::LANGUAGE_PREF, language);
  Localization::UpdateLanguage(language);
}

}  // namespace game
