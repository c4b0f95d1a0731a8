// The settings rows on their three pages: what a fresh save shows, the difficulty moving the
// stability row at once, the resolution row over the display's sizes, the language row's numbers,
// which rows save, the pad layout row and its pictures, the gearbox row keeping the language it
// was made in, the quality level reaching the engine, the vibration sample at a pad and the music
// row stepped by the menu's left and right while the music plays.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualPad.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/input/ControlSchemeManager.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/music/MusicAudioManager.h"
#include "game/frame/music/SongClip.h"
#include "game/frame/save/SaveGame.h"
#include "game/frame/sound/AudioSingleton.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/settings/ResolutionList.h"
#include "game/frontend/settings/SettingsOptions.h"
#include "game/frontend/settings/SettingsPages.h"

namespace {

using game::SaveGame;
using game::SettingsPage;

// Builds the three settings pages side by side on one canvas and works their rows as a player
// would, one step back or forward at a time. A step runs through the row's Option, and its effect
// is read in the row's label, in SaveGame and, for some rows, in the engine or the music. Values a
// test wants to find stored must be written before Build, because the rows take their starting
// index from the save when they are made. The application's API level is shared beyond the world,
// so it is kept and put back around each test.
class SettingsRows : public testsupport::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    // Starts the debug log whose lines SaveRequests counts.
    game::BrimbleDebug::Initialize();
    game::InstallControls(*world);
    // Fixes the language, so the English labels expected below do not depend on the machine
    // running the test.
    SaveGame::SetInt(game::Localization::LANGUAGE_PREF, game::Localization::LANGUAGE_ENGLISH);
    world->BeginBuild();
    game::BuildTextObject(*world);
    world->EndBuild();
    apiLevel = engine::Application::apiLevel();
    engine::Application::SetApiLevel(30);
  }
  void TearDown() override {
    engine::Application::SetApiLevel(apiLevel);
    FrameTest::TearDown();
  }
  int apiLevel = 0;
  // The display sizes are handed over before the rows are made, because the resolution row builds
  // its list from them.
  void Build(std::vector<engine::DisplayMode> modes = {}) {
    world->GetOrCreateSystem<engine::RenderSystem>().SetDisplayModes(std::move(modes));
    engine::Canvas* canvas = engine::CreateCanvas(*world, "Canvas");
    for (auto [name, page] : {std::pair{"Settings", SettingsPage::Settings}, std::pair{"Audio", SettingsPage::Audio},
                              std::pair{"Graphics", SettingsPage::Graphics}}) {
      engine::RectTransform* content = engine::CreateUiObject(*world, name, &canvas->transform(), {1600.0f, 900.0f});
      // Keeps the control each page hands back as the one to select first, under the page's name.
      first[name] = game::BuildSettingsRows(*world, &content->transform(), page);
    }
    testsupport::Step(*world, 1);
  }
  // Label and Row use the result without a null check, so the page and row names must be ones that
  // Build has made.
  engine::Transform* Control(const std::string& page, const std::string& row) {
    return world->Find("Canvas")->transform().Find(page + "/SettingsRows/" + row);
  }
  std::string Label(const std::string& page, const std::string& row) {
    return Control(page, row)->Find("Selected/Label")->gameObject()->GetComponent<engine::Text>()->text;
  }
  game::Option* Row(const std::string& page, const std::string& row) {
    return Control(page, row)->Find("Row")->gameObject()->GetComponent<game::Option>();
  }
  // Counts over the whole log, so callers take the number before their action and compare it with
  // the number after.
  int SaveRequests() {
    int n = 0;
    for (const auto& line : game::BrimbleDebug::logs()) n += line.message == "Save requested";
    return n;
  }
  // The fallback of -99 is no value used by a row, so reading it means that the key has never been
  // stored.
  int Saved(std::string_view key) { return SaveGame::GetInt(key, -99); }
  std::map<std::string, engine::GameObject*> first;
};

TEST_F(SettingsRows, AFreshSaveShowsTheDefaults) {
  Build();
  const std::pair<const char*, const char*> expected[] = {
      {"Settings/CameraFOV", "Field of view - 70"},
      {"Settings/Difficulty", "Difficulty - Medium"},
      {"Settings/StabilityAssist", "Stability assist - 50%"},
      {"Settings/SteerAssist", "Steering assist - On"},
      {"Settings/Steering", "Steering sensitivity - 50%"},
      {"Settings/Transmission", "Gearbox - Automatic"},
      {"Settings/ControlScheme", "Left/right buttons"},
      {"Settings/ControllerLayout", "layout 1"},
      {"Settings/Vibration", "Vibration - 100%"},
      {"Settings/Language", "English"},
      {"Settings/SplashScreen", "splash screen - on"},
      {"Audio/EffectsVolume", "Sound effects - 100%"},
      {"Audio/MusicVolume", "Music - 100%"},
      {"Graphics/Graphics", "Medium quality"},
      {"Graphics/Resolution", "resolution - auto"},
      {"Graphics/Fullscreen", "Fullscreen On"},
      {"Graphics/Vsync", "vsync Off"},
      {"Graphics/FPS", "60 FPS"},
  };
  for (auto [path, text] : expected) {
    std::string p(path);
    // Splits at the first slash: "Audio/MusicVolume" gives the page Audio and the row MusicVolume.
    size_t slash = p.find('/');
    EXPECT_EQ(Label(p.substr(0, slash), p.substr(slash + 1)), text) << path;
  }
  // The first control need not be the first entry above: the Settings page starts at Difficulty,
  // though CameraFOV is listed before it.
  EXPECT_EQ(first["Settings"], Control("Settings", "Difficulty")->gameObject());
  EXPECT_EQ(first["Audio"], Control("Audio", "EffectsVolume")->gameObject());
  EXPECT_EQ(first["Graphics"], Control("Graphics", "Graphics")->gameObject());
  // Nothing was stored by showing the rows.
  EXPECT_EQ(Saved("GAME_SETTINGS_DIFFICULTY"), -99);
}

TEST_F(SettingsRows, TheDifficultySetsTheStabilityAssistAndItsRowAtOnce) {
  Build();
  game::Option* difficulty = Row("Settings", "Difficulty");
  // From Medium at index 1 one step on gives 2 and drops the assist to 0; the two steps back give
  // 0 and raise it to 10. The label is ten times the stored value, in percent.
  difficulty->Next();
  EXPECT_EQ(Saved("GAME_SETTINGS_DIFFICULTY"), 2);
  EXPECT_EQ(Saved("GAME_SETTINGS_STABILITY_ASSIST"), 0);
  EXPECT_EQ(Label("Settings", "StabilityAssist"), "Stability assist - 0%");
  difficulty->Previous();
  difficulty->Previous();
  EXPECT_EQ(Saved("GAME_SETTINGS_STABILITY_ASSIST"), 10);
  EXPECT_EQ(Label("Settings", "StabilityAssist"), "Stability assist - 100%");
  // Stored values run from 0 to 10, which makes eleven entries.
  EXPECT_EQ(Row("Settings", "StabilityAssist")->stringList.size(), 11u);
}

TEST_F(SettingsRows, TheResolutionRowListsTheDisplaySizesThenAuto) {
  struct Case {
    const char* what;
    int width, height;
    const char* shown;
  };
  const Case cases[] = {
      {"a size the display lacks", 800, 600, "resolution - auto"},
      {"two equal sizes: the last", 1920, 1080, "resolution - 1920 x 1080"},
      {"0 x 0", 0, 0, "resolution - auto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    SaveGame::SetInt("GAME_SETTINGS_RESOLUTION_WIDTH", c.width);
    SaveGame::SetInt("GAME_SETTINGS_RESOLUTION_HEIGHT", c.height);
    // The display offers 1920 x 1080 at two refresh rates.
    Build({{1280, 720}, {1920, 1080}, {1920, 1080}, {2560, 1440}});
    EXPECT_EQ(Label("Graphics", "Resolution"), c.shown);
    // The list is 1280 x 720 at 0, 1920 x 1080 at 1 and 2, 2560 x 1440 at 3 and auto at 4. A saved
    // 1920 x 1080 matches twice and the later match wins; a size without a match falls to auto.
    EXPECT_EQ(Row("Graphics", "Resolution")->index, c.width == 1920 ? 2 : 4);
  }
  auto* row = static_cast<game::ResolutionOption*>(Row("Graphics", "Resolution"));
  EXPECT_EQ(row->resolutions.size(), 4u);
  // With auto at index 4 this is the last valid index, not the number of rows, which is five.
  EXPECT_EQ(row->optionListLength, 4);
  // The last case left the row on auto, so one step back lands on the largest size, and the step
  // forward returns to auto, which is stored as 0 x 0.
  row->Previous();
  EXPECT_EQ(Saved("GAME_SETTINGS_RESOLUTION_WIDTH"), 2560);
  EXPECT_EQ(Saved("GAME_SETTINGS_RESOLUTION_HEIGHT"), 1440);
  row->Next();
  EXPECT_EQ(Label("Graphics", "Resolution"), "resolution - auto");
  EXPECT_EQ(Saved("GAME_SETTINGS_RESOLUTION_WIDTH"), 0);
  EXPECT_EQ(Saved("GAME_SETTINGS_RESOLUTION_HEIGHT"), 0);
  EXPECT_EQ(game::ResolutionList::GetList().size(), 19u);
  EXPECT_EQ(game::ResolutionList::GetResolution(3), (engine::DisplayMode{1280, 720}));
  // Valid indexes run from 0 to 18; 19 is one past the end and gives 0 x 0, the same pair that
  // stands for auto.
  EXPECT_EQ(game::ResolutionList::GetResolution(19), (engine::DisplayMode{0, 0}));
}

TEST_F(SettingsRows, TheLanguageRowMapsStoredNumbersToRowsAndSwitchesTheText) {
  // Language numbers do not follow the order of the rows: 40 is row 1, 41 is row 2 and 14 is row
  // 3. A value such as -1 lands on row 0 and never gives an index outside the list.
  const std::pair<int, int> rows[] = {{-1, 0}, {10, 0}, {14, 3}, {41, 2}, {9, 0}, {40, 1}, {34, 10}};
  for (auto [language, row] : rows) EXPECT_EQ(game::LanguageOption::RowOf(language), row) << language;
  SaveGame::SetInt(game::Localization::LANGUAGE_PREF, 14);
  Build();
  game::Option* language = Row("Settings", "Language");
  EXPECT_EQ(language->index, 3);
  // Goes from row 3 to row 4, whose language number is 15; the number is stored, not the row.
  language->Next();  // German
  EXPECT_EQ(Saved(game::Localization::LANGUAGE_PREF), 15);
  EXPECT_EQ(game::Localization::i->currentLanguage, 15);
  EXPECT_EQ(Label("Settings", "Language"), "Deutsch");
  // A row that was not touched changes its text too, so the switch reaches labels already built.
  EXPECT_EQ(Label("Settings", "Difficulty"), "Schwierigkeit - Mittel");
}

TEST_F(SettingsRows, TheGearboxRowKeepsTheLanguageItWasMadeIn) {
  Build();
  game::Localization::UpdateLanguage(game::Localization::LANGUAGE_FRENCH);
  EXPECT_EQ(Label("Settings", "Difficulty"), "Difficulté - Moyen");
  // This row took its texts when it was made, so unlike the difficulty row it does not follow the
  // switch, not even when it is stepped afterwards.
  EXPECT_EQ(Label("Settings", "Transmission"), "Gearbox - Automatic");
  Row("Settings", "Transmission")->Previous();
  EXPECT_EQ(Label("Settings", "Transmission"), "Gearbox - Manual");
  EXPECT_EQ(Saved("GAME_SETTINGS_AUTOMATIC_TRANSMISSION"), 0);
}

TEST_F(SettingsRows, OnlyTheEffectsRowRequestsASave) {
  Build();
  const char* rows[] = {"Settings/CameraFOV", "Settings/Difficulty", "Settings/StabilityAssist",
                        "Settings/SteerAssist", "Settings/Steering", "Settings/Transmission",
                        "Settings/ControlScheme", "Settings/ControllerLayout", "Settings/Vibration",
                        "Settings/Language", "Settings/SplashScreen", "Audio/MusicVolume",
                        "Graphics/Graphics", "Graphics/Resolution", "Graphics/Fullscreen",
                        "Graphics/Vsync", "Graphics/FPS"};
  const int before = SaveRequests();
  for (const char* path : rows) {
    std::string p(path);
    size_t slash = p.find('/');
    game::Option* row = Row(p.substr(0, slash), p.substr(slash + 1));
    // Steps both ways, so a save requested by either direction would show in the count.
    row->Previous();
    row->Next();
  }
  EXPECT_EQ(SaveRequests(), before);
  // Comes after the others have been counted, so the one extra request can only be from this row.
  // One step down from 10 stores 9.
  Row("Audio", "EffectsVolume")->Previous();
  EXPECT_EQ(SaveRequests(), before + 1);
  EXPECT_EQ(Saved("GAME_SETTINGS_EFFECTS_VOLUME"), 9);
}

TEST_F(SettingsRows, ThePadLayoutRowLoadsTheLayoutAndShowsItsPicture) {
  // There are four layouts, so 9 is out of range and the row has to fall back to index 0.
  SaveGame::SetInt("GAME_SETTINGS_CONTROLLER_LAYOUT", 9);
  Build();
  game::Option* layout = Row("Settings", "ControllerLayout");
  EXPECT_EQ(layout->index, 0);
  EXPECT_EQ(Label("Settings", "ControllerLayout"), "layout 1");
  // Collects the numbers of all pictures that are switched on. A result of "1" therefore also
  // proves that the other three are off, while two pictures at once would read like "13".
  auto shown = [&] {
    std::string on;
    for (int n = 1; n <= 4; ++n) {
      if (Control("Settings", "Layouts/Layout" + std::to_string(n))->gameObject()->activeSelf()) on += std::to_string(n);
    }
    return on;
  };
  EXPECT_EQ(shown(), "1");
  layout->Next();
  layout->Next();
  EXPECT_EQ(shown(), "3");
  EXPECT_EQ(Saved("GAME_SETTINGS_CONTROLLER_LAYOUT"), 2);
  // The row stores its index, 2, and SavedLayoutId turns that into the id of the third layout.
  EXPECT_EQ(game::ControlSchemeManager::SavedLayoutId(), game::ControlSchemeManager::LAYOUT_3_ID);
  // Each picture lists its layout's driving bindings.
  std::string text = Control("Settings", "Layouts/Layout1/Bindings")->gameObject()->GetComponent<engine::Text>()->text;
  EXPECT_NE(text.find("Throttle: righttrigger"), std::string::npos);
  // Takes a layout id, not a row index, and the ids have gaps: 6 has bindings, 5 has none and
  // gives an empty text.
  EXPECT_FALSE(game::PadLayoutBindings(6).empty());
  EXPECT_NE(game::PadLayoutBindings(6), game::PadLayoutBindings(0));
  EXPECT_TRUE(game::PadLayoutBindings(5).empty());
}

TEST_F(SettingsRows, TheGraphicsRowSetsTheEngineQualityLevel) {
  Build();
  engine::RenderSystem& rs = world->GetOrCreateSystem<engine::RenderSystem>();
  game::Option* graphics = Row("Graphics", "Graphics");
  // Medium is index 1, so one step back gives 0 and the two steps on give 2. No frame is run in
  // between: the engine's level changes within the step itself.
  graphics->Previous();
  EXPECT_EQ(Saved("GAME_SETTINGS_QUALITY_LEVEL"), 0);
  EXPECT_EQ(rs.qualityLevel(), 0);
  graphics->Next();
  graphics->Next();
  EXPECT_EQ(rs.qualityLevel(), 2);
  EXPECT_EQ(Label("Graphics", "Graphics"), "High quality");
}

TEST_F(SettingsRows, TheVibrationSampleReachesAPadAtTheChosenLevel) {
  game::BuildVibrationObject(*world);
  auto* input = &world->GetOrCreateSystem<engine::InputSystem>();
  ASSERT_TRUE(input->devicesAvailable());
  auto pad = std::make_unique<engine::VirtualPad>("Pad");
  // One frame lets the input system take in the new pad before the rows are built and stepped.
  testsupport::Step(*world, 1);
  Build();
  game::Option* vibration = Row("Settings", "Vibration");
  testsupport::LogCapture log;
  // Five steps down from 10 store 5, which the vibration object turns into a strength of 0.5.
  for (int i = 0; i < 5; ++i) vibration->Previous();
  EXPECT_EQ(Saved("GAME_SETTINGS_VIBRATION"), 5);
  EXPECT_TRUE(log.Contains("VibrationSingleton Initialized. VibrationStrength: 0.5"));
  testsupport::Step(*world, 1);
  // Rumble is a 16-bit number, so half strength is about 32767 of 65535; the tolerance takes up
  // the rounding.
  EXPECT_NEAR(static_cast<float>(pad->lowFrequencyRumble()) / 65535.0f, 0.5f, 1e-3f);
  // The sample lasts half a second of game time.
  testsupport::Step(*world, 40);
  EXPECT_EQ(pad->lowFrequencyRumble(), 0);
}

TEST_F(SettingsRows, TheMusicRowStopsTheMusicOrSetsALevelThatHoldsIntoTheNextSong) {
  struct Case {
    const char* what;
    int lefts, rights;  // Presses on the music row, lefts first
    int level;
    const char* shown;
    float volume;  // 0: the music has stopped
  };
  // Full level plays at 0.7, and each of the ten levels is a tenth of that: level 5 gives 0.35 and
  // level 1 gives 0.07. In the third case the music has already stopped at 0 when the press to the
  // right brings it back.
  const Case cases[] = {
      {"0 stops", 10, 0, 0, "Music - 0%", 0.0f},
      {"5 plays at 0.35", 5, 0, 5, "Music - 50%", 0.35f},
      {"0, then 1 plays again at 0.07", 10, 1, 1, "Music - 10%", 0.07f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // The entry scene's sound object, kept through the menu, playing two songs of 2 s in turn.
    world->BeginBuild();
    engine::GameObject* sound = game::BuildSoundObject(*world);
    auto* music = sound->GetComponent<game::MusicAudioManager>();
    // The songs are put in before the build ends and before any frame runs, so the manager has
    // them when it starts to play.
    music->audioClip = {testsupport::SongClip("A!One", 2.0f), testsupport::SongClip("A!Two", 2.0f)};
    world->EndBuild();
    Build();
    engine::AudioSource* source = music->audio1.get();
    ASSERT_NE(source, nullptr);
    // Gives an empty name when nothing plays, so comparing the name also checks that the source is
    // running.
    auto playing = [&] { return source->isPlaying() && source->clip ? source->clip->name() : std::string(); };
    testsupport::Step(*world, 10);
    ASSERT_EQ(playing(), "A!One");
    EXPECT_FLOAT_EQ(source->volume(), 0.7f);

    // The menu's navigation sends left and right to the selected row.
    auto* events = world->CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    // Selects the control itself, the object that navigation works on, and not the Row child that
    // holds the Option.
    engine::GameObject* row = Control("Audio", "MusicVolume")->gameObject();
    events->SetSelectedGameObject(row);
    for (int i = 0; i < c.lefts + c.rights; ++i) {
      // A result above 0 means that the row took the move.
      EXPECT_GT(events->Move(i < c.lefts ? engine::MoveDirection::Left : engine::MoveDirection::Right), 0);
    }
    // Left and right must change the value and leave the selection where it was.
    EXPECT_EQ(events->currentSelectedGameObject(), row);
    EXPECT_EQ(Saved("GAME_SETTINGS_MUSIC_VOLUME"), c.level);
    EXPECT_EQ(Label("Audio", "MusicVolume"), c.shown);
    engine::GameObject* panel = sound->transform().Find("SongDisplayer")->gameObject();

    if (c.volume == 0.0f) {
      EXPECT_FALSE(source->isPlaying());
      EXPECT_EQ(source->voiceCount(), 0);
      // The manager is switched off along with the source; if it stayed on, it could start the
      // next song by itself.
      EXPECT_FALSE(music->enabled());
      EXPECT_FALSE(panel->activeSelf());
      testsupport::Step(*world, 64 * 3);  // Past where the next song would have started
      EXPECT_FALSE(source->isPlaying());
      EXPECT_EQ(source->voiceCount(), 0);
      // The remaining checks need playing music, so the silent case ends here.
      continue;
    }
    EXPECT_EQ(playing(), "A!One");
    EXPECT_FLOAT_EQ(source->volume(), c.volume);
    EXPECT_TRUE(panel->activeSelf());
    // Three seconds are enough for a song of two to end. The loop stops at the first frame of the
    // second song, so the volume below is the one it starts with, not one corrected later.
    for (int f = 0; f < 64 * 3 && playing() != "A!Two"; ++f) testsupport::Step(*world, 1);
    EXPECT_EQ(playing(), "A!Two");
    EXPECT_FLOAT_EQ(source->volume(), c.volume);
  }
}

}  // namespace
