// Input: keys, SDL virtual pads, the touch controller, tilt, the action maps and the scripted
// timeline, all headless.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "engine/input/VirtualPad.h"
#include "game/frame/controls/DefaultControls.h"
#include "support/Fixtures.h"

using namespace engine;
using testsupport::Step;

namespace {

// Gives a test its own world with the game's controls installed, and helpers to feed it keys,
// scripts and pads. Input is handed over first and takes effect when the next Step runs a frame,
// so the tests follow the pattern of feed, step, check. gtest builds a new fixture for each test,
// so no held key or loaded map carries over.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input layer is driven here with the game's own actions and maps.
    game::InstallControls(world_);
    input_ = &world_.GetOrCreateSystem<InputSystem>();
    ASSERT_TRUE(input_->devicesAvailable());
    // This is frame 1, so the first frame a test steps itself is frame 2. Script lines in the
    // fixture's tests count from there.
    Step(world_, 1);  // Pads already attached to the machine connect here
  }
  // Parses against the system's own library, so the action names match the installed ones. A
  // failed ASSERT here returns from this helper only; the test that called it goes on.
  void Script(const char* text) {
    std::string error;
    auto script = InputScript::Parse(text, &input_->library(), error);
    ASSERT_TRUE(script) << error;
    input_->SetScript(std::move(*script));
  }
  // Sends a made-up SDL event through the world. Only the type and the scancode are filled in; the
  // other fields stay zero.
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    world_.DispatchEvent(e);
  }
  // Finds a pad by name because the machine may have real pads attached, which makes positions in
  // the list unreliable. Returns null if there is no match.
  Joystick* PadNamed(const std::string& name) {
    for (Joystick* j : input_->joysticks()) {
      if (j->name() == name) return j;
    }
    return nullptr;
  }
  Player& player() { return input_->player(0); }

  World world_;
  // Borrowed from world_, which owns the system.
  InputSystem* input_ = nullptr;
};

}  // namespace

TEST_F(InputTest, ScriptedTimelinePressesOnItsFrame) {
  Script(
      "# a short drive\n"
      "5 Throttle 1\n"
      "8 Throttle 0\n"
      "0.25s ShiftUp 1   # frame 16\n"
      "17 ShiftUp 0\n"
      "10 key:Space 1\n"
      "12 key:Space 0\n");
  // These collect the frame numbers at which an edge was seen. Comparing whole lists also proves
  // that an edge is reported once and not again while the control is held.
  std::vector<int64_t> throttleDown, throttleUp, shiftDown, handbrakeDown, spaceDown;
  // Runs frames 2 to 21, which is past the last scripted line at frame 17, so the script can
  // report that it has finished.
  for (int i = 0; i < 20; ++i) {
    Step(world_, 1);
    int64_t f = world_.time().frameCount;
    if (player().GetButtonDown("Throttle")) throttleDown.push_back(f);
    if (player().GetButtonUp("Throttle")) throttleUp.push_back(f);
    if (player().GetButtonDown("ShiftUp")) shiftDown.push_back(f);
    if (player().GetButtonDown("Handbrake")) handbrakeDown.push_back(f);
    if (input_->GetKeyDown(SDL_SCANCODE_SPACE)) spaceDown.push_back(f);
    // No line names frame 6; the value set on frame 5 must hold until the line for frame 8.
    if (f == 6) {
      EXPECT_FLOAT_EQ(player().GetAxisRaw("Throttle"), 1.0f);
    }
  }
  EXPECT_EQ(throttleDown, std::vector<int64_t>{5});
  EXPECT_EQ(throttleUp, std::vector<int64_t>{8});
  EXPECT_EQ(shiftDown, std::vector<int64_t>{16});
  EXPECT_EQ(handbrakeDown, std::vector<int64_t>{10});
  // The scripted key reads as a raw key and also drives the action mapped to it, both on frame 10.
  EXPECT_EQ(spaceDown, std::vector<int64_t>{10});
  EXPECT_TRUE(input_->scriptFinished());
}

TEST(InputScriptReplay, LinesInAnyOrderApplyByTimeThenFileOrder) {
  // Frame N ends at N/64 s: frame 4 is 0.0625s and frame 6 is 0.09375s.
  struct Case {
    const char* text;
    // A value holds the axis as read after that frame. Frames 1 and 2 come before any line, so
    // they read 0.
    std::vector<float> horizontal;  // Frames 1 to 6
  };
  // Both texts set frames 4 and 6 twice, once by number and once by seconds, and the line later in
  // the file wins. In the first text frame 4 gets 1 and then -1, so it reads -1. The second text
  // swaps the two lines, so it reads 1.
  const Case cases[] = {
      {"6 Horizontal 0.5\n0.09375s Horizontal -0.5\n0.0625s Horizontal 1\n4 Horizontal -1\n"
       "5 Horizontal 0.25\n3 Horizontal 0.75\n",
       {0.0f, 0.0f, 0.75f, -1.0f, 0.25f, -0.5f}},
      {"0.09375s Horizontal -0.5\n6 Horizontal 0.5\n4 Horizontal -1\n0.0625s Horizontal 1\n"
       "3 Horizontal 0.75\n5 Horizontal 0.25\n",
       {0.0f, 0.0f, 0.75f, 1.0f, 0.25f, 0.5f}},
  };
  for (const Case& c : cases) {
    // Made without the fixture, so there is no warm-up frame and the first Step is frame 1.
    World world;
    game::InstallControls(world);
    InputSystem& input = world.GetOrCreateSystem<InputSystem>();
    std::string error;
    auto script = InputScript::Parse(c.text, &input.library(), error);
    ASSERT_TRUE(script) << error;
    input.SetScript(std::move(*script));
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
      Step(world, 1);
      seen.push_back(input.player(0).GetAxisRaw("Horizontal"));
    }
    EXPECT_EQ(seen, c.horizontal) << c.text;
    EXPECT_TRUE(input.scriptFinished());
  }
}

TEST_F(InputTest, DisablingACategorySilencesItsActions) {
  // The Up key feeds two categories at once, Throttle in Default and UIVertical in the menus, so
  // one held key can show that only one category goes quiet.
  Key(SDL_SCANCODE_UP, true);
  player().SetScriptedValue("ShiftUp", 1.0f);
  Step(world_, 1);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Throttle"), 1.0f);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("UIVertical"), 1.0f);
  EXPECT_TRUE(player().GetButton("ShiftUp"));

  player().SetMapsEnabled(false, InputCategory::Default);
  Step(world_, 1);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Throttle"), 0.0f);
  // Disabling the maps while the key is held counts as a release of the action, so code waiting
  // for the button to come up is not left hanging.
  EXPECT_TRUE(player().GetButtonUp("Throttle"));
  EXPECT_FALSE(player().GetButton("ShiftUp"));  // A scripted value needs an enabled map too
  EXPECT_FLOAT_EQ(player().GetAxisRaw("UIVertical"), 1.0f);  // Menus stay on
  EXPECT_TRUE(input_->GetKey(SDL_SCANCODE_UP));              // The raw key still reads

  player().SetMapsEnabled(true, InputCategory::Default);
  Step(world_, 1);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Throttle"), 1.0f);
  // The key was held all along, yet enabling the maps again reports a new press.
  EXPECT_TRUE(player().GetButtonDown("Throttle"));
}

TEST_F(InputTest, VirtualPadConnectsAndDrivesTheActions) {
  std::vector<std::string> connected, disconnected;
  // The handlers write to the local lists by reference, so no frame may run after this test's
  // scope ends.
  input_->AddControllerConnectedHandler([&](const ControllerStatusChanged& s) { connected.push_back(s.name); });
  input_->AddControllerDisconnectedHandler([&](const ControllerStatusChanged& s) { disconnected.push_back(s.name); });
  // Counts are compared with this number because real pads may already be attached.
  int before = input_->joystickCount();
  auto pad = std::make_unique<VirtualPad>("Test pad");
  ASSERT_TRUE(pad->attached());
  // SDL knows the pad already, but the input system picks it up, assigns it and calls the handler
  // when a frame runs.
  Step(world_, 1);
  EXPECT_EQ(input_->joystickCount(), before + 1);
  EXPECT_EQ(connected, std::vector<std::string>{"Test pad"});
  Joystick* j = PadNamed("Test pad");
  ASSERT_NE(j, nullptr);
  EXPECT_TRUE(j->isRecognized());
  EXPECT_FALSE(j->hardwareTypeGuid().empty());
  EXPECT_TRUE(j->isAssigned());
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Throttle"), 0.0f);  // Triggers rest released

  pad->SetButton(SDL_CONTROLLER_BUTTON_A, true);
  pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
  pad->SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f);
  pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.1f);  // Inside the dead zone
  Step(world_, 1);
  EXPECT_TRUE(j->GetButtonDown(SDL_CONTROLLER_BUTTON_A));
  EXPECT_TRUE(j->GetAnyButtonDown());
  EXPECT_TRUE(player().GetButtonDown("Handbrake"));
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(player().GetAxis("Horizontal"), -1.0f);  // Analog: no easing
  // A negative axis value also counts as a press of the action's negative side.
  EXPECT_TRUE(player().GetNegativeButtonDown("Horizontal"));
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Throttle"), 1.0f);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Vertical"), 0.0f);
  EXPECT_TRUE(player().GetAnyButtonDown());

  // Menus read the same pad through their own map.
  EXPECT_FLOAT_EQ(player().GetAxisRaw("UIHorizontal"), -1.0f);
  EXPECT_TRUE(player().GetButton("UISubmit"));

  // Destroying the pad detaches it while its button and stick are still held. The next frame must
  // report the loss, return the axis to 0 and release the action.
  pad.reset();
  Step(world_, 1);
  EXPECT_EQ(input_->joystickCount(), before);
  EXPECT_EQ(disconnected, std::vector<std::string>{"Test pad"});
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_TRUE(player().GetButtonUp("Handbrake"));
}

TEST_F(InputTest, PadLayoutsMoveThePedals) {
  VirtualPad pad("Layout pad");
  Step(world_, 1);
  Joystick* j = PadNamed("Layout pad");
  ASSERT_NE(j, nullptr);
  // A row names the one control that should drive the action in that layout, either a button or an
  // axis. The INVALID constant marks the kind that is not used.
  struct Case { int layout; SDL_GameControllerButton button; SDL_GameControllerAxis axis; float axisValue; const char* action; };
  // In layout 7 the brake is the right stick pushed to -1, and the action must still read +1, so
  // the map turns the sign round.
  const Case cases[] = {
      {0, SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.0f, "Throttle"},
      {6, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0.0f, "Throttle"},
      {7, SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_RIGHTY, -1.0f, "Brake"},
      {8, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_AXIS_INVALID, 0.0f, "Brake"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    // Loads the layout for this pad in the Default category, in place of the one from the row
    // before.
    ASSERT_TRUE(player().LoadMap(ControllerType::Joystick, j->id(), InputCategory::Default, c.layout, true));
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.SetButton(c.button, true);
    if (c.axis != SDL_CONTROLLER_AXIS_INVALID) pad.SetAxis(c.axis, c.axisValue);
    Step(world_, 1);
    EXPECT_FLOAT_EQ(player().GetAxisRaw(c.action), 1.0f);
    // The control is let go before the next layout loads, so that a value still held cannot make
    // the next row pass.
    if (c.button != SDL_CONTROLLER_BUTTON_INVALID) pad.SetButton(c.button, false);
    if (c.axis != SDL_CONTROLLER_AXIS_INVALID) pad.SetAxis(c.axis, c.axis == SDL_CONTROLLER_AXIS_RIGHTY ? 0.0f : 0.0f);
    Step(world_, 1);
    EXPECT_FLOAT_EQ(player().GetAxisRaw(c.action), 0.0f);
  }
  // The last row loaded layout 8, and it is the one found.
  EXPECT_EQ(player().FindMap(ControllerType::Joystick, j->id(), InputCategory::Default)->layout, 8);
  // A layout the library does not have for this pad is refused by the return value.
  EXPECT_FALSE(player().LoadMap(ControllerType::Joystick, j->id(), InputCategory::Default, 3, true));
}

TEST_F(InputTest, RumbleIsClampedBeforeItReachesThePad) {
  VirtualPad pad("Rumble pad");
  Step(world_, 1);
  Joystick* j = PadNamed("Rumble pad");
  ASSERT_NE(j, nullptr);
  ASSERT_TRUE(j->supportsVibration());
  EXPECT_EQ(j->vibrationMotorCount(), 2);
  struct Case { float left, right; uint16_t low, high; };
  // Values are clamped to 0 to 1, with NaN taken as 0, and then scaled to 65535: 1.7 becomes 1 and
  // gives 65535, while 0.5 gives 32767.5, rounded up to 32768.
  const Case cases[] = {
      {1.7f, 0.5f, 65535, 32768}, {-0.3f, 1.0f, 0, 65535}, {NAN, 2.0f, 0, 65535}, {0.0f, 0.0f, 0, 0}};
  for (const Case& c : cases) {
    // Motor 0 is the low-frequency one and motor 1 the high. Setting the second must not disturb
    // the first, as both are checked after the two calls.
    j->SetVibration(0, c.left);
    j->SetVibration(1, c.right);
    EXPECT_EQ(pad.lowFrequencyRumble(), c.low) << c.left;
    EXPECT_EQ(pad.highFrequencyRumble(), c.high) << c.right;
  }
  // The last row left both motors at 0, so they are started again to give StopVibration something
  // to stop.
  j->SetVibration(0.8f, 0.8f);
  j->StopVibration();
  EXPECT_EQ(pad.lowFrequencyRumble(), 0);
  EXPECT_EQ(j->GetVibration(0), 0.0f);
}

TEST_F(InputTest, KeysPressedBetweenFramesCountForAFrame) {
  // Both events arrive before any frame runs. The press must still be seen for one whole frame,
  // with the release put off to the frame after, or a quick tap would be lost.
  Key(SDL_SCANCODE_E, true);
  Key(SDL_SCANCODE_E, false);
  Step(world_, 1);
  EXPECT_TRUE(input_->GetKeyDown(SDL_SCANCODE_E));
  EXPECT_TRUE(input_->GetKey(SDL_SCANCODE_E));
  EXPECT_TRUE(input_->anyKeyDown());
  EXPECT_TRUE(player().GetButtonDown("ShiftUp"));
  Step(world_, 1);
  EXPECT_FALSE(input_->GetKey(SDL_SCANCODE_E));
  // The release edge shows in the second frame and is gone in the third.
  EXPECT_TRUE(input_->GetKeyUp(SDL_SCANCODE_E));
  EXPECT_TRUE(player().GetButtonUp("ShiftUp"));
  Step(world_, 1);
  EXPECT_FALSE(input_->GetKeyUp(SDL_SCANCODE_E));
}

TEST_F(InputTest, KeysEaseTheProcessedAxisAndSnapThroughZero) {
  Key(SDL_SCANCODE_RIGHT, true);
  Step(world_, 1);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Horizontal"), 1.0f);
  // The raw axis jumps to 1 at once, while the eased one climbs by 3 per second, which is 3/64 in
  // a frame.
  EXPECT_FLOAT_EQ(player().GetAxis("Horizontal"), 3.0f / 64.0f);
  // After 31 frames the climb would have reached 93/64, so the value must have stopped at 1.
  Step(world_, 30);
  EXPECT_FLOAT_EQ(player().GetAxis("Horizontal"), 1.0f);
  Key(SDL_SCANCODE_RIGHT, false);
  Key(SDL_SCANCODE_LEFT, true);
  Step(world_, 1);
  // Reversing drops the eased value from 1 to 0 at once and then moves one frame's 3/64 the other
  // way. Easing without the snap would give 61/64 here.
  EXPECT_FLOAT_EQ(player().GetAxis("Horizontal"), -3.0f / 64.0f);
  EXPECT_TRUE(player().GetNegativeButtonDown("Horizontal"));
}

TEST_F(InputTest, TouchControllerFeedsTheGameplayActions) {
  CustomController& touch = input_->touchController();
  ASSERT_FALSE(player().customControllers().empty());
  EXPECT_TRUE(touch.SetAxisValue("Stick X", 2.0f));  // Tilt writes up to 2; actions stay within 1
  EXPECT_TRUE(touch.SetButtonValue("Throttle", true));
  EXPECT_FALSE(touch.SetButtonValue("No such button", true));
  Step(world_, 1);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_TRUE(player().GetButtonDown("Throttle"));
  // A press and release within one frame (a quick tap on the screen) still counts once.
  touch.SetButtonValue("ShiftUp", true);
  // Nothing runs between the press and the release, so the controller itself has to remember that
  // the press took place.
  touch.SetButtonValue("ShiftUp", false);
  Step(world_, 1);
  EXPECT_TRUE(player().GetButtonDown("ShiftUp"));
  // The stick value and the Throttle button are still set on the controller, so the zeros below
  // can only come from the disabled maps.
  player().SetMapsEnabled(false, InputCategory::Default);
  Step(world_, 1);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(player().GetAxisRaw("Throttle"), 0.0f);
}

TEST_F(InputTest, ScriptedTouchesPadAndTilt) {
  Script(
      "2 touch:0 0.25 0.5\n"
      "3 touch:1 0.75 0.5\n"
      "4 touch:0 0.3 0.5\n"
      "5 touch:0 up\n"
      "6 touch:1 up\n"
      "2 tilt 0.5 0 -0.5\n"
      "3 pad connect\n"
      "4 pad:leftx 1\n"
      "4 pad:b 1\n"
      "7 pad disconnect\n");
  // Taken before the script connects its pad, to compare against while it is there and after it
  // has gone.
  int before = input_->joystickCount();
  std::vector<int> counts;
  // The fixture used frame 1, so these seven steps are frames 2 to 8 of the script.
  for (int i = 0; i < 7; ++i) {
    Step(world_, 1);
    counts.push_back(input_->touchCount());
    int64_t f = world_.time().frameCount;
    if (f == 2) {
      EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Began);
      EXPECT_FLOAT_EQ(input_->GetTouch(0).normalizedPosition.x, 0.25f);
      EXPECT_FLOAT_EQ(input_->acceleration().x, 0.5f);
    }
    // The scripted pad counts in the very frame of its connect line, so lines for the next frame
    // can already use it.
    if (f == 3) {
      EXPECT_EQ(input_->joystickCount(), before + 1);
    }
    if (f == 4) {
      // The finger went down on frame 2 and was placed elsewhere on frame 4, so it is the same
      // touch moving and not a new one.
      EXPECT_EQ(input_->GetTouch(0).phase, TouchPhase::Moved);
      EXPECT_FLOAT_EQ(player().GetAxisRaw("Horizontal"), 1.0f);
      EXPECT_TRUE(player().GetButtonDown("UICancel"));
    }
  }
  // Frames 2 to 8; a lifted finger still shows in the frame it was lifted.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 2, 1, 0, 0}));
  EXPECT_EQ(input_->joystickCount(), before);
}

TEST_F(InputTest, TiltComesFromTheArrowKeysWithoutASensor) {
  Step(world_, 1);
  // At rest the reading points along -z; holding the left arrow swings the whole of it to -x.
  EXPECT_EQ(input_->acceleration(), Vec3(0.0f, 0.0f, -1.0f));
  Key(SDL_SCANCODE_LEFT, true);
  Step(world_, 1);
  EXPECT_EQ(input_->acceleration(), Vec3(-1.0f, 0.0f, 0.0f));
}

TEST_F(InputTest, ReplacedLibraryReloadsTheMapsKeepingLayoutsAndStates) {
  // A world without the installed controls shows that the engine has no actions or maps of its
  // own.
  World fresh;
  InputSystem& bare = fresh.GetOrCreateSystem<InputSystem>();
  EXPECT_TRUE(bare.library().actions().empty());  // The game brings its own actions
  EXPECT_TRUE(bare.player(0).maps().empty());

  VirtualPad pad("Library pad");
  Step(world_, 1);
  Joystick* j = PadNamed("Library pad");
  ASSERT_NE(j, nullptr);
  // Layout 8 and the disabled menu category are the two settings that must outlive the change of
  // library.
  ASSERT_TRUE(player().LoadMap(ControllerType::Joystick, j->id(), InputCategory::Default, 8, true));
  player().SetMapsEnabled(false, InputCategory::UI);

  // "Jump" gets another id than any action had before.
  InputMapLibrary library;
  library.AddAction("Run", ActionType::Button);
  library.AddAction("Jump", ActionType::Button);
  // The pad gets layouts 0 and 8 with different names and buttons, so the test can tell whether
  // the loaded layout was kept or fell back to 0.
  for (int category : {InputCategory::Default, InputCategory::UI}) {
    library.AddMap({ControllerType::Keyboard, category, 0, "Keys", {{"Jump", "Space"}}});
    library.AddMap({ControllerType::Joystick, category, 0, "Pad", {{"Jump", "a"}}});
    library.AddMap({ControllerType::Joystick, category, 8, "Pad eight", {{"Run", "b"}}});
  }
  // Takes over the library and loads the maps anew for the controllers already there. The pad is
  // not connected again, and no frame runs before the maps are checked.
  input_->UseLibrary(std::move(library));

  const ControllerMap* padMap = player().FindMap(ControllerType::Joystick, j->id(), InputCategory::Default);
  ASSERT_NE(padMap, nullptr);
  EXPECT_EQ(padMap->name, "Pad eight");
  const ControllerMap* menuKeys = player().FindMap(ControllerType::Keyboard, 0, InputCategory::UI);
  ASSERT_NE(menuKeys, nullptr);
  // The keyboard's menu map is a new one from the new library, yet it starts disabled because its
  // category was.
  EXPECT_FALSE(menuKeys->enabled);
  // The new library has no map for the touch controller, so the old one must be gone and not
  // linger.
  EXPECT_EQ(player().FindMap(ControllerType::Custom, input_->touchController().id(), InputCategory::Default), nullptr);

  Key(SDL_SCANCODE_SPACE, true);
  pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
  Step(world_, 1);
  // Default was left enabled, so Space works through the keyboard map and B through the pad's
  // layout 8.
  EXPECT_TRUE(player().GetButtonDown("Jump"));
  EXPECT_TRUE(player().GetButtonDown("Run"));
  EXPECT_FALSE(player().GetButton("Throttle"));  // No longer an action
}

TEST(InputMappings, ThePlayersDatabaseComesFromTheDataFolderInUseOnly) {
  testsupport::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path data = dir.path() / "data", home = dir.path() / "home", sibling = dir.path() / "sibling";
  // A valid database in the place under HOME acts as a decoy: reading it would put that path in
  // the log.
  const fs::path homeDb = home / ".local" / "share" / "countersteer" / "gamecontrollerdb.txt";
  fs::create_directories(data);
  fs::create_directories(homeDb.parent_path());
  fs::create_directories(sibling);
  const char* line = "03000000aaaa0000bbbb000000000000,Test Pad,a:b0,b:b1,platform:Linux,\n";
  std::ofstream(homeDb) << line;
  std::ofstream(sibling / "gamecontrollerdb.txt") << line;
  // The data path and HOME belong to the whole process, so both are noted here and put back at the
  // end for the tests that follow.
  const fs::path old = engine::Application::persistentDataPathIfSet();
  const char* oldHome = std::getenv("HOME");
  // Copied because a later setenv may invalidate the pointer that getenv returned.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  ASSERT_TRUE(engine::Application::SetPersistentDataPath(data));

  struct Case {
    const char* what;
    bool plain;   // A database file in the data folder
    bool linked;  // A link to one in a sibling folder instead
    // The start of the expected log message, which is followed by the database's path. Null means
    // that the path must not appear in the log at all.
    const char* logged;
  };
  const Case cases[] = {
      {"none in the data folder", false, false, nullptr},
      {"a link to a sibling's", false, true, "cannot read the controller mappings in "},
      {"the data folder's own", true, false, "input: 1 controller mappings from "},
  };
  const fs::path db = data / "gamecontrollerdb.txt";
  for (const Case& c : cases) {
    // Clears what the row before left. Removing a symlink deletes the link and not its target, so
    // the sibling's file stays. Without this step, writing the plain file would go through the
    // link into the sibling folder.
    fs::remove(db);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // input system looks for it.
    if (c.plain) std::ofstream(db) << line;
    if (c.linked) fs::create_symlink(sibling / "gamecontrollerdb.txt", db);
    // Capturing starts before the world exists, because the mappings are loaded as the input
    // system is created, with no frame run.
    testsupport::LogCapture log;
    {
      World world;
      world.GetOrCreateSystem<InputSystem>();
    }
    EXPECT_FALSE(log.Contains(home.string())) << c.what << ": never the one under HOME";
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged + db.string())) << c.what;
    } else {
      EXPECT_FALSE(log.Contains(db.string())) << c.what;
    }
  }
  // An unset HOME is not the same as an empty one, so it is removed again if it was not there
  // before.
  if (oldHome) {
    setenv("HOME", savedHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
  if (!old.empty()) engine::Application::SetPersistentDataPath(old);
}
