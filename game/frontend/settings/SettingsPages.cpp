/*
 * Builds a settings page as a column of option rows and turns a pad layout's bindings into text.
 * BuildSettingsRows sizes a layout object for the page and picks the column's start, then Column
 * places each row one step below the last and remembers the first control, which is returned. The
 * Settings page also gets one hidden picture per pad layout, filled from PadLayoutBindings. The
 * objects are created between BeginBuild and EndBuild, and the order of the Add calls is the order
 * on screen.
 */
#include "game/frontend/settings/SettingsPages.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/sound/VolumeComponents.h"
#include "game/frame/ui/OptionRowBuilder.h"
#include "game/frontend/settings/ResolutionList.h"
#include "game/frontend/settings/SettingsOptions.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

// With rows 56 high, a step of 64 leaves a gap of 8 between neighbours.
constexpr float kRowStep = 64.0f;
const Vec2 kRowSize(720.0f, 56.0f);

// Rows from the top of the page down, left of centre when the page has a picture beside them.
struct Column {
  // x and y are where the next row goes, not where the last one went.
  engine::World& world;
  engine::Transform* content;
  float x;
  float y;
  // Null until the first Add.
  engine::GameObject* first = nullptr;

  // Builds the row at the current position, then moves y down. The option component is returned so
  // that the caller can link rows to each other.
  template <class T>
  T* Add(const char* name) {
    T* row = BuildOptionRow<T>(world, content, name, {x, y}, kRowSize);
    y -= kRowStep;
    if (!first) first = row->parentObject.get();
    return row;
  }
};

// The four layout pictures: each lists its layout's bindings.
void LayoutPictures(engine::World& world, engine::Transform* content, Vec2 at) {
  // ControllerLayoutOption looks its pictures up by the path "Layouts/Layout1" and so on, so these
  // names and this nesting must stay in step with it.
  engine::RectTransform* layouts = engine::CreateUiObject(world, "Layouts", content, {420.0f, 360.0f}, at);
  for (size_t i = 0; i < ControlSchemeManager::LayoutIDList.size(); ++i) {
    // Names count from 1 while the list counts from 0: index 0 gives "Layout1", index 3 "Layout4".
    engine::RectTransform* picture = engine::CreateUiObject(world, "Layout" + std::to_string(i + 1),
                                                            &layouts->transform(), {420.0f, 360.0f}, Vec2(0.0f));
    picture->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.08f, 0.10f, 0.16f, 0.9f);
    std::string text;
    for (const std::string& line : PadLayoutBindings(ControlSchemeManager::LayoutIDList[i])) text += line + "\n";
    auto* label = engine::CreateUiObject(world, "Bindings", &picture->transform(), {390.0f, 340.0f}, Vec2(0.0f))
                      ->gameObject()
                      ->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = 28.0f;
    label->color = Vec4(1.0f);
    label->alignment = engine::TextAnchor::MiddleLeft;
    // The row shows the chosen layout's picture only.
    picture->gameObject()->SetActive(false);
  }
}

}  // namespace

std::vector<std::string> PadLayoutBindings(int layoutId) {
  // Built on the first call and kept, so later calls only search it.
  static const engine::InputMapLibrary library = DefaultControls();
  std::vector<std::string> lines;
  const engine::MapDefinition* map = library.FindMap(engine::ControllerType::Joystick, 0, layoutId);
  // A layout without a joystick map gives an empty list, and its picture then has no text.
  if (!map) return lines;
  for (const engine::ActionBinding& b : map->bindings) {
    // A binding listed twice reads once.
    std::string line = b.action + ": " + b.element;
    // Searching the list itself keeps the lines in binding order.
    if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(std::move(line));
  }
  return lines;
}

engine::GameObject* BuildSettingsRows(engine::World& world, engine::Transform* content, SettingsPage page) {
  world.BeginBuild();
  // The settings page's rows beside the pad layout's picture; the other two one column.
  const float rows = page == SettingsPage::Audio ? 2.0f : 5.0f;
  // Audio comes to 740 by 148 (2 * 64 + 20) and Graphics to 740 by 340 (5 * 64 + 20).
  const engine::Vec2 size = page == SettingsPage::Settings ? engine::Vec2(1180.0f, 720.0f)
                                                           : engine::Vec2(kRowSize.x + 20.0f, rows * kRowStep + 20.0f);
  // From here on content is the fitted object, so rows, pictures and helper objects all go under
  // it and not directly under the page.
  content = &FittedLayout(world, content, "SettingsRows", size)->transform();
  Column column{world, content, 0.0f, 0.0f};
  switch (page) {
    case SettingsPage::Settings: {
      column.x = -230.0f;
      // Eleven rows from 320 down to -320 keep the column centred on 0; adding a row means moving
      // this start by half a step and checking the height above.
      column.y = 5.0f * kRowStep;
      auto* difficulty = column.Add<DifficultyOption>("Difficulty");
      // The difficulty row needs this reference because each difficulty brings its own stability
      // value (kStability).
      difficulty->stabilityAssistOption = column.Add<StabilityAssistOption>("StabilityAssist");
      column.Add<SteerAssistOption>("SteerAssist");
      column.Add<SteeringOption>("Steering");
      column.Add<TransmissionOption>("Transmission");
      column.Add<CameraFOVOption>("CameraFOV");
      column.Add<ControlSchemeOption>("ControlScheme");
      // Must come before the next Add: column.y is still the height of the pad layout row (320 - 7
      // * 64 = -128), which puts the pictures level with it.
      LayoutPictures(world, content, {360.0f, column.y});
      column.Add<ControllerLayoutOption>("ControllerLayout");
      column.Add<VibrationOption>("Vibration");
      column.Add<LanguageOption>("Language");
      column.Add<SplashScreenOption>("SplashScreen");
      break;
    }
    case SettingsPage::Audio: {
      // Two rows, at 32 and -32.
      column.y = 0.5f * kRowStep;
      column.Add<EffectsVolumeOption>("EffectsVolume");
      column.Add<MusicVolumeOption>("MusicVolume");
      // The page's own sounds, which follow the effects volume.
      engine::GameObject* ui = world.CreateObject("AudioForUI", content);
      ui->AddComponent<engine::AudioSource>();
      ui->AddComponent<SetVolumeOnAwake>();
      break;
    }
    case SettingsPage::Graphics: {
      // Five rows, from 128 to -128.
      column.y = 2.0f * kRowStep;
      column.Add<GraphicsOption>("Graphics");
      column.Add<ResolutionOption>("Resolution");
      column.Add<FullscreenOption>("Fullscreen");
      column.Add<VsyncOption>("Vsync");
      column.Add<FPSOption>("FPS");
      world.CreateObject("CheckIfFullScreen", content)->AddComponent<CheckIfFullScreen>();
      break;
    }
  }
  // Each case leaves by break so that this closes the BeginBuild above; a return inside a case
  // would skip it.
  world.EndBuild();
  return column.first;
}

}  // namespace game
