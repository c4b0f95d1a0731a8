/*
 * Puts together the object trees of an event's overlay screens in code and hands back the Play
 * button as the first selection. Small helpers each create one UI object and give it a picture,
 * text or button; the screen functions nest these under a canvas and then attach the behaviours
 * that run the screen. Most of those behaviours are handed no pointers, and the lookups here go by
 * name and path, so treat the name strings as part of the interface. The pre-game screen has to
 * exist before the screen camera is set up, because the camera looks it up.
 */
#include "game/scenes/EventScreens.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/ui/OptionRowInput.h"
#include "game/play/screens/CountdownTimer.h"
#include "game/play/screens/LevelPauseScreen.h"
#include "game/play/screens/PauseAnimation.h"
#include "game/play/screens/PreGameScreen.h"
#include "game/play/screens/pregame/GameOverOverlay.h"
#include "game/play/screens/pregame/GhostFilterOptions.h"
#include "game/play/screens/pregame/PreGameCameraMover.h"
#include "game/play/screens/pregame/PreGameNavigation.h"
#include "game/play/screens/pregame/ShowGhostDownloadStatus.h"

namespace game::EventScreens {

namespace {

using engine::Vec2;
using engine::Vec4;

// The alpha of 0.85 lets the scene show through a panel; a panel that needs another look passes
// its own colour instead.
const Vec4 kPanel(0.08f, 0.10f, 0.16f, 0.85f);
const Vec4 kDark(0.05f, 0.05f, 0.08f, 1.0f);
const Vec4 kAccent(1.0f, 0.6f, 0.0f, 1.0f);

// Positions work as offsets from the parent's centre: an arrow 40 wide at x = -185 covers -205 to
// -165, just inside a row 420 wide that runs from -210 to 210.
engine::RectTransform* Ui(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 at) {
  return engine::CreateUiObject(world, name, parent, size, at);
}

engine::RectTransform* Panel(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 at,
                             Vec4 colour = kPanel) {
  engine::RectTransform* rect = Ui(world, name, parent, size, at);
  rect->gameObject()->AddComponent<engine::Image>()->color = colour;
  return rect;
}

engine::Text* Label(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 at,
                    const std::string& text, float fontSize, Vec4 colour = Vec4(1.0f),
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  auto* label = Ui(world, name, parent, size, at)->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = colour;
  label->alignment = align;
  return label;
}

// The caption is a child as large as the button itself. No click listener is attached, and the
// callers here drop the returned pointer, so whatever handles the click has to find the button by
// its name.
engine::Button* Button(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 at,
                       const char* text) {
  engine::RectTransform* rect = Ui(world, name, parent, size, at);
  rect->gameObject()->AddComponent<engine::Image>();
  auto* button = rect->gameObject()->AddComponent<engine::Button>();
  button->colors.normalColor = Vec4(0.42f, 0.45f, 0.52f, 1.0f);
  button->colors.selectedColor = kAccent;
  // The selection moves up and down through the stacked controls, which leaves left and right free
  // for the ghost row to change its value.
  button->navigation.mode = engine::Navigation::Mode::Vertical;
  Label(world, "Label", &rect->transform(), size, {0.0f, 0.0f}, text, 40.0f, kDark);
  return button;
}

engine::Image* Picture(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 at,
                       const char* texture) {
  auto* image = Ui(world, name, parent, size, at)->gameObject()->AddComponent<engine::Image>();
  image->sprite.texture = texture;
  return image;
}

// A row label and its value, e.g. "ScoreInfo/Score" with "Caption" and "Value".
void ScoreRow(engine::World& world, const char* name, engine::Transform* parent, float y, const char* caption) {
  engine::RectTransform* row = Ui(world, name, parent, {520.0f, 56.0f}, {0.0f, y});
  // Caption and value split the row without overlapping: the caption covers -260 to -40, the value
  // -40 to 260, together the full 520. The value shows a dash until a real one is written.
  Label(world, "Caption", &row->transform(), {220.0f, 56.0f}, {-150.0f, 0.0f}, caption, 34.0f,
        Vec4(0.75f, 0.8f, 0.9f, 1.0f), engine::TextAnchor::MiddleLeft);
  Label(world, "Value", &row->transform(), {300.0f, 56.0f}, {110.0f, 0.0f}, "-", 38.0f, Vec4(1.0f),
        engine::TextAnchor::MiddleRight);
}

// The ghost row: the selectable root with its two looks, the arrows in each look, and the row
// component on a child holding the Prev and Next buttons.
void GhostRow(engine::World& world, engine::Transform* parent, Vec2 at) {
  // The base is white instead of the panel colour, since the row's look comes from the
  // selectable's colours set below.
  engine::RectTransform* root = Panel(world, "GhostRow", parent, {420.0f, 70.0f}, at, Vec4(1.0f));
  auto* control = root->gameObject()->AddComponent<engine::Selectable>();
  control->colors.normalColor = Vec4(0.42f, 0.45f, 0.52f, 1.0f);
  control->colors.selectedColor = kAccent;
  control->navigation.mode = engine::Navigation::Mode::Vertical;
  for (const char* look : {"Selected", "DeSelected"}) {
    engine::RectTransform* l = Ui(world, look, &root->transform(), {420.0f, 70.0f}, {0.0f, 0.0f});
    Label(world, "Label", &l->transform(), {320.0f, 70.0f}, {0.0f, 0.0f}, "", 34.0f, kDark);
    Label(world, "LArrow", &l->transform(), {40.0f, 70.0f}, {-185.0f, 0.0f}, "<", 40.0f, kDark);
    Label(world, "RArrow", &l->transform(), {40.0f, 70.0f}, {185.0f, 0.0f}, ">", 40.0f, kDark);
    // One look is drawn: the row's tint tells selected from not.
    if (std::string(look) == "DeSelected") l->gameObject()->SetActive(false);
  }
  // The row component lives on a child, so it is told which object is the selectable root.
  engine::RectTransform* rowObject = Ui(world, "Row", &root->transform(), {420.0f, 70.0f}, {0.0f, 0.0f});
  auto* row = rowObject->gameObject()->AddComponent<GhostFilterOptions>();
  row->parentObject = root->gameObject();
  // The listeners keep a Ref and resolve it at each click instead of holding the raw pointer, so a
  // click that arrives after the row is gone does nothing.
  engine::Ref<GhostFilterOptions> ref(row);
  // These two buttons have no picture of their own: they lie over the drawn arrows at the same x,
  // 50 wide against 40. Navigation is off so that the selection stays on the row as a whole and
  // never steps onto an arrow.
  for (auto [name, x, next] : {std::tuple{"Prev", -185.0f, false}, std::tuple{"Next", 185.0f, true}}) {
    engine::RectTransform* b = Ui(world, name, &rowObject->transform(), {50.0f, 70.0f}, {x, 0.0f});
    auto* button = b->gameObject()->AddComponent<engine::Button>();
    button->interactable = true;
    button->navigation.mode = engine::Navigation::Mode::None;
    // A plain copy, because C++17 does not let a lambda capture a structured binding.
    bool isNext = next;
    button->onClick.AddListener([ref, isNext] {
      if (GhostFilterOptions* r = ref.get()) isNext ? r->Next() : r->Previous();
    });
  }
  // The input component goes on the root, the object that gets selected, and is pointed at the row
  // component on the child.
  root->gameObject()->AddComponent<OptionRowInput>()->row = row;
}

void PreGame(engine::World& world) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "PreGame");
  engine::GameObject* screen = canvas->gameObject();
  engine::Transform* root = &canvas->transform();

  engine::RectTransform* info = Panel(world, "LevelInfo", root, {760.0f, 170.0f}, {-520.0f, 380.0f});
  Label(world, "GameMode", &info->transform(), {700.0f, 70.0f}, {0.0f, 35.0f}, "", 56.0f, kAccent);
  Label(world, "TrackName", &info->transform(), {700.0f, 60.0f}, {0.0f, -40.0f}, "", 42.0f);

  engine::RectTransform* scores = Panel(world, "ScoreInfo", root, {600.0f, 230.0f}, {560.0f, 360.0f});
  // Rows 56 high at a spacing of 65 leave a gap of 9, and the outer edges at 93 and -93 stay
  // inside the panel's 115 either way.
  ScoreRow(world, "Score", &scores->transform(), 65.0f, "Last");
  ScoreRow(world, "PersonalBest", &scores->transform(), 0.0f, "Best");
  ScoreRow(world, "Rank", &scores->transform(), -65.0f, "Rank");

  // The screen camera and Build look up "Navigation/Play" by this path, so renaming either part
  // loses the first selection.
  engine::RectTransform* nav = Panel(world, "Navigation", root, {560.0f, 360.0f}, {0.0f, -310.0f});
  Button(world, "Play", &nav->transform(), {420.0f, 90.0f}, {0.0f, 110.0f}, "Play");
  GhostRow(world, &nav->transform(), {0.0f, 10.0f});
  Button(world, "Leaderboard", &nav->transform(), {420.0f, 70.0f}, {0.0f, -80.0f}, "Leaderboard");
  Button(world, "Leave", &nav->transform(), {420.0f, 70.0f}, {0.0f, -155.0f}, "Leave");

  // This panel takes exactly the place of the one above and both are left active here, so they are
  // meant to be shown one at a time.
  engine::RectTransform* post = Panel(world, "PostGameNavigation", root, {560.0f, 360.0f}, {0.0f, -310.0f});
  Button(world, "Retry", &post->transform(), {420.0f, 90.0f}, {0.0f, 110.0f}, "Retry");
  Button(world, "Replay", &post->transform(), {420.0f, 70.0f}, {0.0f, 20.0f}, "Replay");
  Button(world, "Leaderboard", &post->transform(), {420.0f, 70.0f}, {0.0f, -65.0f}, "Leaderboard");
  Button(world, "Leave", &post->transform(), {420.0f, 70.0f}, {0.0f, -150.0f}, "Leave");

  // The ghost icons beside the ghost row, in its pre-game and post-game places.
  engine::RectTransform* icons = Ui(world, "Icons", root, {80.0f, 80.0f}, {330.0f, -300.0f});
  const char* pictures[] = {kGhostDownloadingPicture, kGhostDownloadingDarkPicture, kGhostFailedPicture,
                            kGhostFailedDarkPicture};
  // The names come in sets of four in the order of the pictures, the second set 90 higher. For
  // example k = 5 gets picture 1, the dark downloading one, at -300 + 90 = -210 on the canvas,
  // beside Retry at -310 + 110 = -200. Reordering either list alone would put the wrong picture
  // under a name.
  for (size_t k = 0; k < ShowGhostDownloadStatus::kIconNames.size(); ++k) {
    Vec2 at = k < 4 ? Vec2(0.0f, 0.0f) : Vec2(0.0f, 90.0f);
    engine::Image* icon = Picture(world, ShowGhostDownloadStatus::kIconNames[k], &icons->transform(), {64.0f, 64.0f},
                                  at, pictures[k % 4]);
    // Four icons share each spot, so they all start hidden; otherwise they would be drawn on top
    // of one another.
    icon->gameObject()->SetActive(false);
  }

  // The behaviours come last, so the whole tree is in place whenever they look for their parts.
  screen->AddComponent<ShowGhostDownloadStatus>();
  screen->AddComponent<PreGameNavigation>();
  screen->AddComponent<PreGameScreen>();
}

// The screen camera: it carries no camera of its own (the screens draw as overlays) but moves
// between the pages' targets and leaves the event on cancel.
void ScreenCamera(engine::World& world) {
  // An existing holder and camera are reused, so the mover does not end up on a second object of
  // the same name.
  engine::GameObject* screens = world.Find("PreGameScreens");
  if (!screens) screens = world.CreateObject("PreGameScreens");
  engine::Transform* camera = screens->transform().Find("Camera");
  engine::GameObject* cam = camera ? camera->gameObject() : world.CreateObject("Camera", &screens->transform());
  cam->transform().SetLocalPosition({0.0f, 30.0f, 0.0f});
  // Despite its name this is a bare object without a Canvas component; it just groups the page
  // targets.
  engine::GameObject* canvas = world.CreateObject("Canvas", &screens->transform());
  for (const char* page : {"PreGame", "Leaderboard"}) {
    engine::GameObject* p = world.CreateObject(page, &canvas->transform());
    engine::GameObject* target = world.CreateObject("CameraTarget", &p->transform());
    // The two targets lie 120 apart along x, which is the distance between the pages for the
    // mover.
    target->transform().SetLocalPosition({std::string(page) == "PreGame" ? 0.0f : 120.0f, 0.0f, 0.0f});
  }
  auto* mover = cam->AddComponent<PreGameCameraMover>();
  // Two objects bear this name by now, the screen's canvas and the bare page made above. The
  // canvas is the one wanted: it carries the Canvas component and the button paths below. A path
  // that is not found leaves its field untouched.
  if (engine::GameObject* pregame = world.Find("PreGame")) {
    mover->page = pregame->GetComponent<engine::Canvas>();
    engine::Transform& t = pregame->transform();
    if (engine::Transform* play = t.Find("Navigation/Play")) mover->PreGameFirstSelected = play->gameObject();
    if (engine::Transform* retry = t.Find("PostGameNavigation/Retry")) mover->PreGamePostGameFirstSelected = retry->gameObject();
  }
}

void Banner(engine::World& world) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "GameOverOverlay");
  engine::RectTransform* group =
      Panel(world, "GameOverOverlayGroup", &canvas->transform(), {900.0f, 240.0f}, {0.0f, 120.0f},
            Vec4(0.0f, 0.0f, 0.0f, 0.6f));
  engine::RectTransform* text = Ui(world, "Text", &group->transform(), {900.0f, 240.0f}, {0.0f, 0.0f});
  Label(world, "MasteryLabel", &text->transform(), {860.0f, 110.0f}, {0.0f, 50.0f}, "", 90.0f, kAccent);
  Label(world, "PointsLabel", &text->transform(), {860.0f, 80.0f}, {0.0f, -60.0f}, "", 60.0f);
  canvas->gameObject()->AddComponent<GameOverOverlay>();
}

void Countdown(engine::World& world) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "CountdownOverlay");
  engine::RectTransform* panel =
      Panel(world, "Panel", &canvas->transform(), {360.0f, 200.0f}, {0.0f, 160.0f}, Vec4(0.0f, 0.0f, 0.0f, 0.6f));
  Label(world, "Label", &panel->transform(), {340.0f, 190.0f}, {0.0f, 0.0f}, "", 140.0f, kAccent);
  canvas->gameObject()->AddComponent<CountdownTimer>();
}

void Pause(engine::World& world) {
  engine::GameObject* overlay = world.CreateObject("LevelPauseOverlay");
  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  // The canvas is created on its own and then moved under the overlay, so one object holds the
  // whole pause screen. Other trees have a "Canvas" too, so look this one up through the overlay.
  canvas->transform().SetParent(&overlay->transform(), false);
  engine::RectTransform* safe = Ui(world, "SafeRegionScale", &canvas->transform(), {1920.0f, 1080.0f}, {0.0f, 0.0f});
  engine::RectTransform* left = Panel(world, "LevelInfo", &safe->transform(), {700.0f, 300.0f}, {-500.0f, 0.0f});
  Label(world, "Title", &left->transform(), {640.0f, 80.0f}, {0.0f, 90.0f}, "Paused", 64.0f, kAccent);
  Label(world, "GameModeLabel", &left->transform(), {640.0f, 60.0f}, {0.0f, 0.0f}, "", 44.0f);
  Label(world, "LevelLabel", &left->transform(), {640.0f, 60.0f}, {0.0f, -70.0f}, "", 38.0f);
  engine::RectTransform* right = Panel(world, "Screens", &safe->transform(), {560.0f, 360.0f}, {520.0f, 0.0f});
  Button(world, "Continue", &right->transform(), {440.0f, 90.0f}, {0.0f, 110.0f}, "Continue");
  Button(world, "Restart", &right->transform(), {440.0f, 90.0f}, {0.0f, 0.0f}, "Restart");
  Button(world, "Finish", &right->transform(), {440.0f, 90.0f}, {0.0f, -110.0f}, "Finish");
  overlay->AddComponent<PauseAnimation>();
  overlay->AddComponent<LevelPauseScreen>();
}

void Messages(engine::World& world) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "MessageDisplay");
  // The other canvases here keep their default order; the higher one puts messages on top of them.
  canvas->sortingOrder = 10;
  engine::RectTransform* panel = Panel(world, "Panel", &canvas->transform(), {620.0f, 150.0f}, {620.0f, 80.0f},
                                       Vec4(0.12f, 0.05f, 0.05f, 0.9f));
  Label(world, "Label", &panel->transform(), {580.0f, 140.0f}, {0.0f, 0.0f}, "", 32.0f);
  panel->gameObject()->SetActive(false);  // Shown while a message is
  // The component sits on the canvas, not on the hidden panel, so its own object stays active and
  // it can bring the panel back.
  canvas->gameObject()->AddComponent<GameMessageDisplay>();
}

}  // namespace

engine::GameObject* Build(engine::World& world) {
  PreGame(world);
  ScreenCamera(world);
  Banner(world);
  Countdown(world);
  Pause(world);
  Messages(world);
  // Answers nullptr when the path is missing; the event scene passes the result straight to the
  // event system as its first selection.
  engine::Transform* play = world.Find("PreGame")->transform().Find("Navigation/Play");
  return play ? play->gameObject() : nullptr;
}

}  // namespace game::EventScreens
