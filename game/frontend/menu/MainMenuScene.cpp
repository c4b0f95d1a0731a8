/*
 * Builds the whole main menu in code: a world-space canvas with its pages in a row, the camera
 * that travels along them, the event system and a message panel. BuildMainMenuScene creates the
 * camera mover before the pages, because each page hands it the control to select on arrival and
 * binds its buttons to it or to a navigation component on the page root. Pages lays out the row;
 * ContentPage makes the common frame of panel, buttons and back button, and Fill then lets a
 * builder from elsewhere populate the panel. The event system comes after the pages, since it
 * needs the main page's first control.
 */
#include "game/frontend/menu/MainMenuScene.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/sound/VolumeComponents.h"
#include "game/frame/text/LocalizeMe.h"
#include "game/frame/ui/OptionRowInput.h"
#include "game/frontend/eventselect/LeaderboardSelectOptions.h"
#include "game/frontend/garage/GarageRows.h"
#include "game/frontend/leaderboard/LeaderboardPage.h"
#include "game/frontend/eventselect/ModeSelectOptions.h"
#include "game/frontend/menu/CameraMover.h"
#include "game/frontend/menu/CheckCameraPosition.h"
#include "game/frontend/menu/ConsoleToggles.h"
#include "game/frontend/menu/InactivityWatcher.h"
#include "game/frontend/menu/MainMenuNavigation.h"
#include "game/frontend/menu/MenuCameraQualitySettings.h"
#include "game/frontend/menu/MenuNavigation.h"
#include "game/frontend/pages/BindingsContent.h"
#include "game/frontend/pages/CreditsContent.h"
#include "game/frontend/settings/SettingsPages.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using Target = CameraMover::Target;

// A page is authored at 1920 x 1080 canvas units; the canvas is scaled so that one page is
// exactly the height the camera sees (twice its orthographic size).
constexpr Vec2 kPageSize{1920.0f, 1080.0f};
// World units per canvas unit. With an orthographic size of 5 the camera sees 10 world units, so
// the scale is 10 / 1080, about 0.00926, and a page 1080 units high fills the view exactly. The
// 1080 here must stay equal to the height in kPageSize.
constexpr float kCanvasScale = 2.0f * CameraMover::kOrthographicSize / 1080.0f;
// Larger than the page width of 1920, which leaves a gap of 480 units between pages. With the
// camera centred on one page, the next one begins 2400 - 960 = 1440 units from the centre, so it
// stays out of view until the window is wider than 2880 : 1080.
constexpr float kPageSpacing = 2400.0f;  // Canvas units from one page's centre to the next

const Vec4 kPageColour(0.10f, 0.13f, 0.20f, 1.0f);
const Vec4 kPanelColour(0.16f, 0.20f, 0.29f, 1.0f);
const Vec4 kAccent(1.0f, 0.6f, 0.0f, 1.0f);
const Vec4 kDark(0.05f, 0.05f, 0.08f, 1.0f);
const Vec4 kSilhouetteBack(0.86f, 0.88f, 0.92f, 1.0f);

// The camera looks at each page from beside and behind its anchor (the camera mover's goal);
// this yaw points it straight at the anchor, and the canvas is turned the same way so the pages
// face it.
float CameraYawDegrees() {
  // Negating the goal's offset gives the direction from the camera back to the anchor. With x
  // passed first, atan2 measures the angle from the z axis towards x: offsets of -1 and -1 give
  // atan2(1, 1), a yaw of 45 degrees.
  return std::atan2(-CameraMover::kGoalOffsetX, -CameraMover::kGoalOffsetZ) * 180.0f / 3.14159265358979f;
}

engine::RectTransform* Ui(engine::World& world, const std::string& name, engine::Transform* parent, Vec2 size,
                          Vec2 at) {
  return engine::CreateUiObject(world, name, parent, size, at);
}

engine::Text* Label(engine::World& world, const std::string& name, engine::Transform* parent, Vec2 size, Vec2 at,
                    const std::string& text, float fontSize, Vec4 colour = Vec4(1.0f), bool localized = true) {
  // Pass localized as false for text that is not a key, such as the arrow signs or a label that
  // starts empty and is filled later.
  auto* label = Ui(world, name, parent, size, at)->gameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->color = colour;
  label->alignment = engine::TextAnchor::MiddleCenter;
  // The label is authored with its text key; the text service swaps in the words.
  if (localized) label->gameObject()->AddComponent<LocalizeMe>();
  return label;
}

engine::Selectable* Styled(engine::Selectable* control) {
  control->colors.normalColor = Vec4(0.42f, 0.45f, 0.52f, 1.0f);
  control->colors.selectedColor = kAccent;
  // Explicit navigation follows only the links set by hand, so a control that is left out of
  // LinkColumn, LinkRows and Fill cannot be reached with the direction keys unless its builder
  // links it.
  control->navigation.mode = engine::Navigation::Mode::Explicit;
  return control;
}

engine::Button* Button(engine::World& world, const std::string& name, engine::Transform* parent, Vec2 at,
                       const char* textKey, Vec2 size = {620.0f, 78.0f}) {
  engine::RectTransform* rect = Ui(world, name, parent, size, at);
  rect->gameObject()->AddComponent<engine::Image>();
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  Styled(button);
  // The label is a child with the button's full size, so the centred text sits in the middle of
  // the button. Its dark colour is fixed, while the control's colours change with selection.
  Label(world, "Label", &rect->transform(), size, {0.0f, 0.0f}, textKey, 42.0f, kDark);
  return button;
}

// Up and down walk the list in order; the ends stop.
void LinkColumn(const std::vector<engine::Selectable*>& column) {
  // A column of one control gets no links at all, which is the case for a page whose only control
  // of its own is Back.
  for (size_t i = 0; i < column.size(); ++i) {
    if (i > 0) column[i]->navigation.selectOnUp = column[i - 1];
    if (i + 1 < column.size()) column[i]->navigation.selectOnDown = column[i + 1];
  }
}

// Left and right between two columns, row by row.
void LinkRows(const std::vector<engine::Selectable*>& left, const std::vector<engine::Selectable*>& right) {
  // Pairing stops at the shorter column, so the extra rows of the longer one get no sideways link.
  // The two lists must be in the same top-to-bottom order, or left and right would jump to another
  // height.
  for (size_t i = 0; i < left.size() && i < right.size(); ++i) {
    left[i]->navigation.selectOnRight = right[i];
    right[i]->navigation.selectOnLeft = left[i];
  }
}

struct Page {
  engine::RectTransform* root = nullptr;
  // Valid only once root is set; MakePage does that before it hands the page out.
  engine::Transform* t() const { return &root->transform(); }
};

// A page with its background, anchor and title, at `slot` pages along from `parent`'s centre.
Page MakePage(engine::World& world, const std::string& name, engine::Transform* parent, float slot,
              const char* titleKey) {
  Page page;
  // The slot counts from the parent's own centre, not from the start of the row. Slot 3 directly
  // on the canvas lies 7200 units along; under a parent that is itself shifted, the two offsets
  // add up.
  page.root = Ui(world, name, parent, kPageSize, {slot * kPageSpacing, 0.0f});
  engine::RectTransform* back = Ui(world, "Background", page.t(), kPageSize, {0.0f, 0.0f});
  back->gameObject()->AddComponent<engine::Image>()->color = kPageColour;
  // A point rather than an area: it marks the middle of the page for the camera, and the name is
  // the same on every page.
  Ui(world, "CameraTarget", page.t(), {1.0f, 1.0f}, {0.0f, 0.0f});
  Label(world, "Title", page.t(), {1600.0f, 120.0f}, {0.0f, 430.0f}, titleKey, 92.0f, kAccent);
  return page;
}

// The empty area other parts of the front end fill with their rows.
void Content(engine::World& world, const Page& page, Vec2 size = {1600.0f, 640.0f}, Vec2 at = {0.0f, 20.0f}) {
  // Fill looks this object up by the name "Content" directly under the page root, so the name and
  // the parent have to stay as they are.
  engine::RectTransform* area = Ui(world, "Content", page.t(), size, at);
  area->gameObject()->AddComponent<engine::Image>()->color = kPanelColour;
}

engine::Button* BackButton(engine::World& world, const Page& page, CameraMover* mover,
                           const char* textKey = "txt_menu_back") {
  engine::Button* back = Button(world, "Back", page.t(), {0.0f, -410.0f}, textKey);
  // Back goes to the camera mover itself instead of a page's navigation component, so one handler
  // serves the back button of every page.
  back->onClick.AddListener(mover, &CameraMover::back);
  return back;
}

// The selector row in the option layout: the selectable root with its two looks and arrows, and
// the row component on a child that holds the Prev and Next buttons.
template <class Row>
Row* OptionRow(engine::World& world, const std::string& name, engine::Transform* parent, Vec2 at, Vec2 size) {
  // The root is what gets selected and linked into the page's column. The row logic sits on a
  // child and points back through parentObject, which is how EventPage gets from a row to its
  // selectable.
  engine::RectTransform* root = Ui(world, name, parent, size, at);
  root->gameObject()->AddComponent<engine::Image>();
  Styled(root->gameObject()->AddComponent<engine::Selectable>());
  for (const char* look : {"Selected", "DeSelected"}) {
    engine::RectTransform* l = Ui(world, look, &root->transform(), size, {0.0f, 0.0f});
    // The label is 140 units narrower than the row, which keeps 70 units free on each side for the
    // arrows. In a row 720 wide the text gets 580, and the arrows are centred 35 units in from the
    // edges, at -325 and 325.
    Label(world, "Label", &l->transform(), {size.x - 140.0f, size.y}, {0.0f, 0.0f}, "", 44.0f, kDark, false);
    Label(world, "LArrow", &l->transform(), {50.0f, size.y}, {-size.x * 0.5f + 35.0f, 0.0f}, "<", 48.0f, kDark, false);
    Label(world, "RArrow", &l->transform(), {50.0f, size.y}, {size.x * 0.5f - 35.0f, 0.0f}, ">", 48.0f, kDark, false);
    // One look is drawn: the row's tint tells selected from not.
    if (std::string(look) == "DeSelected") l->gameObject()->SetActive(false);
  }
  engine::RectTransform* rowObject = Ui(world, "Row", &root->transform(), size, {0.0f, 0.0f});
  Row* row = rowObject->gameObject()->AddComponent<Row>();
  row->parentObject = root->gameObject();
  for (bool next : {false, true}) {
    // The click areas use the same 35 unit inset as the drawn arrows, so that they lie on top of
    // them. For a row 720 wide, Prev is at -325 and Next at 325.
    float x = (next ? 1.0f : -1.0f) * (size.x * 0.5f - 35.0f);
    engine::RectTransform* b = Ui(world, next ? "Next" : "Prev", &rowObject->transform(), {60.0f, size.y}, {x, 0.0f});
    auto* button = b->gameObject()->AddComponent<engine::Button>();
    // The arrows are there for the pointer. Without navigation the direction keys cannot move on
    // from them, and they are not linked into any column.
    button->navigation.mode = engine::Navigation::Mode::None;
    // The cast to the base is needed because Next and Previous are named as members of Option,
    // while row has the concrete row type.
    button->onClick.AddListener(static_cast<Option*>(row), next ? &Option::Next : &Option::Previous);
  }
  // Placed on the root, the object that holds the selection, and pointed at the row on the child
  // that it is to drive.
  root->gameObject()->AddComponent<OptionRowInput>()->row = row;
  return row;
}

MainMenuNavigation* MainPage(engine::World& world, engine::Transform* canvas, float slot, CameraMover* mover) {
  Page page = MakePage(world, "MainMenu", canvas, slot, "txt_menu_title");
  auto* nav = page.root->gameObject()->AddComponent<MainMenuNavigation>();
  nav->cameraMover = mover;
  // Holding the method as a member pointer lets one loop create and bind every button. An entry's
  // place in its array sets both its height on the page and its place in the navigation order.
  struct Entry {
    const char* name;
    const char* key;
    void (MainMenuNavigation::*op)();
  };
  const Entry left[] = {{"Events", "txt_menu_events", &MainMenuNavigation::GoToSelectEvent},
                        {"Garage", "txt_menu_garage", &MainMenuNavigation::GoToGarage},
                        {"Leaderboards", "txt_menu_leaderboards", &MainMenuNavigation::GoToLeaderboards},
                        {"FreeRoam", "txt_menu_free_roam", &MainMenuNavigation::GoToOverworld},
                        {"SignIn", "txt_menu_sign_in", &MainMenuNavigation::GoToSignIn}};
  const Entry right[] = {{"Settings", "txt_menu_settings", &MainMenuNavigation::GoToSettings},
                         {"Controls", "txt_menu_controls", &MainMenuNavigation::GoToControls},
                         {"Credits", "txt_menu_credits", &MainMenuNavigation::GoToCredits},
                         {"Achievements", "txt_menu_achievements", &MainMenuNavigation::ExitGame}};
  std::vector<engine::Selectable*> l, r;
  for (size_t i = 0; i < std::size(left); ++i) {
    // Rows start at 230 and go down in steps of 110, so the five left buttons sit at 230, 120, 10,
    // -100 and -210.
    engine::Button* b = Button(world, left[i].name, page.t(), {-340.0f, 230.0f - 110.0f * i}, left[i].key);
    b->onClick.AddListener(nav, left[i].op);
    l.push_back(b);
  }
  for (size_t i = 0; i < std::size(right); ++i) {
    engine::Button* b = Button(world, right[i].name, page.t(), {340.0f, 230.0f - 110.0f * i}, right[i].key);
    b->onClick.AddListener(nav, right[i].op);
    r.push_back(b);
  }
  // The cancel input on this page quits; so does its button.
  engine::Button* quit = Button(world, "Quit", page.t(), {340.0f, 230.0f - 110.0f * 4}, "txt_menu_quit");
  // Placed at 230 - 440 = -210, the fifth row, so it lines up with the last button on the left and
  // LinkRows finds a partner for all five rows. Another entry in the right array would land on the
  // same spot.
  quit->onClick.AddListener(mover, &CameraMover::back);
  r.push_back(quit);
  LinkColumn(l);
  LinkColumn(r);
  LinkRows(l, r);
  // BuildMainMenuScene hands this same object to the event system, so the menu opens with the top
  // left button selected.
  mover->MainMenuFirstSelected = l.front()->gameObject();
  return nav;
}

void EventPage(engine::World& world, engine::Transform* canvas, float slot, CameraMover* mover,
               MainMenuNavigation* menuNav) {
  Page page = MakePage(world, "SelectEvent", canvas, slot, "txt_menu_events");
  Label(world, "ModeCaption", page.t(), {500.0f, 60.0f}, {-420.0f, 300.0f}, "txt_menu_mode", 40.0f,
        Vec4(0.75f, 0.8f, 0.9f, 1.0f));
  auto* modes = OptionRow<ModeSelectOptions>(world, "ModeRow", page.t(), {-420.0f, 230.0f}, {720.0f, 90.0f});
  Label(world, "TrackCaption", page.t(), {500.0f, 60.0f}, {-420.0f, 130.0f}, "txt_menu_track", 40.0f,
        Vec4(0.75f, 0.8f, 0.9f, 1.0f));
  auto* tracks = OptionRow<LeaderboardSelectOptions>(world, "TrackRow", page.t(), {-420.0f, 60.0f}, {720.0f, 90.0f});
  // Each row holds a reference to the other, so both have to exist before either link can be set.
  modes->levelSelectOption = tracks;
  tracks->modeSelectOption = modes;

  // The silhouette of the chosen track, black on a light card.
  engine::RectTransform* card = Ui(world, "TrackCard", page.t(), {640.0f, 560.0f}, {480.0f, 40.0f});
  card->gameObject()->AddComponent<engine::Image>()->color = kSilhouetteBack;
  engine::RectTransform* picture = Ui(world, "TrackSilhouette", &card->transform(), {520.0f, 520.0f}, {0.0f, 0.0f});
  auto* image = picture->gameObject()->AddComponent<engine::Image>();
  image->color = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  // The picture is decoration and should not catch the pointer.
  image->raycastTarget = false;
  tracks->trackImage = image;

  auto* nav = page.root->gameObject()->AddComponent<LeaderboardMenuNavigation>();
  nav->cameraMover = mover;
  // Set here so that the navigation component uses this page's track row and does not have to
  // search the world for one.
  nav->lso = tracks;

  engine::Button* play = Button(world, "Play", page.t(), {-420.0f, -70.0f}, "txt_menu_play", {720.0f, 96.0f});
  play->onClick.AddListener(tracks, &LeaderboardSelectOptions::Play);
  engine::Button* challenges = Button(world, "Challenges", page.t(), {-420.0f, -180.0f}, "txt_menu_challenges",
                                      {720.0f, 78.0f});
  challenges->onClick.AddListener(nav, &LeaderboardMenuNavigation::GoToChallenges);
  engine::Button* boards = Button(world, "Leaderboard", page.t(), {-420.0f, -275.0f}, "txt_menu_leaderboards",
                                  {720.0f, 78.0f});
  // This uses the main page's method, which moves the camera to the leaderboard page. The method
  // of the same name on this page's own component opens the store's board instead.
  boards->onClick.AddListener(menuNav, &MainMenuNavigation::GoToLeaderboards);
  engine::Button* back = BackButton(world, page, mover);
  // The list must follow the order from top to bottom on screen. For the two option rows it takes
  // the selectable on the row's root, because the row component itself sits on a child without
  // one.
  LinkColumn({modes->parentObject.get()->GetComponent<engine::Selectable>(),
              tracks->parentObject.get()->GetComponent<engine::Selectable>(), play, challenges, boards, back});
  mover->SelectEventFirstSelected = modes->parentObject.get();
}

// A page that shows what other parts of the front end put into its "Content", with a back button
// and optional buttons of its own above it.
struct PageButton {
  const char* name;
  const char* key;
  // ContentPage calls this once with the finished button, and the callback attaches the click
  // listener. It must not be empty, since it is called without a check.
  std::function<void(engine::Button*)> bind;
};

engine::GameObject* ContentPage(engine::World& world, const Page& page, CameraMover* mover,
                                const std::vector<PageButton>& buttons, Vec2 contentSize = {1600.0f, 560.0f},
                                Vec2 contentAt = {0.0f, 60.0f}) {
  std::vector<engine::Selectable*> column;
  float y = 300.0f;
  if (!buttons.empty()) {
    // A page with buttons of its own ignores the size and position passed in. The buttons are 560
    // wide around -500 and end at -220; the panel is 900 wide around 360 and begins at -90, so the
    // two do not overlap.
    contentSize = {900.0f, 640.0f};
    contentAt = {360.0f, 20.0f};
    for (const PageButton& b : buttons) {
      engine::Button* button = Button(world, b.name, page.t(), {-500.0f, y}, b.key, {560.0f, 78.0f});
      b.bind(button);
      column.push_back(button);
      // Six buttons, as on the settings page, run from 300 down to -200 and stay above Back at
      // -410. An eighth would be at -400, on top of it.
      y -= 100.0f;
    }
  }
  Content(world, page, contentSize, contentAt);
  // Back goes in last, so it ends the column, and the column is never empty when its front is
  // returned below. On a page without buttons Back is therefore the first selection.
  column.push_back(BackButton(world, page, mover));
  LinkColumn(column);
  return column.front()->gameObject();
}

// The page's "Content" filled by `build`; the page opens on the content's first control when it
// has one and `firstFromContent` is set.
// The page's own buttons step right into the content, whose rows take left and right themselves.
template <class Build>
void Fill(const Page& page, engine::Ref<engine::GameObject>& first, bool firstFromContent, Build build) {
  // ContentPage has to run first, as it creates the panel looked up here.
  engine::Transform* content = page.t()->Find("Content");
  if (!content) return;
  engine::GameObject* control = build(content);
  // With nothing built, or no control to select, the page keeps the first selection that
  // ContentPage returned.
  if (!control) return;
  if (firstFromContent) first = control;
  auto* into = control->GetComponent<engine::Selectable>();
  if (!into) return;
  // Only direct children of the page are visited, so buttons inside the content keep the links
  // their builder gave them. Back is left out and gets no link to the right here.
  for (int i = 0; i < page.t()->childCount(); ++i) {
    auto* button = page.t()->GetChild(i)->gameObject()->GetComponent<engine::Button>();
    if (button && button->navigation.mode == engine::Navigation::Mode::Explicit && button->gameObject()->name != "Back") {
      button->navigation.selectOnRight = into;
    }
  }
}

template <class Nav>
Nav* NavOn(const Page& page, CameraMover* mover) {
  auto* nav = page.root->gameObject()->AddComponent<Nav>();
  // Handing over the mover now spares the component the search it would otherwise make on its
  // first move.
  nav->cameraMover = mover;
  return nav;
}

template <class Nav>
std::function<void(engine::Button*)> Calls(Nav* nav, void (Nav::*op)()) {
  // Copies the two pointers, so the callback does not depend on this call's arguments. Both
  // parameters deduce Nav, so the method has to be declared in the component's own class; one
  // inherited from a base would not compile.
  return [nav, op](engine::Button* b) { b->onClick.AddListener(nav, op); };
}

void Pages(engine::World& world, engine::Transform* canvas, CameraMover* mover) {
  // Left to right: the main page, the event pages, the garage, the settings pages, the controls
  // pages, the credits.
  MainMenuNavigation* mainNav = MainPage(world, canvas, 0.0f, mover);
  // The event page's leaderboard button is the main page's own.
  EventPage(world, canvas, 1.0f, mover, mainNav);

  Page challenges = MakePage(world, "Challenges", canvas, 2.0f, "txt_menu_challenges");
  // No buttons and no Fill: the panel stays bare here and the page opens on Back.
  mover->ChallengesFirstSelected = ContentPage(world, challenges, mover, {});

  Page leaderboard = MakePage(world, "Leaderboard", canvas, 3.0f, "txt_menu_leaderboards");
  // Its track row is not set here, so the online board button finds the one on the event page by
  // searching the world when it is pressed.
  auto* boardNav = NavOn<LeaderboardMenuNavigation>(leaderboard, mover);
  // The first selection is the online board button for now; the Fill below replaces it with the
  // content's control if there is one.
  mover->LeaderboardsFirstSelected = ContentPage(
      world, leaderboard, mover,
      {{"OnlineBoard", "txt_menu_online_board", Calls(boardNav, &LeaderboardMenuNavigation::GoToLeaderboards)},
       {"Challenges", "txt_menu_challenges", Calls(boardNav, &LeaderboardMenuNavigation::GoToChallenges)},
       {"Garage", "txt_menu_garage", Calls(boardNav, &LeaderboardMenuNavigation::GoToSelectCar)}});
  Fill(leaderboard, mover->LeaderboardsFirstSelected, true,
       [&](engine::Transform* content) { return BuildLeaderboardPageContent(world, content); });

  Page car = MakePage(world, "SelectCar", canvas, 4.0f, "txt_menu_garage");
  mover->SelectCarFirstSelected = ContentPage(world, car, mover, {});
  Fill(car, mover->SelectCarFirstSelected, true,
       [&](engine::Transform* content) { return BuildCarSelectRows(world, content); });

  Page settings = MakePage(world, "Settings", canvas, 5.0f, "txt_menu_settings");
  auto* settingsNav = NavOn<SettingsMenuNavigation>(settings, mover);
  mover->SettingsFirstSelected = ContentPage(
      world, settings, mover,
      {{"Audio", "txt_menu_audio", Calls(settingsNav, &SettingsMenuNavigation::GoToAudio)},
       {"Graphics", "txt_menu_graphics", Calls(settingsNav, &SettingsMenuNavigation::GoToGraphics)},
       {"Controls", "txt_menu_controls", Calls(settingsNav, &SettingsMenuNavigation::GoToControls)},
       {"ResetProgress", "txt_menu_reset_progress", Calls(settingsNav, &SettingsMenuNavigation::GoToResetProgress)},
       {"Save", "txt_menu_save", Calls(settingsNav, &SettingsMenuNavigation::Save)},
       {"Cancel", "txt_menu_cancel", Calls(settingsNav, &SettingsMenuNavigation::Cancel)}});
  // The settings page opens on its buttons; its rows sit beside them.
  Fill(settings, mover->SettingsFirstSelected, false,
       [&](engine::Transform* content) { return BuildSettingsRows(world, content, SettingsPage::Settings); });
  // Console builds show their own settings here.
  Ui(world, "Consoles", settings.t(), {10.0f, 10.0f}, {0.0f, 0.0f})->gameObject()->AddComponent<EnableOptionsExitUWP>();

  Page audio = MakePage(world, "Audio", canvas, 6.0f, "txt_menu_audio");
  mover->AudioSettingsFirstSelected = ContentPage(world, audio, mover, {});
  Fill(audio, mover->AudioSettingsFirstSelected, true,
       [&](engine::Transform* content) { return BuildSettingsRows(world, content, SettingsPage::Audio); });
  Page graphics = MakePage(world, "Graphics", canvas, 7.0f, "txt_menu_graphics");
  mover->GraphicsSettingsFirstSelected = ContentPage(world, graphics, mover, {});
  Fill(graphics, mover->GraphicsSettingsFirstSelected, true,
       [&](engine::Transform* content) { return BuildSettingsRows(world, content, SettingsPage::Graphics); });
  Page reset = MakePage(world, "ResetProgress", canvas, 8.0f, "txt_menu_reset_progress");
  // Like the challenges page, this one gets only its panel and Back.
  mover->ResetProgressFirstSelected = ContentPage(world, reset, mover, {});

  Page controls = MakePage(world, "Controls", canvas, 9.0f, "txt_menu_controls");
  auto* controlsNav = NavOn<ControlsMenuNavigation>(controls, mover);
  mover->ControlsFirstSelected = ContentPage(
      world, controls, mover,
      {{"ViewControls", "txt_menu_view_controls", Calls(controlsNav, &ControlsMenuNavigation::GoToViewControls)},
       {"Settings", "txt_menu_settings", Calls(controlsNav, &ControlsMenuNavigation::GoToSettings)},
       {"QuitGame", "txt_menu_quit", Calls(controlsNav, &ControlsMenuNavigation::ExitGame)}});
  // Console pads' pages, hidden on this platform.
  Ui(world, "PS4", controls.t(), {10.0f, 10.0f}, {0.0f, 0.0f});
  Ui(world, "XBone", controls.t(), {10.0f, 10.0f}, {0.0f, 0.0f});

  Page view = MakePage(world, "ViewControls", canvas, 10.0f, "txt_menu_view_controls");
  auto* viewNav = NavOn<ControlsMenuNavigation>(view, mover);
  mover->ViewControlsFirstSelected = ContentPage(
      world, view, mover,
      {{"Keyboard", "txt_menu_keyboard", Calls(viewNav, &ControlsMenuNavigation::GoToKeyboardControls)},
       {"PadABXY", "txt_menu_pad_letters", Calls(viewNav, &ControlsMenuNavigation::GoToXboxController)},
       {"PadShapes", "txt_menu_pad_shapes", Calls(viewNav, &ControlsMenuNavigation::GoToPS4Controller)}});

  // The three bindings pages hang under the controls page, further along the row.
  engine::RectTransform* pc = Ui(world, "PC", controls.t(), {1.0f, 1.0f}, {0.0f, 0.0f});
  struct Bindings {
    const char* name;
    const char* key;
    // A pointer to one of the mover's fields, so that the loop can store each page's first control
    // in a different field.
    engine::Ref<engine::GameObject> CameraMover::*first;
    BindingsDevice device;
  };
  const Bindings bindings[] = {
      {"KeyboardControls", "txt_menu_keyboard", &CameraMover::KeyboardControlsFirstSelected, BindingsDevice::Keyboard},
      {"XboxControls", "txt_menu_pad_letters", &CameraMover::XboxControlsFirstSelected, BindingsDevice::PadA},
      {"PS4Controls", "txt_menu_pad_shapes", &CameraMover::PS4ControlsFirstSelected, BindingsDevice::PadB}};
  // Counted from the controls page at slot 9, so the three pages land on slots 11, 12 and 13,
  // between the view controls page at 10 and the credits at 14. A fourth would cover the credits.
  float along = 2.0f;  // Pages after the controls page
  for (const Bindings& b : bindings) {
    Page page = MakePage(world, b.name, &pc->transform(), along, b.key);
    mover->*b.first = ContentPage(world, page, mover, {});
    // The lambda may capture the loop variable by reference because Fill calls it before returning
    // and does not keep it.
    Fill(page, mover->*b.first, true,
         [&](engine::Transform* content) { return BuildBindingsContent(world, content, b.device); });
    along += 1.0f;
  }

  Page credits = MakePage(world, "Credits", canvas, 14.0f, "txt_menu_credits");
  // No button on this page is bound to the component; its Back button goes straight to the mover.
  NavOn<CreditsMenuNavigation>(credits, mover);
  mover->CreditsFirstSelected = ContentPage(world, credits, mover, {});
  Fill(credits, mover->CreditsFirstSelected, true,
       [&](engine::Transform* content) { return BuildCreditsContent(world, content); });
}

void MessagePanel(engine::World& world) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "MessageDisplay");
  canvas->sortingOrder = 10;
  engine::RectTransform* panel = Ui(world, "Panel", &canvas->transform(), {620.0f, 150.0f}, {620.0f, 80.0f});
  panel->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.12f, 0.05f, 0.05f, 0.9f);
  Label(world, "Label", &panel->transform(), {580.0f, 140.0f}, {0.0f, 0.0f}, "", 32.0f, Vec4(1.0f), false);
  panel->gameObject()->SetActive(false);  // Shown while a message is
  // The component sits on the canvas, which stays active, and not on the panel, which is switched
  // off between messages.
  canvas->gameObject()->AddComponent<GameMessageDisplay>();
}

}  // namespace

void BuildMainMenuScene(engine::World& world) {
  float yaw = CameraYawDegrees();
  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas", engine::Canvas::RenderMode::WorldSpace, kPageSize);
  canvas->transform().SetPosition({0.0f, 0.0f, 0.0f});
  // Canvas and camera get the same yaw, so the camera looks squarely at the pages and they do not
  // appear slanted. Changing one without the other would skew the whole menu.
  canvas->transform().SetEulerAngles({0.0f, yaw, 0.0f});
  canvas->transform().SetLocalScale(Vec3(kCanvasScale));

  engine::GameObject* cameraObject = world.CreateObject("Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetEulerAngles({0.0f, yaw, 0.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  camera->orthographicSize = CameraMover::kOrthographicSize;
  camera->backgroundColor = Vec4(0.04f, 0.05f, 0.08f, 1.0f);
  // Created before Pages, which stores the first selections in it and binds buttons to it. No
  // position is set for the camera here.
  auto* mover = cameraObject->AddComponent<CameraMover>();
  cameraObject->AddComponent<CheckCameraPosition>();
  cameraObject->AddComponent<MenuCameraQualitySettings>();
  cameraObject->AddComponent<InactivityWatcher>();

  Pages(world, &canvas->transform(), mover);

  auto* events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  // Has to follow Pages; before that the mover's field has not been filled.
  events->firstSelectedGameObject = mover->MainMenuFirstSelected;

  world.CreateObject("AudioForUI")->AddComponent<SetVolumeOnAwake>();
  MessagePanel(world);
}

}  // namespace game
