#pragma once
// The settings rows of the settings, audio and graphics pages. Each reads its setting from the
// save when it starts, offers a fixed list of entries and, on every step, stores the entry's
// index under its key and applies what applies at once. Fullscreen, vsync and the resolution are
// only stored: nothing in the game applies them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "game/frame/ui/Option.h"

namespace game {

// A row over one int setting: at the start step the index is the saved value (or the default),
// the lists are built afresh and the base set-up runs; a step stores the index and applies it.
class SettingOption : public Option {
 public:
  void Start() override;
  void Save() override;

 protected:
  virtual std::string_view Key() const = 0;
  virtual int DefaultValue() const = 0;
  // Fills stringList, valueList and the delimiter.
  virtual void BuildLists() = 0;
  // After the value is read, before the lists are drawn.
  virtual void Started() {}
  // After the value is stored.
  virtual void Apply() {}
  // "0%" .. "100%" in steps of `step` %, from `first` %.
  void PercentEntries(const char* caption, int first, int step, int count);
};

class CameraFOVOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 10; }
  void BuildLists() override;
};

class StabilityAssistOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 5; }
  void BuildLists() override { PercentEntries("txt_stability", 0, 10, 11); }
};

class DifficultyOption : public SettingOption {
 public:
  engine::Ref<StabilityAssistOption> stabilityAssistOption;  // The page's stability row
  // The stability assist each difficulty stores: easy 10, medium 5, hard 0.
  static constexpr std::array<int, 3> kStability = {10, 5, 0};

 private:
  std::string_view Key() const override;
  int DefaultValue() const override { return 1; }
  void BuildLists() override;
  void Apply() override;
};

class EffectsVolumeOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 10; }
  void BuildLists() override { PercentEntries("txt_effects1", 0, 10, 11); }
  void Apply() override;
};

class MusicVolumeOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 10; }
  void BuildLists() override { PercentEntries("txt_music3", 0, 10, 11); }
  void Apply() override;
};

class VibrationOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 10; }
  void BuildLists() override { PercentEntries("txt_vibration1", 0, 10, 11); }
  void Apply() override;
};

class SteeringOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 4; }
  void BuildLists() override { PercentEntries("txt_steering2", 10, 10, 10); }
};

class SteerAssistOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 1; }
  void BuildLists() override;
};

// Its two texts are finished when the row starts, so a later language change leaves them in the
// language they were made in.
class TransmissionOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 1; }
  void BuildLists() override;
};

class ControlSchemeOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 0; }
  void BuildLists() override;
};

class FPSOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 1; }
  void BuildLists() override;
};

class FullscreenOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 1; }
  void BuildLists() override;
};

class VsyncOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 0; }
  void BuildLists() override;
};

class SplashScreenOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override { return 1; }
  void BuildLists() override;
  void Apply() override;
};

// Low, medium, high: the engine's quality level follows at once.
class GraphicsOption : public SettingOption {
  std::string_view Key() const override;
  int DefaultValue() const override;
  void BuildLists() override;
  void Apply() override;
};

// The pad layout; the pictures "Layouts/Layout1".."Layout4" under the row's grandparent show the
// chosen one. A saved layout outside the four reads as the first.
class ControllerLayoutOption : public SettingOption {
 public:
  std::array<engine::Ref<engine::GameObject>, 4> LayoutObjects;
  void Save() override;
  void UpdateOptionTextAndArrows() override;

 private:
  std::string_view Key() const override;
  int DefaultValue() const override { return 0; }
  void BuildLists() override;
  void Started() override;
};

// The display sizes the device reports, then "resolution - auto" (both keys 0). A saved size the
// device does not offer reads as auto; of two equal sizes the last is taken.
class ResolutionOption : public Option {
 public:
  std::vector<engine::DisplayMode> resolutions;
  void Start() override;
  void Save() override;
};

// The eleven languages, each shown as "txt_language" (the name of the language in use).
class LanguageOption : public Option {
 public:
  // The system-language numbers, in row order.
  static constexpr std::array<int, 11> kLanguages = {10, 40, 41, 14, 15, 21, 22, 23, 28, 30, 34};
  // The row of a stored language number; 0 for none or one the row does not list.
  static int RowOf(int language);
  std::vector<int> langs;
  void Start() override;
  void Save() override;
};

}  // namespace game
