/*
 * Builds two developer scenes around the real page builders. Both start with Screen, which
 * supplies the text service, camera and canvas, then use Content to place a coloured panel and get
 * the object that the page's rows hang from. Each ends by giving a new EventSystem its first
 * selected object. The leaderboard scene also needs a message panel and a small behaviour that
 * enters the page later, from a routine.
 */
#include "game/frontend/devscenes/FrontendTestScenes.h"

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/GameMessageDisplay.h"
#include "game/frame/platform/Platform.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/leaderboard/LeaderboardPage.h"
#include "game/frontend/leaderboard/LeaderboardScreenUpdater.h"
#include "game/frontend/settings/SettingsPages.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

// Opens the leaderboard page once the store service answered the sign-in (or after 3 s), as the
// main menu opens it long after start-up.
class OpenLeaderboardPage : public engine::Behaviour {
 public:
  void Start() override { StartRoutine(Open()); }

 private:
  // Polls once a frame and adds up frame times. A sign-in ends the wait early, a timeout just runs
  // out of the loop, and both reach the same opening step, so a service that never answers can't
  // keep the page closed.
  engine::Routine Open() {
    Platform::Get();
    for (float waited = 0.0f; waited < 3.0f; waited += engine::Time::deltaTime()) {
      if (BrimbleSocial::Instance()->IsSignedIn()) break;
      co_await engine::NextFrame{};
    }
    if (LeaderboardScreenUpdater* page = LeaderboardScreenUpdater::Instance(true)) page->OnEnterScreen();
  }
};

// The text object is built only when none exists yet, so one that is already there is kept. It
// comes before the canvas because the callers fill that with text.
engine::Canvas* Screen(engine::World& world) {
  if (!Localization::i) BuildTextObject(world);
  engine::GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>()->backgroundColor = Vec4(0.05f, 0.05f, 0.08f, 1.0f);
  return engine::CreateCanvas(world, "Canvas");
}

// Returns the inner object, not the coloured panel. `at` moves the panel alone; the inner one has
// the same size and no offset, so rows are laid out the same wherever the panel stands.
engine::RectTransform* Content(engine::World& world, engine::Transform* parent, const char* name, Vec2 size, Vec2 at) {
  engine::RectTransform* page = engine::CreateUiObject(world, name, parent, size, at);
  page->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.10f, 0.16f, 0.30f, 1.0f);
  return engine::CreateUiObject(world, "Content", &page->transform(), size, Vec2(0.0f));
}

// The display sits on the canvas object while only the panel below it is switched off, so the
// component's own object stays active with no message showing.
void Messages(engine::World& world) {
  engine::Canvas* canvas = engine::CreateCanvas(world, "MessageDisplay");
  canvas->sortingOrder = 10;
  engine::RectTransform* panel = engine::CreateUiObject(world, "Panel", &canvas->transform(), {620.0f, 150.0f},
                                                        {620.0f, 80.0f});
  panel->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.12f, 0.05f, 0.05f, 0.9f);
  auto* label = engine::CreateUiObject(world, "Label", &panel->transform(), {580.0f, 140.0f}, Vec2(0.0f))
                    ->gameObject()
                    ->AddComponent<engine::Text>();
  label->fontSize = 32.0f;
  panel->gameObject()->SetActive(false);
  canvas->gameObject()->AddComponent<GameMessageDisplay>();
}

}  // namespace

void BuildLeaderboardTestScene(engine::World& world) {
  engine::Canvas* canvas = Screen(world);
  engine::RectTransform* content = Content(world, &canvas->transform(), "Leaderboard", {1400.0f, 860.0f}, Vec2(0.0f));
  engine::GameObject* first = BuildLeaderboardPageContent(world, &content->transform());
  Messages(world);
  auto* events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  events->firstSelectedGameObject = first;
  world.CreateObject("OpenLeaderboardPage")->AddComponent<OpenLeaderboardPage>();
}

void BuildSettingsTestScene(engine::World& world) {
  engine::Canvas* canvas = Screen(world);
  // The vibration row's sample needs the rumble service, which the entry scene makes.
  if (!VibrationSingleton::instance()) BuildVibrationObject(world);
  engine::RectTransform* settings =
      Content(world, &canvas->transform(), "Settings", {1180.0f, 780.0f}, {-350.0f, 0.0f});
  // Only this page's first row is kept for the focus; the results of the two later builds are
  // dropped.
  engine::GameObject* first = BuildSettingsRows(world, &settings->transform(), SettingsPage::Settings);
  engine::RectTransform* audio = Content(world, &canvas->transform(), "Audio", {760.0f, 180.0f}, {570.0f, 360.0f});
  BuildSettingsRows(world, &audio->transform(), SettingsPage::Audio);
  engine::RectTransform* graphics =
      Content(world, &canvas->transform(), "Graphics", {760.0f, 360.0f}, {570.0f, -80.0f});
  BuildSettingsRows(world, &graphics->transform(), SettingsPage::Graphics);
  auto* events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  events->firstSelectedGameObject = first;
}

}  // namespace game
